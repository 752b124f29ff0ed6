#pragma once

#include "cli/output_file.h"

#include <csignal>

namespace tieba::cli {

// While it lives, Ctrl-C (SIGINT) and SIGTERM first remove the output file's temporary file, so
// that an interrupted run leaves neither half a file nor an old FILE changed; whatever handled
// the signal before then runs, and the program ends as the signal ends it.
class TemporaryFileOnInterrupt {
public:
    explicit TemporaryFileOnInterrupt(const OutputFile& file);
    ~TemporaryFileOnInterrupt();
    TemporaryFileOnInterrupt(const TemporaryFileOnInterrupt&) = delete;
    TemporaryFileOnInterrupt& operator=(const TemporaryFileOnInterrupt&) = delete;

private:
    struct sigaction previousInterrupt_ {};
    struct sigaction previousTerminate_ {};
};

} // namespace tieba::cli
