// The mobile search's request, its login rules and its answer: the request built here against
// the fake's own reading of the app's two forms, and the reader on answers the fake cannot give.
#include "forum/client_search_request.h"
#include "forum/login_cookies.h"
#include "forum/mobile_search_reply.h"
#include "forum/mobile_search_request.h"
#include "tests/fake_forum/fake_mobile_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tieba::forum {
namespace {

using fakeforum::FakeMobileSearchSettings;
using Kind = MobileSearchReply::Kind;

// kBase is the forum address that the reply reader puts each post's address under. kMobile is the
// host the request is built for, and ask cuts its length off the built address to leave only the
// path and query.
constexpr const char* kBase = "http://tieba.example";
constexpr const char* kMobile = "https://m.example";

// The request as the engine sends it: its address's path and query, its header lines.
fakeforum::MobileSearchAnswer ask(const MobileSearchQuery& query,
                                  const FakeMobileSearchSettings& settings) {
    // The address begins with kMobile, so dropping kMobile's length leaves
    // "/mo/q/search/thread?..." for the fake, which reads only the path and query.
    const std::string address = mobileSearchAddress(kMobile, query);
    // The cookie line is built from the same settings the fake checks it against, so the fake
    // finds the login it expects even when the settings are left at their defaults.
    std::vector<std::string> headers{"Cookie: BDUSS=" + settings.bduss +
                                     "; STOKEN=" + settings.stoken};
    const std::string block = mobileSearchHeaders(kMobile);
    // The block is cut at each "\r\n" and the cursor steps the two terminator bytes past it. For
    // "A: 1\r\nB: 2\r\n" this gives "A: 1" then "B: 2", and the cursor lands on the block's size,
    // which ends the loop.
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = block.find("\r\n", at);
        headers.push_back(block.substr(at, end - at));
        at = end + 2;
    }
    return fakeforum::answerMobileSearch(address.substr(std::string(kMobile).size()), headers,
                                         settings);
}

// Each query is checked twice: its exact query text, and whether the fake, holding to the app's
// rules, answers it with posts.
TEST(MobileSearch, EachFormOnTheWire) {
    struct Case {
        MobileSearchQuery query;
        std::string query_text; // after "/mo/q/search/thread?"
    };
    const std::string cv = "&cv=" + std::string(kClientVersion);
    // A bar name gives fname and ct=2. An empty one gives the every-bar form with ct=1 and
    // is_use_zonghe=1. Newest reads st=1 in a bar but st=5 across every bar, Relevance st=2 and
    // Oldest st=0. The last field sets tt: true gives 1, false 2. Words and bar names are
    // percent-encoded as UTF-8, with & as %26, space as %20, + as %2B and # as %23. rn is 30 every
    // time.
    const Case cases[] = {
        {{"李毅", "a&b c", 2, SortOrder::Newest, false},
         "word=a%26b%20c&pn=2&rn=30&fname=%E6%9D%8E%E6%AF%85&st=1&tt=2&ct=2" + cv},
        {{"C++", "x", 1, SortOrder::Relevance, true},
         "word=x&pn=1&rn=30&fname=C%2B%2B&st=2&tt=1&ct=2" + cv},
        {{"", "中", 3, SortOrder::Newest, true},
         "word=%E4%B8%AD&pn=3&rn=30&st=5&tt=1&ct=1&is_use_zonghe=1" + cv},
        {{"", "x", 1, SortOrder::Oldest, true},
         "word=x&pn=1&rn=30&st=0&tt=1&ct=1&is_use_zonghe=1" + cv},
        {{"", "x#y", 1, SortOrder::Relevance, true},
         "word=x%23y&pn=1&rn=30&st=2&tt=1&ct=1&is_use_zonghe=1" + cv},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mobileSearchAddress("https://m.example", c.query),
                  "https://m.example/mo/q/search/thread?" + c.query_text);
        // And the fake, reading it as the forum would, finds nothing wrong with it.
        const auto answer = ask(c.query, {});
        // The fake answers a request it would refuse with a body that reads as Refused, so a wrong
        // parameter fails here and prints the body.
        EXPECT_EQ(readMobileSearchReply(answer.body, kBase, 1).kind, Kind::Posts)
            << c.query_text << ": " << answer.body;
    }
    // The header block must carry the client version in the user agent, the app's requested-with
    // name and a referer under the mobile host's /mo/q/ path. The refusal test below shows the
    // fake turning away a request that lacks the requested-with line or the referer.
    const std::string headers = mobileSearchHeaders(kMobile);
    EXPECT_NE(headers.find(" tieba/" + std::string(kClientVersion) + "\r\n"), std::string::npos);
    EXPECT_NE(headers.find("X-Requested-With: com.baidu.tieba\r\n"), std::string::npos);
    EXPECT_NE(headers.find("Referer: https://m.example/mo/q/"), std::string::npos);
}

