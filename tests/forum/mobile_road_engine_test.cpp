// The search engine's mobile road against the fake forum on 127.0.0.1: when it is asked, what it
// answers, how auto falls through to it, and where the login goes and where it never does.
#include "forum/search_engine.h"
#include "tests/fake_forum/fake_forum_server.h"
#include "tests/support/loopback_http_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tieba::forum {
namespace {

using namespace std::chrono_literals;
using fakeforum::FakeForumServer;
using fakeforum::FakeMobileSearchSettings;
using fakeforum::PageVariant;

// Default fake settings. The login below is built from its bduss and stoken, so it is the account
// the fake mobile search accepts; another BDUSS comes back as Unrecognised.
const FakeMobileSearchSettings kFake;
// The mobile road sends exactly this line, BAIDUID included, as the cookie test below checks.
const std::string kLogin = "BDUSS=" + kFake.bduss + "; STOKEN=" + kFake.stoken + "; BAIDUID=id";

// Points all three roads at the one fake server and gives each the same cookie line, so a test can
// see which parts of it each road sends.
SearchSettings settingsFor(const FakeForumServer& server, std::string cookies) {
    SearchSettings settings;
    settings.webAddress = server.baseAddress();
    settings.clientAddress = server.baseAddress();
    settings.mobileAddress = server.baseAddress();
    settings.webCookies = cookies;
    settings.clientCookies = cookies;
    settings.mobileCookies = std::move(cookies);
    settings.timeout = 5s;
    return settings;
}

// Threads-only search for a fixed target; every case decides the bar and the roads to try.
SearchQuery queryFor(std::string barName, std::vector<Road> roads) {
    SearchQuery query;
    query.barName = std::move(barName);
    query.target = "目标";
    query.threadsOnly = true;
    query.roads = std::move(roads);
    return query;
}

// Counts only the requests whose target starts with the mobile search path; rfind at position 0 is
// a prefix test.
std::size_t mobileRequests(const FakeForumServer& server) {
    const auto requests = server.requests();
    return static_cast<std::size_t>(
        std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.target.rfind("/mo/q/search/thread?", 0) == 0;
        }));
}

// One row of the first table. busy goes to answerMobileBusy and retries to the engine's settings;
// with busy 1 and retries 1 the second mobile request gets the page. An empty answeredBy means no
// road answered, reasons lists the failures in the order recorded, and mobileAsked counts the
// mobile requests the fake received.
struct MobileCase {
    const char* name;
    std::string barName;
    std::vector<Road> roads;
    std::string cookies;
    std::optional<PageVariant> web;
    std::optional<std::string> clientAnswer;
    std::optional<std::string> mobileAnswer;
    int busy = 0;
    int retries = 0;
    std::optional<Road> answeredBy;
    std::vector<Reason> reasons;
    std::size_t mobileAsked;
};

