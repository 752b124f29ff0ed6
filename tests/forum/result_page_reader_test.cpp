/*
 * Tests readResultPage, which turns a search result page into Posts and a last page number.
 * Parameterised cases build pages with the rich page builder and compare every field of every hit
 * with the builder's own record of it. Hand-written pages then pin down the rules one at a time:
 * class tokens, nesting, author links, replies inside a floor, the declared code page, stray bytes
 * and the pager's last link.
 */
#include "forum/result_page_reader.h"
#include "tests/fake_forum/rich_result_page_builder.h"
#include "tests/support/case_name.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tieba::forum {
namespace {

using fakeforum::buildRichResultPage;
using fakeforum::LinkAttributes;
using fakeforum::RichHit;
using fakeforum::RichPageShape;
using testing::gbk;

// The same base is given to the reader and to addressUnder, so addresses compare equal.
constexpr std::string_view kBase = "http://127.0.0.1:8080";

void expectHit(const Post& post, const RichHit& hit, int page) {
    EXPECT_EQ(post.title, hit.title);
    EXPECT_EQ(post.address, hit.addressUnder(kBase));
    EXPECT_EQ(post.bar, hit.bar);
    EXPECT_EQ(post.author, hit.author);
    EXPECT_EQ(post.time, hit.time);
    EXPECT_EQ(post.snippet, hit.snippet);
    EXPECT_EQ(post.tid, hit.tid);
    EXPECT_EQ(post.pid, hit.pid);
    // Rich hits number from 1, while the reader's posts index from 0.
    EXPECT_EQ(post.cid, std::nullopt); // every rich hit links a floor: "cid=0"
    EXPECT_EQ(post.page, page);
}

struct PageCase {
    std::string name;
    RichPageShape shape;
};

// Names each parameterised case by its name rather than by the bytes of its shape.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.name;
}

class RichPages : public ::testing::TestWithParam<PageCase> {};

TEST_P(RichPages, EveryFieldOfEveryHit) {
    const RichPageShape& shape = GetParam().shape;
    const ResultPageReading reading =
        readResultPage(buildRichResultPage(shape), kBase, shape.pageNumber);
    ASSERT_EQ(reading.posts.size(), static_cast<std::size_t>(shape.hitCount));
    for (int index = 1; index <= shape.hitCount; ++index) {
        SCOPED_TRACE("hit " + std::to_string(index));
        expectHit(reading.posts[static_cast<std::size_t>(index - 1)],
                  fakeforum::richHit(shape, index), shape.pageNumber);
    }
    EXPECT_EQ(reading.lastPage, shape.lastPage);
}

RichPageShape shapeWith(LinkAttributes attributes, bool crlf, bool upperCase, int oddEvery = 0,
                        int hitCount = 10) {
    RichPageShape shape;
    shape.linkAttributes = attributes;
    shape.crlfLines = crlf;
    shape.upperCaseTags = upperCase;
    shape.oddEvery = oddEvery;
    shape.hitCount = hitCount;
    return shape;
}

RichPageShape laterPageWithoutLastLink() {
    RichPageShape shape = shapeWith(LinkAttributes::Mixed, false, false);
    shape.pageNumber = 76;
    shape.lastPage.reset();
    return shape;
}

// 120 hits with CRLF lines, every ninth odd, long snippets and a six-digit last page.
RichPageShape manyLongHits() {
    RichPageShape shape = shapeWith(LinkAttributes::Mixed, true, false, 9, 120);
    shape.snippetFiller = 200;
    shape.lastPage = 123456;
    return shape;
}

INSTANTIATE_TEST_SUITE_P(
    ReadResultPage, RichPages,
    ::testing::Values(
        PageCase{"AsTheWindowCuts", RichPageShape{}},
        PageCase{"DataBeforeClass", shapeWith(LinkAttributes::DataFirst, false, false)},
        PageCase{"DataAfterHref", shapeWith(LinkAttributes::DataAfterHref, false, false)},
        PageCase{"CrLfLines", shapeWith(LinkAttributes::Mixed, true, false)},
        PageCase{"UpperCaseTags", shapeWith(LinkAttributes::Mixed, false, true)},
        // Every quirk once, with no data-tid to fall back on.
        PageCase{"OddHitsWithoutDataTid",
                 shapeWith(LinkAttributes::AsWindowCuts, false, false, 1, 7)},
        PageCase{"OddHitsEverywhere", shapeWith(LinkAttributes::Mixed, true, true, 2, 30)},
        PageCase{"NoLastPageLink", laterPageWithoutLastLink()},
        PageCase{"ManyLongHits", manyLongHits()}),
    tieba::testing::CaseName{});

