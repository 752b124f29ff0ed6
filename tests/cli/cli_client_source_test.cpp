// tieba-search-cli on the forum's client interface: chosen by hand, or taken when the web search
// is refused or asks for verification.
#include "tests/cli/command_line_fixture.h"
#include "tests/fake_forum/fake_client_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tieba {
namespace {

using fakeforum::FakeClientSearchSettings;
using fakeforum::FakeForumServer;
using fakeforum::PageVariant;
using testing::CommandLine;
using testing::CommandRun;
using testing::linesOf;

// Three pages of 20 posts: --all reads 60, and a run starting at page 2 reads two pages.
constexpr int kClientPages = 3;
constexpr int kClientPostsPerPage = 20; // the interface is asked for 20 a page

class ClientSource : public CommandLine {
protected:
    void SetUp() override {
        CommandLine::SetUp();
        // Each test starts with the fake answering the client search with numbers as JSON numbers.
        server_.setClientSearch(settings(false));
    }

    static FakeClientSearchSettings settings(bool numbersAsTexts) {
        return FakeClientSearchSettings{kClientPostsPerPage, kClientPages, numbersAsTexts, true};
    }

    // Counts only requests to the client search path and ignores any other request the run made.
    std::size_t clientSearches() const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) {
            count += request.target == "/c/s/searchpost" ? 1u : 0u;
        }
        return count;
    }

    // What the fake's posts read as, pages `first` to `last`.
    std::vector<nlohmann::ordered_json> expectedPosts(int first, int last) const {
        std::vector<nlohmann::ordered_json> posts;
        for (int page = first; page <= last; ++page) {
            for (int i = 0; i < kClientPostsPerPage; ++i) {
                const fakeforum::FakeClientPost post =
                    fakeforum::fakeClientPost("吧", "目标", page, i);
                const std::string tid = std::to_string(post.tid);
                const std::string pid = std::to_string(post.pid);
                // A reply inside a floor opens at the reply.
                const std::string cid = post.cid ? std::to_string(*post.cid) : "0";
                // The address ends in the cid for a reply and the pid otherwise. A missing cid
                // reads "0" in the address but null in the cid field.
                const std::string anchor = post.cid ? cid : pid;
                posts.push_back({{"title", post.title},
                                 {"address", server_.baseAddress() + "/p/" + tid + "?pid=" + pid +
                                                 "&cid=" + cid + "#" + anchor},
                                 {"bar", post.bar},
                                 {"author", post.author},
                                 {"time", post.time},
                                 {"snippet", post.snippet},
                                 {"tid", post.tid},
                                 {"pid", post.pid},
                                 {"cid", post.cid ? nlohmann::ordered_json(*post.cid) : nullptr},
                                 {"page", page}});
            }
        }
        return posts;
    }
};

// Every field in every format, with the numbers as JSON numbers and as texts; --all follows
// has_more to the last page.
TEST_F(ClientSource, EveryFormatHoldsEveryFieldOfEveryPost) {
    for (const bool numbersAsTexts : {false, true}) {
        // Both ways the fake can write numbers must yield the same expected output, with no
        // disagreement reported.
        server_.setClientSearch(settings(numbersAsTexts));
        EXPECT_EQ(formatsDisagreeWith(expectedPosts(1, kClientPages),
                                      {"--source", "client", "-b", "吧", "--all", "目标"}),
                  "")
            << numbersAsTexts;
    }
    EXPECT_EQ(searches().size(), 0u);
}

TEST_F(ClientSource, PagingAndTheSignedBodyOnTheWire) {
    // Starting at page 2, the run stops after page 3 when the fake reports no more, despite -n 5.
    // That gives two requests and 40 lines.
    const CommandRun result = run({"--source", "client", "-b", "吧", "-p", "2", "-n", "5", "--sort",
                                   "relevance", "--threads-only", "-f", "jsonl", "目标"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    // Pages 2 and 3; the fake's last page says there is no more.
    EXPECT_EQ(clientSearches(), 2u);
    EXPECT_EQ(linesOf(result.out).size(), static_cast<std::size_t>(2 * kClientPostsPerPage));
    const auto requests = server_.requests();
    ASSERT_FALSE(requests.empty());
    const std::string& body = requests.front().body;
    // The body's fields come in alphabetical order before sign. Relevance is sm=2 and
    // --threads-only is only_thread=1, while rn stays 20.
    EXPECT_TRUE(body.starts_with("_client_version=22.5.1.0&kw=%E5%90%A7&only_thread=1&pn=2&"
                                 "rn=20&sm=2&word=%E7%9B%AE%E6%A0%87&sign="))
        << body;
    // The same client version in the header as in the signed body.
    const auto& lines = requests.front().headerLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "User-Agent: bdtb for Android 22.5.1.0"),
              lines.end());
}

