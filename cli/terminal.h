#pragma once

// What the command line needs to know of the terminal it may be writing to.
namespace tieba::cli {

bool isTerminal(int fileDescriptor);

// The width in cells of the terminal on `fileDescriptor`, else $COLUMNS, else 80.
int terminalWidth(int fileDescriptor);

} // namespace tieba::cli