// Written out by hand, so that a mistake shared by the page builder's expectations and the reader
// would still show.
TEST(ResultPageReader, FirstHitOfTheDefaultPageLiterally) {
    // The expected texts show characters such as &, <, a no-break space and quotes coming out as
    // plain characters, and the time as an ISO date with the +08:00 offset.
    const ResultPageReading reading = readResultPage(buildRichResultPage({}), "http://h", 1);
    ASSERT_FALSE(reading.posts.empty());
    const Post& post = reading.posts.front();
    EXPECT_EQ(post.title, "回复：A1 第1帖 & <编程>\u00A0问题 \"求助\"");
    EXPECT_EQ(post.address, "http://h/p/9000100001?pid=150000100001&cid=0#150000100001");
    EXPECT_EQ(post.bar, "编程");
    EXPECT_EQ(post.author, "落叶&秋风");
    EXPECT_EQ(post.time, "2024-02-06T03:07:00+08:00");
    EXPECT_EQ(post.snippet, "A1的第1条内容，<b>不是标签</b> 第二行&更多 结尾中文\"");
    EXPECT_EQ(post.tid, 9000100001);
    EXPECT_EQ(post.pid, 150000100001);
    EXPECT_EQ(reading.lastPage, 76);
}

// A page with no hits has no posts and no last page, and so does an empty page.
TEST(ResultPageReader, NoResultPageHasNoPosts) {
    RichPageShape shape;
    shape.hitCount = 0;
    const ResultPageReading reading = readResultPage(buildRichResultPage(shape), kBase, 1);
    EXPECT_TRUE(reading.posts.empty());
    EXPECT_EQ(reading.lastPage, std::nullopt);
    EXPECT_TRUE(readResultPage("", kBase, 1).posts.empty());
}

// Class lists match by whole token; links and fonts count only where the forum puts them.
TEST(ResultPageReader, FieldsAreFoundByStructure) {
    // "s_posts" and "bluelinks" do not match whole class tokens. Class lists may be separated by
    // tabs or newlines, and attributes may use single quotes or none. The "&amp;" in the href is
    // decoded and the snippet is trimmed. Of the author-place links, only the one with "un="
    // counts. The time comes from the second p_date font. The empty s_post still yields a post,
    // with nothing but its page.
    const std::string page = gbk(
        "<div class=\"s_posts\"><span class=\"p_title\"><a class=\"bluelink\" href=\"/p/1\">x</a>"
        "</span></div>\n"
        "<DIV class=\"item\ts_post\"><span class=\"p_title\"><a class=\"bluelinks\" href=\"/p/2\">"
        "no</a><a class='x bluelink' href=/p/3?pid=4&amp;cid=0>kept</a></span>"
        "<div class=\"p_contents\">no</div><div class=\"p_content\"> yes </div>"
        "贴吧：<a class=\"p_forum_x\"><font class=\"p_violet\">no</font></a>"
        "<a class=\"p_forum\"><font class=\"p_violets\">no</font><font class=\"p_violet\">bar"
        "</font></a>作者：<a href=\"/i/1\"><font class=\"p_violet\">no</font></a>"
        "<a href=\"/home/main?un=y\"><font class=\"p_violet\">author</font></a>"
        "<font class=\"p_date\">2024-01-01 00:00</font>"
        "<font class=\"p_green\np_date\">2024-01-02 03:04</font></DIV>\n"
        "<div class=\"s_post\"></div>");
    const ResultPageReading reading = readResultPage(page, "http://h", 2);
    ASSERT_EQ(reading.posts.size(), 2u);
    const Post& first = reading.posts[0];
    EXPECT_EQ(first.title, "kept");
    EXPECT_EQ(first.address, "http://h/p/3?pid=4&cid=0");
    EXPECT_EQ(first.snippet, "yes");
    EXPECT_EQ(first.bar, "bar");
    EXPECT_EQ(first.author, "author");
    EXPECT_EQ(first.time, "2024-01-02T03:04:00+08:00");
    EXPECT_EQ(first.tid, 3);
    EXPECT_EQ(first.pid, 4);
    const Post& empty = reading.posts[1];
    EXPECT_EQ(empty.title + empty.address + empty.bar + empty.author + empty.time + empty.snippet,
              "");
    EXPECT_EQ(empty.tid, std::nullopt);
    EXPECT_EQ(empty.pid, std::nullopt);
    EXPECT_EQ(empty.page, 2);
}