// Each order as the interface knows it; it has no oldest first, and says so before any request.
TEST_F(ClientSource, SortOnTheClientInterface) {
    struct Case {
        const char* sort;
        int exitStatus;
        const char* sm; // nullptr: no request
    };
    // Newest and relevance map to sm 1 and 2. Oldest must end with status 2 before anything is
    // sent.
    const Case cases[] = {
        {"newest", 0, "&sm=1&"}, {"relevance", 0, "&sm=2&"}, {"oldest", 2, nullptr}};
    for (const Case& c : cases) {
        // A fresh server per case keeps each request log to that run alone.
        FakeForumServer fresh;
        fresh.setClientSearch(settings(false));
        const CommandRun result = testing::runAgainst(
            fresh, {"--source", "client", "-b", "吧", "--sort", c.sort, "-f", "jsonl", "目标"});
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.sort << ": " << result.err;
        const auto requests = fresh.requests();
        if (c.sm == nullptr) {
            EXPECT_TRUE(requests.empty()) << c.sort;
            EXPECT_NE(result.err.find("the client interface has no oldest-first order"),
                      std::string::npos)
                << result.err;
        } else {
            ASSERT_EQ(requests.size(), 1u) << c.sort;
            EXPECT_NE(requests.front().body.find(c.sm), std::string::npos) << requests.front().body;
        }
    }
}

// A refused web page: auto says so once and reads the same page from the client interface.
TEST_F(ClientSource, AutoTurnsToTheClientWhenTheWebSearchIsRefused) {
    // Both a verification page answered with 403 and a server error must make the default source
    // fall back to the client interface.
    for (const PageVariant refusal : {PageVariant::VerificationWith403, PageVariant::ServerError}) {
        FakeForumServer fresh;
        fresh.setVariant(refusal);
        fresh.setClientSearch(settings(false));
        const auto runOn = [&](std::vector<std::string> extra) {
            // --retries 0 makes the web refusal final after one try.
            std::vector<std::string> words{"--retries", "0", "-f", "jsonl", "-b", "吧"};
            words.insert(words.end(), extra.begin(), extra.end());
            return testing::runAgainst(fresh, words);
        };
        const CommandRun noted = runOn({"目标"});
        EXPECT_EQ(noted.exitStatus, 0) << noted.err;
        EXPECT_EQ(linesOf(noted.out).size(), static_cast<std::size_t>(kClientPostsPerPage));
        // The note is the only line on standard error.
        EXPECT_EQ(linesOf(noted.err).size(), 1u) << noted.err;
        EXPECT_NE(noted.err.find("searching through the client interface instead"),
                  std::string::npos)
            << noted.err;

        // -q drops the note entirely and still succeeds.
        const CommandRun quiet = runOn({"-q", "目标"});
        EXPECT_EQ(quiet.exitStatus, 0);
        EXPECT_EQ(quiet.err, "");
    }
}