TEST(MobileRoad, WhenItIsAskedAndWhatComesOfIt) {
    const std::vector<Road> all{Road::Web, Road::Client, Road::Mobile};
    const std::string clientError = R"({"error_code":"110001","error_msg":"未知错误"})";
    // Without a login the mobile road is skipped and records no failure. Auto falls through to
    // mobile only after web fails and, for one bar, after the client has failed too. An every-bar
    // auto search records no client failure.
    const MobileCase cases[] = {
        {"every bar", "", {Road::Mobile}, kLogin, {}, {}, {}, 0, 0, Road::Mobile, {}, 1},
        {"one bar", "吧", {Road::Mobile}, kLogin, {}, {}, {}, 0, 0, Road::Mobile, {}, 1},
        {"no login: not asked", "", {Road::Mobile}, "BAIDUID=id", {}, {}, {}, 0, 0, {}, {}, 0},
        {"another account's login",
         "",
         {Road::Mobile},
         "BDUSS=other; STOKEN=other",
         {},
         {},
         {},
         0,
         0,
         {},
         {Reason::Unrecognised},
         1},
        {"not JSON",
         "",
         {Road::Mobile},
         kLogin,
         {},
         {},
         "<html>登录</html>",
         0,
         0,
         {},
         {Reason::Unrecognised},
         1},
        {"busy, no retries asked",
         "",
         {Road::Mobile},
         kLogin,
         {},
         {},
         {},
         1,
         0,
         {},
         {Reason::ClientBusy},
         1},
        {"busy, then the page", "", {Road::Mobile}, kLogin, {}, {}, {}, 1, 1, Road::Mobile, {}, 2},
        {"auto, every bar: web refused, then mobile",
         "",
         all,
         kLogin,
         PageVariant::VerificationWith403,
         {},
         {},
         0,
         0,
         Road::Mobile,
         {Reason::Verification},
         1},
        {"auto, one bar: web and client refused, then mobile",
         "吧",
         all,
         kLogin,
         PageVariant::ScriptShell,
         clientError,
         {},
         0,
         0,
         Road::Mobile,
         {Reason::Unrecognised, Reason::ClientError},
         1},
        {"auto, one bar: the client answers first",
         "吧",
         all,
         kLogin,
         PageVariant::VerificationWith403,
         {},
         {},
         0,
         0,
         Road::Client,
         {Reason::Verification},
         0},
        {"auto without a login stays off the mobile road",
         "",
         all,
         "",
         PageVariant::VerificationWith403,
         {},
         {},
         0,
         0,
         {},
         {Reason::Verification},
         0},
    };
    for (const MobileCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeForumServer server;
        if (c.web) {
            server.setVariant(*c.web);
        }
        server.serveFixedClientAnswer(c.clientAnswer);
        server.serveFixedMobileAnswer(c.mobileAnswer);
        server.answerMobileBusy(c.busy);
        SearchSettings settings = settingsFor(server, c.cookies);
        settings.retries = c.retries;
        std::vector<std::chrono::milliseconds> pauses;
        SearchWaiting waiting = blockingWaiting();
        // Records each pause instead of sleeping, so a retry wait costs no time and can be
        // counted.
        waiting.pause = [&pauses](std::chrono::milliseconds pause) { pauses.push_back(pause); };
        const SearchOutcome outcome = searchPage(queryFor(c.barName, c.roads), settings, waiting);

        EXPECT_EQ(outcome.answeredBy, c.answeredBy);
        std::vector<Reason> reasons;
        for (const RoadFailure& failure : outcome.failures) {
            reasons.push_back(failure.reason);
        }
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_EQ(mobileRequests(server), c.mobileAsked);
        // One pause exactly when a busy answer is followed by a retry; none when busy meets zero
        // retries or nothing is busy.
        EXPECT_EQ(pauses.size(), c.busy > 0 && c.retries > 0 ? 1u : 0u);
        // The fake's mobile page holds 30 posts with more to come. An every-bar search shows them
        // in 编程, and a one-bar search shows them in the bar asked.
        if (outcome.answeredBy == Road::Mobile) {
            EXPECT_EQ(outcome.posts.size(), 30u);
            EXPECT_EQ(outcome.facts.hasMore, true);
            EXPECT_EQ(outcome.posts.front().bar, c.barName.empty() ? "编程" : c.barName);
        }
        // When busy ends the search, the last failure carries the fake's code 300003.
        if (c.busy > 0 && !outcome.answeredBy) {
            EXPECT_EQ(outcome.finalFailure()->errorCode, 300003);
        }
    }
}

// Sort and threads only as the mobile search has them; a combination it lacks is asked as the
// nearest it has.
TEST(MobileRoad, SortAndThreadsOnlyAsTheSearchHasThem) {
    struct Case {
        std::string barName;
        SortOrder sort;
        bool threadsOnly;
        const char* st;
        const char* tt;
    };
    // One bar uses st 1 for newest and 2 for relevance, and Oldest is asked as 1; tt is 1 for
    // threads only and 2 otherwise. Every bar uses st 5 for newest, 0 for oldest and 2 for
    // relevance, and each every-bar case sends tt 1.
    const Case cases[] = {
        {"吧", SortOrder::Newest, false, "1", "2"},
        {"吧", SortOrder::Relevance, true, "2", "1"},
        {"吧", SortOrder::Oldest, true, "1", "1"}, // no oldest first in one bar
        {"", SortOrder::Newest, true, "5", "1"},
        {"", SortOrder::Oldest, true, "0", "1"},
        {"", SortOrder::Relevance, true, "2", "1"},
        {"", SortOrder::Newest, false, "5", "1"}, // every bar: thread starts only
    };
    for (const Case& c : cases) {
        FakeForumServer server;
        SearchQuery query = queryFor(c.barName, {Road::Mobile});
        query.sort = c.sort;
        query.threadsOnly = c.threadsOnly;
        const SearchOutcome outcome =
            searchPage(query, settingsFor(server, kLogin), blockingWaiting());
        const auto requests = server.requests();
        // Exactly one request, because a mobile-only query reaches no other road.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(fakeforum::queryValue(requests[0].target, "st"), c.st);
        EXPECT_EQ(fakeforum::queryValue(requests[0].target, "tt"), c.tt);
        EXPECT_EQ(outcome.answeredBy, Road::Mobile) << requests[0].target;
    }
}

