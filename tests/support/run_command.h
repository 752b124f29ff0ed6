#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program of the build as a user would from a shell, for the tests of whole programs.
namespace tieba::testing {

struct CommandRun {
    int exitStatus = -1; // the exit code; -1 when it was killed or outlived the limit
    int signal = 0;      // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// Where the program's stdout goes.
enum class StandardOutput {
    Captured,          // a file the run reads back into CommandRun::out
    DeviceFull,        // /dev/full: every write fails with ENOSPC
    Closed,            // no descriptor 1 at all
    PipeWithoutReader, // a pipe whose reading end is already closed
};

struct CommandSetup {
    std::vector<std::string> environment; // "NAME=value", added to this process's own
    StandardOutput output = StandardOutput::Captured;
    bool ignoreBrokenPipe = false; // SIGPIPE ignored, as some shells and services start programs
    std::chrono::milliseconds limit = std::chrono::seconds(60);
};

// Runs `arguments` (the program first) with `environment` ("NAME=value") added to this process's
// own, stdin empty, and waits at most `limit`, then kills it.
CommandRun runCommand(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

// The same with stdout and SIGPIPE as `setup` says.
CommandRun runCommand(const std::vector<std::string>& arguments, const CommandSetup& setup);

} // namespace tieba::testing