// What the note says: a server failure as such, and an order the interface cannot keep.
TEST_F(ClientSource, TheTurnToTheClientSaysWhatWasLost) {
    FakeForumServer fresh;
    fresh.setVariant(PageVariant::ServerError);
    fresh.setClientSearch(settings(false));
    const CommandRun result = testing::runAgainst(
        fresh, {"--retries", "0", "--sort", "oldest", "-f", "jsonl", "-b", "吧", "目标"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_EQ(linesOf(result.err).size(), 1u) << result.err;
    // With --retries 0 the web search is tried once, which the note reports as 1 try.
    EXPECT_NE(result.err.find("the web search's server failed (HTTP 500) after 1 try"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("no oldest-first order, so its own order is used"), std::string::npos)
        << result.err;
    const auto requests = fresh.requests();
    ASSERT_FALSE(requests.empty());
    // Unlike --source client, which refuses oldest outright, the fallback goes on with sm=0, the
    // interface's own order.
    EXPECT_NE(requests.back().body.find("&sm=0&"), std::string::npos) << requests.back().body;
}

// One run's expectations. clientAnswer is a fixed body for the client search, clientRequests
// counts hits on its path, and an empty message means standard error must stay empty.
struct ClientEndCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> clientAnswer;
    bool webRefuses;
    int exitStatus;
    std::size_t clientRequests;
    std::string message;
};

TEST_F(ClientSource, EachEndHasItsExitCode) {
    // The exit codes in these cases: 3 for refusals, including the web's verification; 4 for busy
    // after its retries; 1 for no posts; 5 for an answer that cannot be read; 2 for a missing
    // --bar.
    const ClientEndCase cases[] = {
        {"error code",
         {"--source", "client", "-b", "吧", "x"},
         R"({"error_code":"110003","error_msg":"请求过于频繁"})",
         false,
         3,
         1,
         "the client interface refused the search (error 110003: 请求过于频繁)"},
        // A wrongly signed request, as the forum answers it: the code as a text, no post list.
        {"110001",
         {"--source", "client", "-b", "吧", "x"},
         R"({"error_code":"110001","error_msg":"未知错误","info":[],"time":1629692186})",
         false,
         3,
         1,
         "did not accept the request's signature (error 110001: 未知错误)"},
        // Busy: asked again after a pause, like a server failure, then reported with its code.
        {"300003",
         {"--source", "client", "--retries", "1", "-b", "吧", "x"},
         R"({"error_code":300003,"error_msg":"系统繁忙"})",
         false,
         4,
         2,
         "is busy (error 300003: 系统繁忙) after 2 tries"},
        // No post list: a page without posts, whether the code is a number or a text.
        {"no post list",
         {"--source", "client", "-b", "吧", "x"},
         R"({"error_code":0,"error_msg":""})",
         false,
         1,
         1,
         ""},
        {"no post list, the code as a text",
         {"--source", "client", "-b", "吧", "--all", "x"},
         R"({"error_code":"0","page":{"has_more":"0"}})",
         false,
         1,
         1,
         ""},
        {"not JSON",
         {"--source", "client", "-b", "吧", "x"},
         "<html>upgrade</html>",
         false,
         5,
         1,
         "not the JSON this program knows"},
        {"JSON without error_code",
         {"--source", "client", "-b", "吧", "x"},
         R"({"post_list":[]})",
         false,
         5,
         1,
         "not the JSON"},
        {"no posts",
         {"--source", "client", "-b", "吧", "-p", "9", "x"},
         std::nullopt,
         false,
         1,
         1,
         ""},
        {"client without a bar", {"--source", "client", "x"}, std::nullopt, false, 2, 0, "--bar"},
        {"auto without a bar stays on the web",
         {"x"},
         std::nullopt,
         true,
         3,
         0,
         "the forum asks for a security verification"},
    };
    for (const ClientEndCase& c : cases) {
        FakeForumServer fresh;
        fresh.serveRichPages(testing::richShape());
        fresh.setClientSearch(settings(false));
        fresh.serveFixedClientAnswer(c.clientAnswer);
        // Only the last case refuses on the web, to show that auto without a bar never tries the
        // client.
        if (c.webRefuses) {
            fresh.setVariant(PageVariant::VerificationWith403);
        }
        const CommandRun result = testing::runAgainst(fresh, c.arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.name << ": " << result.err;
        // Counted as in clientSearches, but on this run's own server.
        std::size_t clientRequests = 0;
        for (const auto& request : fresh.requests()) {
            clientRequests += request.target == "/c/s/searchpost" ? 1u : 0u;
        }
        EXPECT_EQ(clientRequests, c.clientRequests) << c.name;
        // Cases without a message expect silence on standard error, including those that end with
        // status 1.
        if (c.message.empty()) {
            EXPECT_EQ(result.err, "") << c.name;
        } else {
            EXPECT_NE(result.err.find(c.message), std::string::npos)
                << c.name << ": " << result.err;
        }
    }
}

} // namespace
} // namespace tieba