// Collects every Cookie header a request carried, so a duplicated header would also show up.
std::vector<std::string> cookieLines(const fakeforum::RecordedRequest& request) {
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        if (line.rfind("Cookie:", 0) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

// Given the same cookie line for every road, only the mobile road sends the login, and it sends
// nothing else of the line.
TEST(MobileRoad, TheLoginGoesToTheMobileRoadAlone) {
    // Web answers with a 403 verification and the client with an error, so all three roads are
    // asked and each request's cookies can be checked.
    FakeForumServer server;
    server.setVariant(PageVariant::VerificationWith403);
    server.serveFixedClientAnswer(R"({"error_code":"110001","error_msg":"未知错误"})");
    const SearchOutcome outcome = searchPage(
        queryFor("吧", {Road::Web, Road::Client, Road::Mobile}),
        settingsFor(server, kLogin + "; PTOKEN=p; BDUSS_BFESS=bf; TIEBA=t"), blockingWaiting());
    ASSERT_EQ(outcome.answeredBy, Road::Mobile);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        const bool mobile = request.target.rfind("/mo/q/search/thread?", 0) == 0;
        // Web and client get BAIDUID and TIEBA but neither login cookie. Mobile gets BDUSS, STOKEN
        // and BAIDUID, but not PTOKEN, BDUSS_BFESS or TIEBA.
        EXPECT_EQ(
            cookieLines(request),
            std::vector<std::string>{mobile ? "Cookie: " + kLogin : "Cookie: BAIDUID=id; TIEBA=t"})
            << request.target;
    }
}

// An address the login may not travel to, given to the engine however: the road is not asked.
// A redirect is the answer, never followed: the login would go with it.
TEST(MobileRoad, TheLoginNeverTravelsInTheClearOrThroughARedirect) {
    SearchSettings settings;
    settings.mobileCookies = kLogin;
    settings.timeout = 2s;
    int exchanges = 0;
    // The exchange hook counts its calls. The count stays zero only if the engine turns each
    // address away before sending anything.
    const SearchWaiting noting{[&exchanges](Road, WebRequest) {
                                   ++exchanges; // nothing goes out, whatever the address
                                   return WebExchange{};
                               },
                               [](std::chrono::milliseconds) {}};
    for (const char* address : {"http://tieba.baidu.com", "http://127.0.0.2", "tieba.baidu.com"}) {
        settings.mobileAddress = address;
        const SearchOutcome clear = searchPage(queryFor("", {Road::Mobile}), settings, noting);
        EXPECT_FALSE(clear.answeredBy) << address;
        EXPECT_TRUE(clear.failures.empty()) << address;
    }
    EXPECT_EQ(exchanges, 0);

    // To this very server under another name: a followed redirect would show as a second request.
    std::atomic<int> port = 0;
    // The port is known only once the server is running, so the handler reads it through an atomic
    // set afterwards. The redirect points at localhost on this same port.
    testing::LoopbackHttpServer server([&port](const testing::RecordedRequest& request) {
        if (request.target().rfind("/mo/q/", 0) == 0) {
            return testing::redirectReply(302,
                                          "http://localhost:" + std::to_string(port) + "/collect");
        }
        return testing::textReply("collected");
    });
    port = server.port();
    settings.mobileAddress = "http://127.0.0.1:" + std::to_string(server.port());
    const SearchOutcome redirected =
        searchPage(queryFor("", {Road::Mobile}), settings, blockingWaiting());
    // One failure with status 302 and a single request at the server: the redirect became the
    // Unrecognised answer, and /collect was never fetched.
    ASSERT_EQ(redirected.failures.size(), 1u);
    EXPECT_EQ(redirected.failures[0].reason, Reason::Unrecognised);
    EXPECT_EQ(redirected.failures[0].status, 302);
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace tieba::forum
