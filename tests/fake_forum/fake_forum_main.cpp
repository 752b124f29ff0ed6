// The demo's forum: serves GBK result pages (and the client interface) on 127.0.0.1 until
// interrupted, for an hour at most.
//   fake-forum-server [results-per-page] [last-page] [minutes]
// Prints "port <n>" once it listens, so a script can build the program against it, and
// "login <cookie line>", the login its mobile search accepts. With
// FAKE_FORUM_WEB=refuses in the environment its web search answers as today's forum does
// programs, 403 and a verification page, and only the client interface lists posts.
#include "tests/fake_forum/fake_forum_server.h"

#include <semaphore.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

namespace {

sem_t stopRequested;

extern "C" void requestStop(int) {
    sem_post(&stopRequested); // async-signal-safe
}

} // namespace

int main(int argc, char* argv[]) {
    sem_init(&stopRequested, 0, 0);
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);

    // Pages in the forum's full markup, which the window and the command line both read; the
    // client interface answers too.
    tieba::fakeforum::FakeForumServer server;
    tieba::fakeforum::RichPageShape shape;
    shape.hitCount = argc > 1 ? std::atoi(argv[1]) : 10;
    shape.lastPage = argc > 2 ? std::atoi(argv[2]) : 12;
    shape.linkAttributes = tieba::fakeforum::LinkAttributes::AsWindowCuts;
    server.serveRichPages(shape);
    if (const char* web = std::getenv("FAKE_FORUM_WEB");
        web != nullptr && std::string_view(web) == "refuses") {
        server.setVariant(tieba::fakeforum::PageVariant::VerificationWith403);
    }
    const tieba::fakeforum::FakeMobileSearchSettings mobile;
    server.setMobileSearch(mobile);
    std::printf("login BDUSS=%s; STOKEN=%s\n", mobile.bduss.c_str(), mobile.stoken.c_str());
    std::printf("port %d\n", server.port());
    std::fflush(stdout);

    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += 60L * (argc > 3 ? std::atoi(argv[3]) : 60);
    while (sem_timedwait(&stopRequested, &deadline) != 0 && errno == EINTR) {
    }
    return 0;
}
