// The search engine against the fake forum on 127.0.0.1: which road answers, with what, and why
// nothing could be listed, for each answer of each road; the retry and fallback rules.
#include "forum/search_engine.h"
#include "tests/fake_forum/fake_forum_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tieba::forum {
namespace {

using namespace std::chrono_literals;
using fakeforum::FakeForumServer;
using fakeforum::Misbehaviour;
using fakeforum::PageVariant;

// The number of pages the fake client search is set to report. With ten posts asked per page, the
// client road's facts give lastPage 3 and totalHits 3 × 10 = 30.
constexpr int kClientPages = 3;

// Asks for page 2 of the target in the bar "吧", over the roads in the order given. Tests that need
// no bar overwrite barName afterwards. The page number is why the client posts below are expected
// to carry page 2.
SearchQuery barQuery(std::vector<Road> roads) {
    SearchQuery query;
    query.barName = "吧";
    query.target = "目标";
    query.page = 2;
    query.roads = std::move(roads);
    return query;
}

// Both roads are pointed at the same fake server, so every web and client request in these tests
// reaches 127.0.0.1. The five-second timeout is far above what the fake server needs; the time-out
// test lowers it.
SearchSettings settingsFor(const FakeForumServer& server) {
    SearchSettings settings;
    settings.webAddress = server.baseAddress();
    settings.clientAddress = server.baseAddress();
    settings.timeout = 5s;
    return settings;
}

// The caller's waiting with the pauses noted rather than slept.
struct NotedWaiting {
    // Guards both records below, which the two callbacks of waiting() append to.
    std::mutex mutex;
    // Every road an exchange was sent through, in the order sent, with each retry counted again.
    std::vector<Road> asked;
    // Each pause the engine asked for, recorded instead of slept, so the retry cases with 1000 ms
    // and 2000 ms pauses run at once.
    std::vector<std::chrono::milliseconds> pauses;

