/*
 * Tests the client search request builder and reply reader against the fake: bodies built by
 * clientSearchBody go through answerClientSearch, and its JSON goes through readClientSearchReply.
 * The first test checks every page, up to one past the last, against fakeClientPost's figures. The
 * second alters a signed body in several ways and expects the fake's sign error for each.
 */
#include "forum/client_search_reply.h"
#include "forum/client_search_request.h"
#include "tests/fake_forum/fake_client_search.h"

#include <gtest/gtest.h>

#include <string>

// The request builder and the reply reader against the fake's own sign check and answers.
namespace tieba::forum {
namespace {

using fakeforum::FakeClientSearchSettings;
using Kind = ClientSearchReply::Kind;

constexpr const char* kBase = "http://tieba.example";

// Every fake answer is expected to have status 200; refusals show up only in the reader's kind and
// error code.
ClientSearchReply ask(const std::string& body, const FakeClientSearchSettings& settings, int page) {
    const fakeforum::ClientSearchAnswer answer = fakeforum::answerClientSearch(body, settings);
    EXPECT_EQ(answer.status, 200);
    return readClientSearchReply(answer.body, kBase, page);
}

TEST(ClientSearchFake, SignedRequestsGetEveryPageAndItsPosts) {
    struct Case {
        const char* name;
        ClientSearchQuery query;
        FakeClientSearchSettings settings;
    };
    const Case cases[] = {
        {"numbers", {"李毅", "中文 target", 1, SortOrder::Newest, false}, {20, 3, false, false}},
        {"numbers as texts", {"C++", "a&b=c+d%", 1, SortOrder::Oldest, true}, {5, 2, true, false}},
        {"markup", {"吧", "<b>x</b>  y", 1, SortOrder::Relevance, false}, {3, 2, false, true}},
        {"empty target", {"吧", "", 1, SortOrder::Newest, false}, {2, 1, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int pages = c.settings.totalPages;
        // Runs to pages + 1 so that one request falls past the last page, where the reply must
        // still be Posts, with no posts and hasMore false.
        for (int page = 1; page <= pages + 1; ++page) {
            SCOPED_TRACE(page);
            ClientSearchQuery query = c.query;
            query.page = page;
            query.postsPerPage = c.settings.postsPerPage; // the fake gives as many as asked
            const ClientSearchReply reply = ask(clientSearchBody(query), c.settings, page);
            ASSERT_EQ(reply.kind, Kind::Posts);
            EXPECT_EQ(reply.page.currentPage, page);
            EXPECT_EQ(reply.page.totalPage, pages);
            EXPECT_EQ(reply.page.totalCount, pages * c.settings.postsPerPage);
            EXPECT_EQ(reply.page.hasMore, page < pages);
            const int expectedPosts = page <= pages ? c.settings.postsPerPage : 0;
            ASSERT_EQ(reply.posts.size(), static_cast<std::size_t>(expectedPosts));
            for (int index = 0; index < expectedPosts; ++index) {
                const auto expected =
                    fakeforum::fakeClientPost(query.barName, query.target, page, index);
                const Post& post = reply.posts[static_cast<std::size_t>(index)];
                const std::string pid = std::to_string(expected.pid);
                // A reply inside a floor opens at the reply.
                const std::string cid = expected.cid ? std::to_string(*expected.cid) : "0";
                EXPECT_EQ(post.title, expected.title);
                EXPECT_EQ(post.snippet, expected.snippet);
                EXPECT_EQ(post.bar, expected.bar);
                EXPECT_EQ(post.author, expected.author);
                EXPECT_EQ(post.time, expected.time);
                EXPECT_EQ(post.tid, expected.tid);
                EXPECT_EQ(post.pid, expected.pid);
                EXPECT_EQ(post.cid, expected.cid);
                // The expected address puts cid 0 in the query for a floor; the fragment is the
                // reply's cid when there is one, else the pid.
                EXPECT_EQ(post.address, std::string(kBase) + "/p/" + std::to_string(expected.tid) +
                                            "?pid=" + pid + "&cid=" + cid + "#" +
                                            (expected.cid ? cid : pid));
                EXPECT_EQ(post.page, page);
            }
        }
    }
}

TEST(ClientSearchFake, BodiesThatDoNotMatchTheirSignAreRefused) {
    const std::string body = clientSearchBody({"李毅", "中文", 2, SortOrder::Newest, false});
    const std::size_t signAt = body.rfind("&sign=");
    const std::string sign = body.substr(signAt + 6);
    std::string flipped = sign;
    // Only the first digit changes, leaving the length and the rest of the sign as it was signed.
    flipped[0] = flipped[0] == '0' ? '1' : '0';
    std::string upper = sign;
    for (char& c : upper) {
        // Upper-casing the hex digits keeps the same number, so this case expects the sign to be
        // compared as written, not case-insensitively.
        c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    struct Case {
        const char* name;
        std::string body;
    };
    // Each case starts from the valid body: dropping or emptying the sign, changing a field after
    // signing, appending a field, or sending nothing.
    const Case cases[] = {
        {"no sign", body.substr(0, signAt)},
        {"empty sign", body.substr(0, signAt) + "&sign="},
        {"one digit off", body.substr(0, signAt) + "&sign=" + flipped},
        {"capital digits", body.substr(0, signAt) + "&sign=" + upper},
        {"page changed after signing", std::string(body).replace(body.find("&pn=2&"), 6, "&pn=3&")},
        {"field added after signing", body + "&extra=1"},
        {"empty body", ""},
    };
    // The two settings differ only in their third value, and every case must be refused under
    // both.
    for (const FakeClientSearchSettings settings : {FakeClientSearchSettings{20, 3, false, false},
                                                    FakeClientSearchSettings{20, 3, true, false}}) {
        for (const Case& c : cases) {
            const ClientSearchReply reply = ask(c.body, settings, 2);
            EXPECT_EQ(reply.kind, Kind::Refused) << c.name;
            EXPECT_EQ(reply.errorCode, fakeforum::kFakeSignErrorCode) << c.name;
            EXPECT_FALSE(reply.errorMessage.empty()) << c.name;
            EXPECT_TRUE(reply.posts.empty()) << c.name;
        }
    }
    // The untouched body with default settings still gets posts, so the refusals above come from
    // the changes and not from the body itself.
    EXPECT_EQ(ask(body, {}, 2).kind, Kind::Posts);
}

} // namespace
} // namespace tieba::forum