// mobileSearchGap names the combination of every-bar, order and threads-only that the mobile
// search cannot serve, or gives nullopt when it can. In one bar, Oldest is a gap whether or not
// threads-only is set. Across every bar, Newest or Relevance without threads-only is a gap, while
// Oldest with threads-only is served.
TEST(MobileSearch, CombinationsTheSearchLacks) {
    struct Case {
        bool everyBar;
        SortOrder sort;
        bool threadsOnly;
        std::optional<MobileSearchGap> gap;
    };
    const Case cases[] = {
        {false, SortOrder::Newest, false, std::nullopt},
        {false, SortOrder::Relevance, true, std::nullopt},
        {false, SortOrder::Oldest, false, MobileSearchGap::OldestInOneBar},
        {false, SortOrder::Oldest, true, MobileSearchGap::OldestInOneBar},
        {true, SortOrder::Oldest, true, std::nullopt},
        {true, SortOrder::Newest, false, MobileSearchGap::AllPostsInEveryBar},
        {true, SortOrder::Relevance, false, MobileSearchGap::AllPostsInEveryBar},
    };
    for (const Case& c : cases) {
        // On failure the three inputs are printed, with the order as its integer.
        EXPECT_EQ(mobileSearchGap(c.everyBar, c.sort, c.threadsOnly), c.gap)
            << c.everyBar << static_cast<int>(c.sort) << c.threadsOnly;
    }
}

// mobileLoginCookies keeps BDUSS, STOKEN and BAIDUID in that fixed order, whatever order the line
// gave them, joined by "; ". withoutLoginCookies drops BDUSS, STOKEN, BDUSS_BFESS and PTOKEN and
// keeps the rest in their order. BAIDUID goes to both.
TEST(LoginCookies, TheLoginGoesToTheMobileRoadAloneAndOnlyWhereNoOneReadsIt) {
    // The line holds a pair with no space after its ";" and a value containing "=", so a pair is
    // split only at its first "=".
    const std::string line = "BAIDUID=id:FG=1; BDUSS_BFESS=bf; x=1;STOKEN=s; BDUSS=b; PTOKEN=p";
    EXPECT_EQ(mobileLoginCookies(line), "BDUSS=b; STOKEN=s; BAIDUID=id:FG=1");
    EXPECT_EQ(withoutLoginCookies(line), "BAIDUID=id:FG=1; x=1");
    // A line without login cookies gives an empty mobile line, and a line of nothing but login
    // cookies leaves no stray separator behind.
    EXPECT_EQ(mobileLoginCookies("x=1"), "");
    EXPECT_EQ(withoutLoginCookies("BDUSS=b"), "");
    EXPECT_EQ(withoutLoginCookies(""), "");
    // Names are the forum's, letter case included.
    EXPECT_EQ(withoutLoginCookies("bduss=b"), "bduss=b");

    struct LoginCase {
        const char* line;
        bool login;
    };
    // hasLogin is true only for a BDUSS pair with a non-empty value. Spaces around names, values
    // and "=" are ignored, STOKEN is not needed, and names that merely contain BDUSS do not count.
    for (const LoginCase& c : {LoginCase{"BDUSS=b", true}, LoginCase{" STOKEN=s; BDUSS = b ", true},
                               LoginCase{"BDUSS=", false}, LoginCase{"BDUSS_BFESS=b", false},
                               LoginCase{"xBDUSS=b", false}, LoginCase{"", false}}) {
        EXPECT_EQ(hasLogin(c.line), c.login) << c.line;
    }

    struct AddressCase {
        const char* address;
        bool safe;
    };
    for (const AddressCase& c :
         {AddressCase{"https://tieba.baidu.com", true}, AddressCase{"HTTPS://h:8443/x", true},
          AddressCase{"http://127.0.0.1:8080", true}, AddressCase{"http://localhost", true},
          AddressCase{"http://tieba.baidu.com", false}, AddressCase{"http://127.0.0.2", false},
          AddressCase{"http://localhost.example", false},
          AddressCase{"http://127.0.0.1@evil.example", false}, AddressCase{"ftp://h", false},
          AddressCase{"", false}}) {
        EXPECT_EQ(loginMayTravelTo(c.address), c.safe) << c.address;
    }
}

