// The time from a click on "载入" to its rows in the list, on the fake forum: a search whose web
// page is refused (403 and the verification page) and then answered by the client interface,
// beside a web search that answers at once. Runs alternate; prints a JSON line last.
//   click_to_rows [clicks of each, default 20]

#include "app/main_window.h"
#include "app/qt_event_pump.h"
#include "app/search_state.h"
#include "bench/web/bench_stats.h"
#include "tests/app/test_forum_address.h"
#include "tests/app/window_test_support.h"
#include "tests/fake_forum/fake_forum_server.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char* argv[]) {
    using namespace tieba;
    const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QApplication application(argc, argv);
    const InstalledQtEventPump pump;
    fakeforum::FakeForumServer web;
    fakeforum::FakeForumServer refusing;
    refusing.setVariant(fakeforum::PageVariant::VerificationWith403);
    const auto window = testing::openSearchWindow();
    if (!window) {
        return 1;
    }

    const auto timeClick = [&](const fakeforum::FakeForumServer& forum) {
        testing::forumAddressForTests() = forum.baseAddress();
        testing::clientAddressForTests() = forum.baseAddress();
        const auto start = bench::Clock::now();
        testing::click(*window, u"按钮1");
        const double ms = bench::microseconds(bench::Clock::now() - start) / 1000.0;
        return window->resultList()->topLevelItemCount() == 10 ? ms : -1.0;
    };
    std::vector<double> refused;
    std::vector<double> direct;
    int wrong = 0;
    for (int i = 0; i < clicks + 2; ++i) { // two warm-up clicks of each
        const double viaClient = timeClick(refusing);
        const double viaWeb = timeClick(web);
        wrong += viaClient < 0 || viaWeb < 0 ? 1 : 0;
        if (i >= 2) {
            refused.push_back(viaClient);
            direct.push_back(viaWeb);
        }
    }
    const bench::Summary viaClient = bench::summarize(refused);
    const bench::Summary viaWeb = bench::summarize(direct);
    std::fprintf(stderr, "click to rows, web refused then the client interface: median %.2f ms\n",
                 viaClient.median);
    std::fprintf(stderr, "click to rows, web answers at once: median %.2f ms\n", viaWeb.median);
    std::printf("{\"refused_median_ms\": %.3f, \"web_median_ms\": %.3f, \"clicks\": %d, "
                "\"wrong\": %d}\n",
                viaClient.median, viaWeb.median, clicks, wrong);
    return wrong == 0 ? 0 : 1;
}
