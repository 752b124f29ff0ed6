/*
 * Feeds hand-written JSON bodies to readClientSearchReply and checks how it sorts them, how it
 * reads the page block and how it fills each Post. Each test is a table of cases run through one
 * loop, with the body or fragment echoed on failure so the failing case can be seen. The first
 * table fixes the rule for Kind: an error_code of zero with an array post_list gives Posts, a
 * nonzero code gives Refused, and anything else gives Unrecognised. The other two tables wrap a
 * page object or a single post in an otherwise valid body, so only the part under test varies.
 */
#include "forum/client_search_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace tieba::forum {
namespace {

using Kind = ClientSearchReply::Kind;

// Base address passed to every call, and the expected post addresses are built on it: tid 123 and
// pid 456 give this base plus /p/123?pid=456&cid=0#456.
constexpr const char* kBase = "http://tieba.example";

TEST(ClientSearchReply, KindFromErrorCodeAndPostList) {
    struct Case {
        const char* body;
        Kind kind;
        // The code may come as a JSON number, a whole float such as 0.0, or decimal text. Hex,
        // space-padded, fractional or null codes make the reply Unrecognised, and the code stays
        // 0.
        long long errorCode;
        // A message that is not text, as in the -1 case, leaves this empty, but the reply is still
        // Refused.
        const char* errorMessage;
        // A Refused reply keeps no posts even when it carries a post_list, as the 110003 case
        // shows.
        std::size_t posts;
    };
    // The last case shows that one bad byte in one post's title rejects the whole reply, not only
    // that post.
    const Case cases[] = {
        {R"({"error_code":0,"post_list":[]})", Kind::Posts, 0, "", 0},
        {R"({"error_code":"0","post_list":[{},{}]})", Kind::Posts, 0, "", 2},
        {R"({"error_code":0.0,"post_list":[{}]})", Kind::Posts, 0, "", 1},
        // Entries that are not posts are passed over; the others still count.
        {R"({"error_code":0,"post_list":[1,"x",null,{}]})", Kind::Posts, 0, "", 1},
        {R"({"error_code":340006,"error_msg":"sign error"})", Kind::Refused, 340006, "sign error",
         0},
        {R"({"error_code":"110003","error_msg":"中文","post_list":[{}]})", Kind::Refused, 110003,
         "中文", 0},
        {R"({"error_code":-1,"error_msg":7})", Kind::Refused, -1, "", 0},
        {"", Kind::Unrecognised, 0, "", 0},
        {"<html><body>busy</body></html>", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":0,"post_list":[)", Kind::Unrecognised, 0, "", 0},
        {R"([{"error_code":0,"post_list":[]}])", Kind::Unrecognised, 0, "", 0},
        {R"("error_code")", Kind::Unrecognised, 0, "", 0},
        {R"({"post_list":[]})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":null,"post_list":[]})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":"0x1","post_list":[]})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":" 0","post_list":[]})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":0.5,"post_list":[]})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":0})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":0,"post_list":{}})", Kind::Unrecognised, 0, "", 0},
        {R"({"error_code":0,"post_list":null})", Kind::Unrecognised, 0, "", 0},
        {"{\"error_code\":0,\"post_list\":[{\"title\":\"\xFF\"}]}", Kind::Unrecognised, 0, "", 0},
    };
    for (const Case& c : cases) {
        const ClientSearchReply reply = readClientSearchReply(c.body, kBase, 1);
        EXPECT_EQ(reply.kind, c.kind) << c.body;
        EXPECT_EQ(reply.errorCode, c.errorCode) << c.body;
        EXPECT_EQ(reply.errorMessage, c.errorMessage) << c.body;
        EXPECT_EQ(reply.posts.size(), c.posts) << c.body;
    }
}