// A cookies.txt goes to libcurl's cookie engine whole, minus what a road must not get: the
// login's lines never to the web and client roads, nothing but the mobile search's own to it.
TEST(LoginCookies, ACookiesTxtIsSplitTheSameWay) {
    // cookies.txt lines are tab-separated with the name in the sixth field. A "#HttpOnly_" line is
    // a cookie, while other "#" lines are comments. Without the login, the header comment, BAIDUID
    // and TIEBA_SEEN stay. For the mobile road, only BAIDUID, BDUSS and STOKEN stay. Each kept
    // line keeps its own ending, "\r\n" included.
    const std::string file = "# Netscape HTTP Cookie File\n"
                             ".baidu.com\tTRUE\t/\tFALSE\t0\tBAIDUID\tid\n"
                             "#HttpOnly_.baidu.com\tTRUE\t/\tFALSE\t0\tBDUSS\tb\n"
                             ".baidu.com\tTRUE\t/\tTRUE\t0\tBDUSS_BFESS\tbf\n"
                             ".tieba.baidu.com\tTRUE\t/\tTRUE\t0\tSTOKEN\ts\r\n"
                             "tieba.baidu.com\tFALSE\t/\tFALSE\t0\tTIEBA_SEEN\tyes\n";
    EXPECT_EQ(cookiesTxtWithoutLogin(file),
              "# Netscape HTTP Cookie File\n"
              ".baidu.com\tTRUE\t/\tFALSE\t0\tBAIDUID\tid\n"
              "tieba.baidu.com\tFALSE\t/\tFALSE\t0\tTIEBA_SEEN\tyes\n");
    EXPECT_EQ(cookiesTxtForMobile(file), ".baidu.com\tTRUE\t/\tFALSE\t0\tBAIDUID\tid\n"
                                         "#HttpOnly_.baidu.com\tTRUE\t/\tFALSE\t0\tBDUSS\tb\n"
                                         ".tieba.baidu.com\tTRUE\t/\tTRUE\t0\tSTOKEN\ts\r\n");
    EXPECT_TRUE(cookiesTxtHasLogin(file));
    // Stripping the login leaves none behind, and a BDUSS line with an empty value counts as no
    // login, as it does in a cookie line.
    EXPECT_FALSE(cookiesTxtHasLogin(cookiesTxtWithoutLogin(file)));
    EXPECT_FALSE(cookiesTxtHasLogin("h\tFALSE\t/\tFALSE\t0\tBDUSS\t\n"));
    EXPECT_EQ(cookiesTxtWithoutLogin(""), "");
}

