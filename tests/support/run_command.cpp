/*
 * Runs a program as a child with fork and execve, with stdin on /dev/null, stderr to a file and
 * stdout as CommandSetup chooses, and polls for it until the limit, killing it after that. Its
 * output files live in a fresh mkdtemp folder under /tmp; they are read back into CommandRun and
 * then deleted along with the folder. The three-argument overload just packs its values into a
 * CommandSetup with stdout captured and SIGPIPE at its default. argv and the merged environment
 * are built before fork, so the child only calls dup2, close, sigaction, execve and _exit.
 */
#include "tests/support/run_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace tieba::testing {
namespace {

// A file that was never created gives an empty string, e.g. out when stdout was not Captured.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace

CommandRun runCommand(const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment,
                      std::chrono::milliseconds limit) {
    return runCommand(arguments, CommandSetup{environment, StandardOutput::Captured, false, limit});
}

CommandRun runCommand(const std::vector<std::string>& arguments, const CommandSetup& setup) {
    const std::vector<std::string>& environment = setup.environment;
    const std::chrono::milliseconds limit = setup.limit;
    CommandRun run;
    char scratch[] = "/tmp/tieba-run-XXXXXX";
    // With no program or no scratch folder, the run comes back untouched: exitStatus -1, signal 0,
    // both outputs empty.
    if (arguments.empty() || ::mkdtemp(scratch) == nullptr) {
        return run;
    }
    const std::string outPath = std::string(scratch) + "/out";
    const std::string errPath = std::string(scratch) + "/err";

    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    std::vector<std::string> words = arguments;
    // argv points into words, a writable copy whose strings outlive the execve call.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // The given variables replace the process's own of the same names.
    const auto nameOf = [](std::string_view variable) {
        // A variable without '=' uses its whole text as its name, because find gives npos and
        // substr then takes all of it.
        return variable.substr(0, variable.find('='));
    };
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        bool replaced = false;
        // Given variables come first, and an inherited one with a matching name is dropped, e.g. a
        // given PATH=/x drops the inherited PATH.
        for (const std::string& given : environment) {
            replaced = replaced || nameOf(given) == nameOf(variable);
        }
        if (!replaced) {
            variables.emplace_back(variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // Every descriptor carries O_CLOEXEC; the dup2 copies onto 0, 1 and 2 lose the flag, so only
    // those reach the program.
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int out = -1;
    switch (setup.output) {
    case StandardOutput::Captured:
        out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        break;
    case StandardOutput::DeviceFull:
        out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    case StandardOutput::PipeWithoutReader: {
        int ends[2] = {-1, -1};
        // The read end closes at once, so the child's first write to stdout meets a pipe with no
        // reader.
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            out = ends[1];
        }
        break;
    }
    // out stays -1, which makes the child close descriptor 1.
    case StandardOutput::Closed:
        break;
    }
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    // If fork fails, child is -1, so polling and killing are skipped and exitStatus stays -1.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(in, STDIN_FILENO);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
        } else {
            ::close(STDOUT_FILENO);
        }
        ::dup2(err, STDERR_FILENO);
        struct sigaction pipe {};
        // Set only in the child, so this process keeps its own SIGPIPE handling; if execve fails,
        // the child exits with 127.
        pipe.sa_handler = setup.ignoreBrokenPipe ? SIG_IGN : SIG_DFL;
        ::sigaction(SIGPIPE, &pipe, nullptr); // kept across execve
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in);
    // The parent closes its copies; with PipeWithoutReader this leaves the child's descriptor as
    // the pipe's only end.
    if (out >= 0) {
        ::close(out);
    }
    ::close(err);
    int status = 0;
    pid_t done = 0;
    const auto until = std::chrono::steady_clock::now() + limit;
    // Polls with WNOHANG every 2 ms, so a child that ends is noticed within about that time.
    while (child > 0 && (done = ::waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Still running at the deadline: it is killed and reaped, leaving exitStatus -1 and signal 0.
    if (child > 0 && done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    } else if (done == child && WIFEXITED(status)) {
        run.exitStatus = WEXITSTATUS(status);
    } else if (done == child && WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    // Read only after the child has been reaped, so the files hold everything it wrote.
    run.out = contentOf(outPath);
    run.err = contentOf(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    ::rmdir(scratch);
    return run;
}

} // namespace tieba::testing