// A field goes to the innermost hit around it, also after an inner hit has ended.
TEST(ResultPageReader, FieldsBelongToTheInnermostHit) {
    // The outer hit's content and author come after the inner hit closes, yet they still go to the
    // outer hit, and the inner hit gets no author.
    const std::string page =
        gbk("<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" href=\"/p/1\">"
            "outer</a></span><div class=\"s_post\"><span class=\"p_title\">"
            "<a class=\"bluelink\" href=\"/p/2\">inner</a></span><div class=\"p_content\">"
            "inner text</div></div><div class=\"p_content\">outer text</div>"
            "<a href=\"/home/main?un=x\"><font class=\"p_violet\">outer author</font></a></div>");
    const ResultPageReading reading = readResultPage(page, "http://h", 1);
    ASSERT_EQ(reading.posts.size(), 2u);
    EXPECT_EQ(reading.posts[0].title, "outer");
    EXPECT_EQ(reading.posts[0].snippet, "outer text");
    EXPECT_EQ(reading.posts[0].author, "outer author");
    EXPECT_EQ(reading.posts[1].title, "inner");
    EXPECT_EQ(reading.posts[1].snippet, "inner text");
    EXPECT_EQ(reading.posts[1].author, "");
}

// One hit with this author link and this title link, in GBK.
std::string hitWith(std::string_view authorLink, std::string_view titleLink = "/p/1?pid=2") {
    return gbk("<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" href=\"" +
               std::string(titleLink) +
               "\">标题</a></span>贴吧：<a class=\"p_forum\" href=\"/f?kw=x\"><font "
               "class=\"p_violet\">吧名</font></a>作者：<a href=\"" +
               std::string(authorLink) +
               "\" target=\"_blank\"><font class=\"p_violet\">作者名</font></a></div>");
}

// The author is the text of the link in the author's place that carries "un=", whichever form
// the forum gave it over the years.
TEST(ResultPageReader, AuthorLinkForms) {
    // The author is read wherever "un" sits in the query, even with an empty value. Links without
    // it give no author, while the bar is still read.
    struct Case {
        const char* link;
        const char* author;
    };
    const Case cases[] = {
        {"/home/main?un=%D7%F7%D5%DF", "作者名"},  // 2024
        {"/i/sys/jump?un=%D7%F7%D5%DF", "作者名"}, // 2015
        {"/home/main?un=x&amp;ie=utf-8&amp;fr=search", "作者名"},
        {"http://tieba.baidu.com/home/main?ie=utf-8&amp;un=%E4%BD%9C", "作者名"},
        {"//tieba.baidu.com/i/sys/jump?un=", "作者名"},
        {"/home/main?id=tb.1.7f3a2b9c&amp;fr=search", ""}, // names no user
        {"/i/1?fr=sp", ""},
        {"/home/main#un=x", ""},
    };
    for (const Case& c : cases) {
        const ResultPageReading reading = readResultPage(hitWith(c.link), "http://h", 1);
        ASSERT_EQ(reading.posts.size(), 1u) << c.link;
        EXPECT_EQ(reading.posts[0].author, c.author) << c.link;
        EXPECT_EQ(reading.posts[0].bar, "吧名") << c.link;
    }
}

// A hit can be a reply inside a floor: pid names the floor, cid the reply, and the address stays
// the forum's own link, which opens at the reply.
TEST(ResultPageReader, ReplyInsideAFloor) {
    // The address keeps the forum's link with "&amp;" decoded. pid and cid follow the link rules,
    // so a zero or empty cid is none.
    struct Case {
        const char* link;
        std::optional<std::int64_t> pid;
        std::optional<std::int64_t> cid;
        const char* address;
    };
    const Case cases[] = {
        {"/p/6792193701?pid=133584103476&amp;cid=133879231537#133879231537", 133584103476,
         133879231537, "http://h/p/6792193701?pid=133584103476&cid=133879231537#133879231537"},
        {"/p/1?pid=2&amp;cid=0#2", 2, std::nullopt, "http://h/p/1?pid=2&cid=0#2"},
        {"/p/1?pid=2&amp;cid=#2", 2, std::nullopt, "http://h/p/1?pid=2&cid=#2"},
        {"/p/1?pid=2", 2, std::nullopt, "http://h/p/1?pid=2"},
    };
    for (const Case& c : cases) {
        const ResultPageReading reading =
            readResultPage(hitWith("/home/main?un=x", c.link), "http://h", 1);
        ASSERT_EQ(reading.posts.size(), 1u) << c.link;
        const Post& post = reading.posts[0];
        EXPECT_EQ(post.pid, c.pid) << c.link;
        EXPECT_EQ(post.cid, c.cid) << c.link;
        EXPECT_EQ(post.address, c.address) << c.link;
    }
}

