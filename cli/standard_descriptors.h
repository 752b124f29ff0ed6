#pragma once

// A program started with stdin, stdout or stderr closed would hand their numbers to the next
// file or socket it opens, and then write its output into that.
namespace tieba::cli {

// Fills each closed standard descriptor with /dev/null, opened for reading except for stderr:
// every write to a closed stdout then still fails (EBADF) and is reported.
void holdStandardDescriptors();

} // namespace tieba::cli