    // The exchange callback notes the road and then hands the request to blockingWaiting(), so
    // requests still reach the fake server. The pause callback only notes the pause. Both lambdas
    // capture this, so the NotedWaiting must outlive the search that uses them.
    SearchWaiting waiting() {
        const SearchWaiting blocking = blockingWaiting();
        return {[this, blocking](Road road, WebRequest request) {
                    {
                        std::lock_guard lock(mutex);
                        asked.push_back(road);
                    }
                    // The road is noted before the exchange runs, so a try that times out is still
                    // counted. The lock is released before the exchange starts.
                    return blocking.exchange(road, std::move(request));
                },
                [this](std::chrono::milliseconds pause) {
                    std::lock_guard lock(mutex);
                    pauses.push_back(pause);
                }};
    }
};

struct RoadCase {
    const char* name;
    // The page variant the fake forum serves on the web road; nullopt keeps its default result
    // page.
    std::optional<PageVariant> web;
    std::optional<std::string> clientAnswer; // a fixed client answer; nullopt: its real posts
    std::string barName;
    // The road expected to answer; nullopt means no road answered and the outcome must carry a
    // final failure.
    std::optional<Road> answeredBy;
    std::size_t posts;
    std::vector<Reason> reasons; // of each road that failed, in order
};

// Traced cases: with the web page behind a 403 verification, the web road fails with Verification
// and the client supplies its 20 posts. An empty 200 records only the web road's NoAnswer and no
// answer at all, so the client road neither answers nor fails. With an empty bar name the client
// road is skipped and only the web failure remains.
TEST(SearchEngine, EachAnswerOfEachRoadComesToOneValue) {
    // A client reply with a nonzero error_code, which is expected to count as a ClientError
    // failure of the client road.
    const std::string clientError = R"({"error_code":"110001","error_msg":"未知错误"})";
    const RoadCase cases[] = {
        {"web results", {}, {}, "吧", Road::Web, 10, {}},
        {"web without posts", PageVariant::NoResultBlock, {}, "吧", Road::Web, 0, {}},
        {"CR LF web page", PageVariant::CrLfLines, {}, "吧", Road::Web, 10, {}},
        {"403 verification",
         PageVariant::VerificationWith403,
         {},
         "吧",
         Road::Client,
         20,
         {Reason::Verification}},
        {"200 verification",
         PageVariant::VerificationWith200,
         {},
         "吧",
         Road::Client,
         20,
         {Reason::Verification}},
        {"captcha redirect",
         PageVariant::RedirectToCaptcha,
         {},
         "吧",
         Road::Client,
         20,
         {Reason::Verification}},
        {"500", PageVariant::ServerError, {}, "吧", Road::Client, 20, {Reason::ServerFailure}},
        {"script-built page",
         PageVariant::ScriptShell,
         {},
         "吧",
         Road::Client,
         20,
         {Reason::Unrecognised}},
        {"empty 200", PageVariant::EmptyPage, {}, "吧", {}, 0, {Reason::NoAnswer}},
        {"client error after verification",
         PageVariant::VerificationWith403,
         clientError,
         "吧",
         {},
         0,
         {Reason::Verification, Reason::ClientError}},
        {"client not JSON",
         PageVariant::ScriptShell,
         "<html></html>",
         "吧",
         {},
         0,
         {Reason::Unrecognised, Reason::Unrecognised}},
        {"client without posts",
         PageVariant::VerificationWith403,
         R"({"error_code":0,"post_list":[]})",
         "吧",
         Road::Client,
         0,
         {Reason::Verification}},
        {"no bar: the client is not asked",
         PageVariant::VerificationWith403,
         {},
         "",
         {},
         0,
         {Reason::Verification}},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, so no variant or fixed answer carries over into the next
        // case.
        FakeForumServer server;
        // The client search is set to give 20 posts, which is the post count expected wherever the
        // client road answers in the table.
        server.setClientSearch({20, kClientPages, false, false});
        if (c.web) {
            server.setVariant(*c.web);
        }
        if (c.clientAnswer) {
            server.serveFixedClientAnswer(*c.clientAnswer);
        }
        SearchQuery query = barQuery({Road::Web, Road::Client});
        query.barName = c.barName;
        NotedWaiting noted;
        const SearchOutcome outcome = searchPage(query, settingsFor(server), noted.waiting());

        EXPECT_EQ(outcome.answeredBy, c.answeredBy);
        EXPECT_EQ(outcome.posts.size(), c.posts);
        std::vector<Reason> reasons;
        for (const RoadFailure& failure : outcome.failures) {
            reasons.push_back(failure.reason);
        }
        EXPECT_EQ(reasons, c.reasons);
        // A final failure must exist exactly when no road answered.
        EXPECT_EQ(outcome.finalFailure() != nullptr, !c.answeredBy);
        EXPECT_FALSE(outcome.cancelled());
        // The web page travels back as it came, for the window's own cuts.
        EXPECT_EQ(outcome.webPage.empty(), c.web == PageVariant::EmptyPage);
    }
}

TEST(SearchEngine, TheClientRoadGivesThePostsAndFactsOfThePageAsked) {
    FakeForumServer server;
    server.setVariant(PageVariant::VerificationWith403);
    server.setClientSearch({20, kClientPages, true, false});
    SearchSettings settings = settingsFor(server);
    // With ten posts per page asked of the client, the answered page holds 10 posts instead of the
    // 20 the fake search has.
    settings.clientPostsPerPage = 10;
    NotedWaiting noted;
    const SearchOutcome outcome =
        searchPage(barQuery({Road::Web, Road::Client}), settings, noted.waiting());

    ASSERT_EQ(outcome.answeredBy, Road::Client);
    ASSERT_EQ(outcome.posts.size(), 10u);
    EXPECT_EQ(outcome.facts.lastPage, kClientPages);
    EXPECT_EQ(outcome.facts.totalHits, kClientPages * 10);
    EXPECT_EQ(outcome.facts.hasMore, true);
    // The fake client's first post (index 0) for this bar, target and page 2 is what the first
    // post returned must match.
    const auto expected = fakeforum::fakeClientPost("吧", "目标", 2, 0);
    EXPECT_EQ(outcome.posts[0].title, expected.title);
    EXPECT_EQ(outcome.posts[0].tid, expected.tid);
    EXPECT_EQ(outcome.posts[0].page, 2);
    // at(0) throws if no failure was recorded, which fails the test instead of reading past the
    // end.
    const RoadFailure& web = outcome.failures.at(0);
    EXPECT_EQ(web.road, Road::Web);
    EXPECT_EQ(web.status, 403);
    // The roads for the next page start at the one that answered.
    EXPECT_EQ(roadsForNextPage({Road::Web, Road::Client}, outcome), std::vector{Road::Client});
}

struct RetryCase {
    const char* name;
    std::vector<Misbehaviour> web;
    int retries;
    std::vector<Road> asked;
    std::vector<std::chrono::milliseconds> pauses;
    std::optional<Road> answeredBy;
};

// What is retried, how often and with which pauses, and when the search turns to the client.
TEST(SearchEngine, RetriesWhereWaitingMayHelpAndTurnsWhereAnotherRoadMay) {
    using std::chrono::milliseconds;
    // Traced: with three 500s in a row and 2 retries, the web road is tried three times with
    // pauses of 1000 ms and then 2000 ms, and after that the client answers. A 403 gets no retry
    // and turns to the client at once. With 0 retries, a single 500 sends the search straight to
    // the client.
    const RetryCase cases[] = {
        {"500 then the page",
         {Misbehaviour::ServerError},
         2,
         {Road::Web, Road::Web},
         {1000ms},
         Road::Web},
        {"500 every time, then the client",
         {Misbehaviour::ServerError, Misbehaviour::ServerError, Misbehaviour::ServerError},
         2,
         {Road::Web, Road::Web, Road::Web, Road::Client},
         {1000ms, 2000ms},
         Road::Client},
        {"403 is not retried",
         {Misbehaviour::Forbidden},
         2,
         {Road::Web, Road::Client},
         {},
         Road::Client},
        {"no retries asked",
         {Misbehaviour::ServerError},
         0,
         {Road::Web, Road::Client},
         {},
         Road::Client},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeForumServer server;
        server.misbehaveNext(c.web);
        SearchSettings settings = settingsFor(server);
        settings.retries = c.retries;
        NotedWaiting noted;
        const SearchOutcome outcome =
            searchPage(barQuery({Road::Web, Road::Client}), settings, noted.waiting());
        EXPECT_EQ(noted.asked, c.asked);
        EXPECT_EQ(noted.pauses, c.pauses);
        EXPECT_EQ(outcome.answeredBy, c.answeredBy);
        // The web failure's try count must equal the number of web asks, for example 3 in the "500
        // every time" case.
        if (!outcome.failures.empty()) {
            EXPECT_EQ(outcome.failures.front().tries,
                      std::count(c.asked.begin(), c.asked.end(), Road::Web));
        }
    }
}

// No answer in time says the network is in the way: the client is not asked after it.
TEST(SearchEngine, ATimeOutEndsTheSearchWithItsTries) {
    FakeForumServer server;
    server.misbehaveNext({Misbehaviour::Silence, Misbehaviour::Silence});
    SearchSettings settings = settingsFor(server);
    // Two silent answers with one retry give two tries of 300 ms each. This keeps the test under a
    // second, and both tries end as TimedOut.
    settings.timeout = 300ms;
    settings.retries = 1;
    NotedWaiting noted;
    const SearchOutcome outcome =
        searchPage(barQuery({Road::Web, Road::Client}), settings, noted.waiting());
    ASSERT_NE(outcome.finalFailure(), nullptr);
    EXPECT_EQ(outcome.finalFailure()->reason, Reason::TimedOut);
    EXPECT_EQ(outcome.finalFailure()->tries, 2);
    EXPECT_EQ(noted.asked, (std::vector{Road::Web, Road::Web}));
}

// The caller's cancellation ends the search at once, with no other road asked.
TEST(SearchEngine, ACancelledWaitEndsTheSearch) {
    FakeForumServer server;
    server.setVariant(PageVariant::VerificationWith403);
    // The cancelling exchange never contacts the server, which is why the server sees no request
    // at all. Only that one cancelled web try is recorded.
    const SearchWaiting cancelling{[](Road, WebRequest) {
                                       WebExchange exchange;
                                       exchange.outcome = ExchangeOutcome::Cancelled;
                                       return exchange;
                                   },
                                   [](std::chrono::milliseconds) {}};
    const SearchOutcome outcome =
        searchPage(barQuery({Road::Web, Road::Client}), settingsFor(server), cancelling);
    EXPECT_TRUE(outcome.cancelled());
    EXPECT_EQ(outcome.failures.size(), 1u);
    EXPECT_TRUE(server.requests().empty());
}

// A pager's lastPage of 3 makes page 3 the last page and page 2 not. A client page with hasMore
// false is last at page 1 even though its lastPage says 9. A default PageFacts tells of no later
// page.
TEST(SearchEngine, PageFactsTellTheLastPage) {
    PageFacts pager;
    pager.lastPage = 3;
    PageFacts client;
    client.hasMore = false;
    client.lastPage = 9; // has_more wins where the interface gives it
    EXPECT_FALSE(isLastPage(pager, 2));
    EXPECT_TRUE(isLastPage(pager, 3));
    EXPECT_TRUE(tellsOfLaterPages(pager, 2));
    EXPECT_TRUE(isLastPage(client, 1));
    EXPECT_FALSE(tellsOfLaterPages(client, 1));
    EXPECT_FALSE(tellsOfLaterPages(PageFacts{}, 1)); // a page that tells nothing
}

} // namespace
} // namespace tieba::forum