// The page is read in the code page it declares: the header's charset first, then its <meta>;
// GBK when it names none.
TEST(ResultPageReader, DeclaredCodePage) {
    const std::string title = "晚霞 😀 㐀 € 中文";
    const auto pageIn = [](std::string_view head, std::string_view titleText) {
        return std::string("<html><head>") + std::string(head) +
               "</head><body><div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" "
               "href=\"/p/1\">" +
               std::string(titleText) + "</a></span></div></body></html>";
    };
    // 晚霞 😀 㐀 € 中文 in GB18030: four bytes each for the emoji and 㐀.
    const std::string gb18030Title = "\xCD\xED\xCF\xBC \x94\x39\xFC\x36 \x81\x39\xEE\x39 \xA2\xE3 "
                                     "\xD6\xD0\xCE\xC4";
    struct Case {
        const char* name;
        std::string page;
        std::optional<std::string_view> contentType;
        std::string title;
    };
    const Case cases[] = {
        {"UTF-8 in the header and the meta", pageIn("<meta charset=\"utf-8\">", title),
         "text/html; charset=UTF-8", title},
        {"UTF-8 in the header over a GBK meta", pageIn("<meta charset=\"gbk\">", title),
         "text/html;charset=utf-8", title},
        {"UTF-8 in the meta alone", pageIn("<meta charset=\"UTF-8\">", title), "text/html", title},
        {"GB18030 in an http-equiv meta",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB18030\">"
         "<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" href=\"/p/1\">" +
             gb18030Title + "</a></span></div>",
         std::nullopt, title},
        {"GBK when nothing is declared", gbk(pageIn("", "晚霞 中文")), std::nullopt, "晚霞 中文"},
    };
    for (const Case& c : cases) {
        // The GB18030 page reaches the same title only if it is decoded as GB18030, and the
        // undeclared page only if it is read as GBK.
        const ResultPageReading reading = readResultPage(c.page, "http://h", 1, c.contentType);
        ASSERT_EQ(reading.posts.size(), 1u) << c.name;
        EXPECT_EQ(reading.posts[0].title, c.title) << c.name;
    }
}

// A zero byte must not end the page early; a lead byte without its trail byte becomes '?'.
TEST(ResultPageReader, StrayBytesHideNoHits) {
    // "\x81" followed by a space has no trail byte, so it reads as "?". The zero byte between the
    // two hits must not hide the second.
    const std::string hit = "<div class=\"s_post\"><span class=\"p_title\"><a class=\"bluelink\" "
                            "href=\"/p/1\">a\x81 b</a></span></div>";
    const ResultPageReading reading =
        readResultPage(hit + std::string(1, '\0') + hit, "http://h", 1);
    ASSERT_EQ(reading.posts.size(), 2u);
    EXPECT_EQ(reading.posts[0].title, "a? b");
    EXPECT_EQ(reading.posts[1].title, "a? b");
}

TEST(ResultPageReader, LastPageFromThePagersLastLink) {
    struct Case {
        const char* pager;
        std::optional<int> lastPage;
    };
    // The class must contain the whole token "last", and the first such link counts. pn must be a
    // whole key with digits that fit in an int: 2147483648 gives none.
    const Case cases[] = {
        {"<a href=\"/f/search/res?kw=x&sd=&ed=&pn=76\" class=\"last\">尾页</a>", 76},
        {"<a class=\"pager last\" href=\"/f/search/res?kw=x&amp;pn=3&amp;x=1\">尾页</a>", 3},
        {"<A HREF=\"?pn=5\" CLASS=\"last\">尾页</A><a href=\"?pn=6\" class=\"last\">尾页</a>", 5},
        {"<a href=\"?pn=76\" class=\"next\">下一页</a>", std::nullopt},
        {"<a href=\"?pn=76\" class=\"lastpage\">尾页</a>", std::nullopt},
        {"<a href=\"?pn=x76\" class=\"last\">尾页</a>", std::nullopt},
        {"<a href=\"?pn=2147483648\" class=\"last\">尾页</a>", std::nullopt},
        {"<a href=\"?spn=7\" class=\"last\">尾页</a>", std::nullopt},
        {"<a class=\"last\">尾页</a>", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string page = gbk(std::string("<div class=\"pager\">") + c.pager + "</div>");
        EXPECT_EQ(readResultPage(page, kBase, 1).lastPage, c.lastPage) << c.pager;
    }
}

} // namespace
} // namespace tieba::forum