// Every page the fake gives, each post's every field: numbers or texts, deregistered users,
// replies inside a floor, bars named in forum_info; has_more 0 on the last page.
TEST(MobileSearch, EveryPageAndPostOfTheFake) {
    struct Case {
        const char* name;
        MobileSearchQuery query;
        FakeMobileSearchSettings settings;
    };
    // These settings turn on the quirks the comment above names: numbers sent as texts,
    // deregistered users and replies inside a floor, each at its own period, over two pages.
    FakeMobileSearchSettings texts;
    texts.numbersAsTexts = true;
    texts.deregisteredEvery = 3;
    texts.replyEvery = 4;
    texts.totalPages = 2;
    const Case cases[] = {
        {"one bar", {"李毅", "目标", 1, SortOrder::Newest, false}, {}},
        {"every bar, numbers as texts", {"", "a b", 1, SortOrder::Oldest, true}, texts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case also asks for the page just past the last one, which must still read as Posts,
        // with no posts and hasMore false.
        for (int page = 1; page <= c.settings.totalPages + 1; ++page) {
            SCOPED_TRACE(page);
            // The query is copied so that each round can set its own page while the case's query
            // stays as written.
            MobileSearchQuery query = c.query;
            query.page = page;
            const MobileSearchReply reply =
                readMobileSearchReply(ask(query, c.settings).body, kBase, page);
            ASSERT_EQ(reply.kind, Kind::Posts);
            // hasMore holds only before the last page: with 2 pages, page 1 has it and pages 2 and
            // 3 do not.
            EXPECT_EQ(reply.hasMore, page < c.settings.totalPages);
            EXPECT_EQ(reply.currentPage, page);
            const int expectedPosts = page <= c.settings.totalPages ? kMobilePostsPerPage : 0;
            ASSERT_EQ(reply.posts.size(), static_cast<std::size_t>(expectedPosts));
            for (int index = 0; index < expectedPosts; ++index) {
                // fakeMobilePost rebuilds, from the same inputs, the post the fake put at this
                // page and index, so the expectations do not come from reading the body.
                const auto expected =
                    fakeforum::fakeMobilePost(query.barName, query.target, page, index, c.settings);
                const Post& post = reply.posts[static_cast<std::size_t>(index)];
                const std::string pid = std::to_string(expected.pid);
                // The address takes the thread number as its path and pid and cid as its query,
                // with cid "0" for a floor. The fragment names the reply when there is one, or
                // else the floor: tid 1, pid 2 gives "/p/1?pid=2&cid=0#2", and cid 3 gives
                // "…&cid=3#3".
                const std::string cid = expected.cid ? std::to_string(*expected.cid) : "0";
                EXPECT_EQ(post.title, expected.title);
                EXPECT_EQ(post.snippet, expected.snippet);
                EXPECT_EQ(post.bar, expected.bar);
                EXPECT_EQ(post.author, expected.author);
                EXPECT_EQ(post.time, expected.time);
                EXPECT_EQ(post.tid, expected.tid);
                EXPECT_EQ(post.pid, expected.pid);
                EXPECT_EQ(post.cid, expected.cid);
                EXPECT_EQ(post.address, std::string(kBase) + "/p/" + std::to_string(expected.tid) +
                                            "?pid=" + pid + "&cid=" + cid + "#" +
                                            (expected.cid ? cid : pid));
                EXPECT_EQ(post.page, page);
            }
        }
    }
}

// The fake is strict, so that a request the app would not send fails the tests above.
TEST(MobileSearch, TheFakeRefusesWhatTheAppWouldNotSend) {
    const std::string app = "X-Requested-With: com.baidu.tieba";
    const std::string agent = "User-Agent: Mozilla/5.0 tieba/1.2";
    const std::string referer = "Referer: https://m.example/mo/q/hybrid/search";
    const std::string login = "Cookie: BDUSS=b; STOKEN=s";
    // The every-bar base lacks is_use_zonghe and cv, so each case adds its own and can leave one
    // out or change it.
    const std::string everyBar = "/mo/q/search/thread?word=x&pn=1&rn=30&st=5&tt=1&ct=1";
    struct Case {
        std::string target;
        std::vector<std::string> headers;
        Kind kind;
    };
    // The first case is the app's request, with cv matching the agent's tieba/1.2. A login missing
    // STOKEN, or no cookie at all, draws a body the reader cannot place. Leaving out
    // is_use_zonghe, the requested-with line or the referer is refused, as is a cv unlike the
    // agent's, st=5 in the one-bar form, or an empty word.
    const Case cases[] = {
        {everyBar + "&is_use_zonghe=1&cv=1.2", {login, agent, app, referer}, Kind::Posts},
        {everyBar + "&is_use_zonghe=1&cv=1.2",
         {"Cookie: BDUSS=b", agent, app, referer},
         Kind::Unrecognised},
        {everyBar + "&is_use_zonghe=1&cv=1.2", {agent, app, referer}, Kind::Unrecognised},
        {everyBar + "&cv=1.2", {login, agent, app, referer}, Kind::Refused},
        {everyBar + "&is_use_zonghe=1&cv=1.3", {login, agent, app, referer}, Kind::Refused},
        {everyBar + "&is_use_zonghe=1&cv=1.2", {login, agent, referer}, Kind::Refused},
        {everyBar + "&is_use_zonghe=1&cv=1.2", {login, agent, app}, Kind::Refused},
        {"/mo/q/search/thread?word=x&pn=1&rn=30&fname=a&st=5&tt=1&ct=2&cv=1.2",
         {login, agent, app, referer},
         Kind::Refused},
        {"/mo/q/search/thread?word=&pn=1&rn=30&fname=a&st=1&tt=1&ct=2&cv=1.2",
         {login, agent, app, referer},
         Kind::Refused},
    };
    // This is the login the fake expects, matching the `login` header above.
    FakeMobileSearchSettings settings;
    settings.bduss = "b";
    settings.stoken = "s";
    for (const Case& c : cases) {
        const auto answer = fakeforum::answerMobileSearch(c.target, c.headers, settings);
        const MobileSearchReply reply = readMobileSearchReply(answer.body, kBase, 1);
        EXPECT_EQ(reply.kind, c.kind) << c.target << " " << answer.body;
        // Only refusals carry the fake's own error code. Other kinds are checked for their kind
        // alone.
        if (c.kind == Kind::Refused) {
            EXPECT_EQ(reply.errorCode, fakeforum::kFakeMobileQueryError);
        }
    }
}

// Posts needs "no" to be zero, as a number or a numeric text, and "data" to be an object whose
// post_list is an array, null or absent. List entries that are not objects are skipped, so
// [1,"x",null,{"tid":2}] yields one post. A non-zero "no" is Refused with that code whatever
// "data" holds. Anything else is Unrecognised with code 0.
TEST(MobileSearchReply, KindOfEachAnswer) {
    struct Case {
        const char* body;
        Kind kind;
        long long errorCode;
        std::size_t posts;
    };
    const Case cases[] = {
        {R"({"no":0,"error":"success","data":{"has_more":0,"post_list":[{"tid":1}]}})", Kind::Posts,
         0, 1},
        {R"({"no":"0","data":{"post_list":[]}})", Kind::Posts, 0, 0},
        {R"({"no":0,"data":{}})", Kind::Posts, 0, 0},
        {R"({"no":0,"data":{"post_list":null}})", Kind::Posts, 0, 0},
        {R"({"no":0,"data":{"post_list":[1,"x",null,{"tid":2}]}})", Kind::Posts, 0, 1},
        {R"({"no":300003,"error":"服务繁忙"})", Kind::Refused, 300003, 0},
        {R"({"no":"2210002","error":"need login","data":[]})", Kind::Refused, 2210002, 0},
        {R"({"no":0,"data":{"post_list":{}}})", Kind::Unrecognised, 0, 0},
        {R"({"no":0,"data":[]})", Kind::Unrecognised, 0, 0},
        {R"({"no":0})", Kind::Unrecognised, 0, 0},
        {R"({"error_code":0,"post_list":[]})", Kind::Unrecognised, 0, 0},
        {R"({"no":"zero","data":{}})", Kind::Unrecognised, 0, 0},
        {"<html><title>百度安全验证</title></html>", Kind::Unrecognised, 0, 0},
        {"[]", Kind::Unrecognised, 0, 0},
        {"", Kind::Unrecognised, 0, 0},
    };
    for (const Case& c : cases) {
        const MobileSearchReply reply = readMobileSearchReply(c.body, kBase, 1);
        EXPECT_EQ(reply.kind, c.kind) << c.body;
        EXPECT_EQ(reply.errorCode, c.errorCode) << c.body;
        EXPECT_EQ(reply.posts.size(), c.posts) << c.body;
    }
    // A refusal keeps the answer's "error" text as its message.
    const MobileSearchReply busy = readMobileSearchReply(R"({"no":300003,"error":"忙"})", kBase, 1);
    EXPECT_EQ(busy.errorMessage, "忙");
}

// Fields the fake always fills, missing or odd.
TEST(MobileSearchReply, PostFields) {
    // The reader runs with page 4, so every post must carry page 4. A cid of 0 means none. An
    // empty show_nickname falls back to user_name, and an empty forum_name falls back to
    // forum_info's. Without a pid the address is the bare thread link, and without a tid it is
    // empty even when pid and cid are present. A number for show_nickname, or a null user_name,
    // gives no author.
    struct Case {
        const char* post;
        const char* address;
        const char* author;
        const char* bar;
        std::optional<std::int64_t> cid;
    };
    const Case cases[] = {
        {R"({"tid":1,"pid":2,"cid":0,"user":{"show_nickname":"","user_name":"u"}})",
         "http://tieba.example/p/1?pid=2&cid=0#2", "u", "", std::nullopt},
        {R"({"tid":1,"pid":2,"cid":"3","forum_name":"","forum_info":{"forum_name":"吧"}})",
         "http://tieba.example/p/1?pid=2&cid=3#3", "", "吧", 3},
        {R"({"tid":1,"user":null,"forum_info":null})", "http://tieba.example/p/1", "", "",
         std::nullopt},
        {R"({"pid":2,"cid":3,"user":{"show_nickname":7,"user_name":null}})", "", "", "", 3},
    };
    for (const Case& c : cases) {
        // Each post is wrapped in the smallest body that reads as Posts.
        const std::string body = std::string(R"({"no":0,"data":{"post_list":[)") + c.post + "]}}";
        const MobileSearchReply reply = readMobileSearchReply(body, kBase, 4);
        ASSERT_EQ(reply.posts.size(), 1u) << c.post;
        const Post& post = reply.posts[0];
        EXPECT_EQ(post.address, c.address) << c.post;
        EXPECT_EQ(post.author, c.author) << c.post;
        EXPECT_EQ(post.bar, c.bar) << c.post;
        EXPECT_EQ(post.cid, c.cid) << c.post;
        EXPECT_EQ(post.page, 4);
    }
}

} // namespace
} // namespace tieba::forum
