// Closing the window ends the program at once, also while a search waits for a forum that never
// answers (it used to wait out the 60-second deadline, windowless).
#include "tests/support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tieba {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::LoopbackHttpServer;
using testing::RecordedRequest;

struct Ended {
    int exitStatus = -1; // -1: killed, or still running at the limit
    Clock::duration afterClose{};
    std::string err;
};

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Starts the probe, waits for `ready`, asks it to close its window and times its end.
template <typename Ready>
Ended runProbe(const std::string& forumAddress, bool idle, Ready ready,
               const std::string& clientAddress = {}) {
    char scratch[] = "/tmp/tieba-close-XXXXXX";
    if (::mkdtemp(scratch) == nullptr) {
        return {};
    }
    const std::string errPath = std::string(scratch) + "/err";
    int input[2];
    if (::pipe(input) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::close(input[1]);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, STDERR_FILENO);
        ::setenv("TIEBA_TEST_FORUM_ADDRESS", forumAddress.c_str(), 1);
        if (!clientAddress.empty()) {
            ::setenv("TIEBA_TEST_CLIENT_ADDRESS", clientAddress.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("XDG_RUNTIME_DIR", scratch, 1);
        ::execl(TIEBA_WINDOW_CLOSE_PROBE, TIEBA_WINDOW_CLOSE_PROBE, idle ? "idle" : "click",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    Ended ended;
    const bool wasReady = ready();
    const auto closedAt = Clock::now();
    [[maybe_unused]] const auto written = ::write(input[1], "close\n", 6);
    // Generous: the figure itself is printed below; this only keeps a hung probe from hanging
    // the test run.
    constexpr auto kGenerousLimit = 20s;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 &&
           Clock::now() - closedAt < kGenerousLimit) {
        std::this_thread::sleep_for(1ms);
    }
    ended.afterClose = Clock::now() - closedAt;
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    } else if (WIFEXITED(status)) {
        ended.exitStatus = WEXITSTATUS(status);
    }
    ::close(input[1]);
    ended.err = contentOf(errPath);
    std::remove(errPath.c_str());
    ::rmdir(scratch);
    if (!wasReady) {
        ended.exitStatus = -2;
    }
    return ended;
}

TEST(ProgramEnd, ClosingTheWindowDuringARequestEndsTheProgramAtOnce) {
    LoopbackHttpServer silent([](const RecordedRequest&) { return testing::silentReply(); });
    LoopbackHttpServer unused([](const RecordedRequest&) { return testing::textReply(""); });

    // A normal end first: what the program prints on its way out without a request.
    const Ended normal = runProbe(unused.url(""), true, [] {
        std::this_thread::sleep_for(200ms); // let it reach its loop; it would close anyway
        return true;
    });
    ASSERT_EQ(normal.exitStatus, 0) << normal.err;

    const Ended ended = runProbe(silent.url(""), false, [&] {
        return silent.waitForRequests(1, 30s); // the search surely waits now
    });
    std::printf("[ figures  ] closed during a request: the program ended %.1f ms after the "
                "close\n",
                std::chrono::duration<double, std::milli>(ended.afterClose).count());
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
    // The 60-second deadline would be far beyond; the goal is under a second (see the figure).
    EXPECT_LT(ended.afterClose, 10s);
    EXPECT_EQ(ended.err, normal.err);
    EXPECT_TRUE(silent.waitForHangups(1, 5s)); // the transfer was cut, not left to time out
}

// The same while the search waits on the client interface after the web search was refused.
TEST(ProgramEnd, ClosingTheWindowDuringAClientRequestEndsTheProgramAtOnce) {
    LoopbackHttpServer refusing(
        [](const RecordedRequest&) { return testing::textReply("<html>Forbidden</html>", 403); });
    LoopbackHttpServer silent([](const RecordedRequest&) { return testing::silentReply(); });
    LoopbackHttpServer unused([](const RecordedRequest&) { return testing::textReply(""); });
    const Ended normal = runProbe(unused.url(""), true, [] {
        std::this_thread::sleep_for(200ms);
        return true;
    });
    ASSERT_EQ(normal.exitStatus, 0) << normal.err;

    const Ended ended = runProbe(
        refusing.url(""), false, [&] { return silent.waitForRequests(1, 30s); }, silent.url(""));
    std::printf("[ figures  ] closed during a client request: the program ended %.1f ms after "
                "the close\n",
                std::chrono::duration<double, std::milli>(ended.afterClose).count());
    EXPECT_EQ(ended.exitStatus, 0) << ended.err;
    EXPECT_LT(ended.afterClose, 10s);
    EXPECT_EQ(ended.err, normal.err);
    ASSERT_EQ(refusing.requests().size(), 1u);
    EXPECT_EQ(silent.requests().at(0).target(), "/c/s/searchpost");
    EXPECT_TRUE(silent.waitForHangups(1, 5s));
}

} // namespace
} // namespace tieba
