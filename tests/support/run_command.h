#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs a program of the build as a user would from a shell, for the tests of whole programs.
namespace tieba::testing {

struct CommandRun {
    int exitStatus = -1; // the exit code; -1 when it was killed or outlived the limit
    std::string out;
    std::string err;
};

// Runs `arguments` (the program first) with `environment` ("NAME=value") added to this process's
// own, stdin empty, and waits at most `limit`, then kills it.
CommandRun runCommand(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {},
                      std::chrono::milliseconds limit = std::chrono::seconds(60));

} // namespace tieba::testing