TEST(ClientSearchReply, PageNumbersAsNumbersOrTexts) {
    struct Case {
        const char* page;
        ClientSearchPage expected;
    };
    // Page facts are read from numbers or from decimal text. has_more takes 1/0, true/false or
    // "1"/"0". Null, non-numeric text or "yes" leaves a fact empty, and page_size and has_prev are
    // ignored. total_count keeps 12345678901, while total_page refuses 3000000000, so the fields
    // have different ranges. A page that is not an object gives an empty page, and the reply still
    // reads.
    const Case cases[] = {
        {R"({"page_size":20,"current_page":2,"total_page":5,"total_count":97,"has_more":1,
             "has_prev":1})",
         {2, 5, 97, true}},
        {R"({"current_page":"5","total_page":"5","total_count":"97","has_more":"0"})",
         {5, 5, 97, false}},
        {R"({"current_page":1,"total_page":1,"total_count":3,"has_more":false})", {1, 1, 3, false}},
        {R"({"total_count":12345678901,"has_more":true})", {{}, {}, 12345678901, true}},
        {R"({"current_page":"two","total_page":3000000000,"has_more":"yes"})", {}},
        {R"({"current_page":null,"has_more":null})", {}},
        {"[]", {}},
        {"7", {}},
    };
    for (const Case& c : cases) {
        // The case text becomes the value of "page" inside a body that is otherwise Posts, so only
        // the page block varies.
        const std::string body =
            std::string(R"({"error_code":0,"post_list":[],"page":)") + c.page + "}";
        const ClientSearchPage page = readClientSearchReply(body, kBase, 1).page;
        EXPECT_EQ(page.currentPage, c.expected.currentPage) << c.page;
        EXPECT_EQ(page.totalPage, c.expected.totalPage) << c.page;
        EXPECT_EQ(page.totalCount, c.expected.totalCount) << c.page;
        EXPECT_EQ(page.hasMore, c.expected.hasMore) << c.page;
    }
    // With no page key at all, every fact is empty or false; none falls back to a number.
    const ClientSearchPage none =
        readClientSearchReply(R"({"error_code":0,"post_list":[]})", kBase, 1).page;
    EXPECT_FALSE(none.currentPage || none.totalPage || none.totalCount || none.hasMore);
}

TEST(ClientSearchReply, PostFields) {
    struct Case {
        const char* post;
        Post expected;
    };
    // Title and content lose their markup and entities, and their white space is collapsed and
    // trimmed. The time 1722847500 becomes 2024-08-05T16:45:00+08:00. The address needs tid and
    // adds pid only when pid is present, so a pid alone leaves it empty. Ids beyond 32 bits are
    // kept. Non-numeric or out-of-range ids, non-text fields, a fractional time and a non-object
    // author each leave their own field empty, and the post itself is still kept.
    const Case cases[] = {
        {R"({"title":"<em>A1</em> &amp; b","content":" x\n <em>y</em> ","fname":"李毅",
             "tid":123,"pid":456,"time":1722847500,"author":{"name_show":"某人"}})",
         {"A1 & b",
          "http://tieba.example/p/123?pid=456&cid=0#456",
          "李毅",
          "某人",
          "2024-08-05T16:45:00+08:00",
          "x y",
          123,
          456,
          {},
          3}},
        // Numbers as texts, and beyond 32 bits.
        {R"({"title":"t","tid":"9000000001","pid":"9000000002","time":"1704038400"})",
         {"t",
          "http://tieba.example/p/9000000001?pid=9000000002&cid=0#9000000002",
          "",
          "",
          "2024-01-01T00:00:00+08:00",
          "",
          9000000001,
          9000000002,
          {},
          3}},
        {"{}", {"", "", "", "", "", "", {}, {}, {}, 3}},
        {R"({"tid":7})", {"", "http://tieba.example/p/7", "", "", "", "", 7, {}, {}, 3}},
        {R"({"tid":"abc","pid":18446744073709551615,"time":"soon"})",
         {"", "", "", "", "", "", {}, {}, {}, 3}},
        {R"({"title":5,"content":["a"],"fname":null,"author":"someone","time":1.5})",
         {"", "", "", "", "", "", {}, {}, {}, 3}},
        {R"({"author":{"name_show":{"first":"a"}},"pid":1})",
         {"", "", "", "", "", "", {}, 1, {}, 3}},
    };
    for (const Case& c : cases) {
        const std::string body = std::string(R"({"error_code":0,"post_list":[)") + c.post + "]}";
        // 3 is the page number stamped onto each post; every expected Post carries it.
        const ClientSearchReply reply = readClientSearchReply(body, kBase, 3);
        // ASSERT rather than EXPECT, because posts[0] below would be out of range if the post had
        // been dropped.
        ASSERT_EQ(reply.posts.size(), 1u) << c.post;
        const Post& post = reply.posts[0];
        EXPECT_EQ(post.title, c.expected.title) << c.post;
        EXPECT_EQ(post.address, c.expected.address) << c.post;
        EXPECT_EQ(post.bar, c.expected.bar) << c.post;
        EXPECT_EQ(post.author, c.expected.author) << c.post;
        EXPECT_EQ(post.time, c.expected.time) << c.post;
        EXPECT_EQ(post.snippet, c.expected.snippet) << c.post;
        EXPECT_EQ(post.tid, c.expected.tid) << c.post;
        EXPECT_EQ(post.pid, c.expected.pid) << c.post;
        EXPECT_EQ(post.page, c.expected.page) << c.post;
    }
}

} // namespace
} // namespace tieba::forum
