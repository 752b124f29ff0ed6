/*
 * Builds GBK search result pages in the forum's markup together with the UTF-8 fields a reader
 * should extract from each hit. Small helpers each return a Shown pair: the markup written into
 * the page and the text expected from it. Because hitMarkup and richHit draw on the same title,
 * link, snippet and date helpers, page and expectation stay in step. hitQuirk picks which hits
 * lack a field or differ, and the shape's flags vary link attributes, tag case and line ends. The
 * page is assembled in UTF-8, reshaped, and converted to GBK only as the last step.
 */
#include "tests/fake_forum/rich_result_page_builder.h"

#include "tests/support/gbk_literal.h"

#include <array>
#include <cstdio>

namespace tieba::fakeforum {
namespace {

// The page is written in UTF-8 here and made GBK at the end; the texts are in both.

// A text as the page writes it and as a reader should give it.
struct Shown {
    std::string markup;
    std::string text;
};

constexpr std::array<std::string_view, 5> kBars = {"李毅", "编程", "魔兽世界", "足球", "C++"};

const std::array<Shown, 5> kAuthors = {{
    {"小明同学", "小明同学"},
    {"落叶&amp;秋风", "落叶&秋风"},
    {"user_42", "user_42"},
    {"\n  张三 ", "张三"},
    {"王 五", "王 五"},
}};

constexpr std::array<HitQuirk, 7> kQuirksInTurn = {
    HitQuirk::NoBar,        HitQuirk::NoAuthor,       HitQuirk::UnreadableTime, HitQuirk::NoSnippet,
    HitQuirk::NoPostNumber, HitQuirk::NoThreadInPath, HitQuirk::AbsoluteLink,
};

// Common characters, three UTF-8 bytes each, for snippet filler.
constexpr std::string_view kFiller =
    "的一是了我不人在他有这个上们来到时大地为子中你说生国年着就那和要"
    "她出也得里后自以会家可下而过天去能对小多然于心学么之都好看起发当"
    "没成只如事把还用第样道想作种开美总从无情己面最女但现前些所同日手";

// Encodes every byte of the GBK form, ASCII included, with capital hex: "C++" becomes %43%2B%2B,
// so the link carries no raw GBK bytes.
std::string percentEncodedGbk(std::string_view utf8) {
    std::string encoded;
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (const char c : testing::gbk(utf8)) {
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += kHex[byte >> 4];
        encoded += kHex[byte & 0xF];
    }
    return encoded;
}

LinkAttributes linkAttributesOf(const RichPageShape& shape, int index) {
    if (shape.linkAttributes != LinkAttributes::Mixed) {
        return shape.linkAttributes;
    }
    constexpr std::array<LinkAttributes, 3> inTurn = {
        LinkAttributes::AsWindowCuts, LinkAttributes::DataFirst, LinkAttributes::DataAfterHref};
    // Mixed cycles from index 1: hit 1 is AsWindowCuts, hit 2 DataFirst, hit 3 DataAfterHref, and
    // hit 4 AsWindowCuts again.
    return inTurn[static_cast<std::size_t>(index - 1) % inTurn.size()];
}

std::int64_t threadNumber(const RichPageShape& shape, int index) {
    // Page 1, hit 3 gives 9,000,100,003, above 32 bits; postNumber gives 150,000,100,003 for the
    // same hit.
    return 9'000'000'000 + shape.pageNumber * 100'000 + index;
}

std::int64_t postNumber(const RichPageShape& shape, int index) {
    return 150'000'000'000 + shape.pageNumber * 100'000 + index;
}

// The title link's href as written (entities encoded) and as a parser decodes it.
Shown titleLink(HitQuirk quirk, std::int64_t tid, std::int64_t pid) {
    const std::string t = std::to_string(tid);
    const std::string p = std::to_string(pid);
    switch (quirk) {
    case HitQuirk::NoPostNumber:
        return {"/p/" + t, "/p/" + t};
    case HitQuirk::NoThreadInPath:
        // The markup side writes & as &amp; and the text side holds the decoded href; every form
        // with a query ends in the pid as fragment.
        return {"/p/t" + t + "?pid=" + p + "&amp;cid=0#" + p,
                "/p/t" + t + "?pid=" + p + "&cid=0#" + p};
    case HitQuirk::AbsoluteLink:
        return {"http://tieba.baidu.com/p/" + t + "?pid=" + p + "&amp;cid=0#" + p,
                "http://tieba.baidu.com/p/" + t + "?pid=" + p + "&cid=0#" + p};
    default:
        return {"/p/" + t + "?pid=" + p + "&amp;cid=0#" + p,
                "/p/" + t + "?pid=" + p + "&cid=0#" + p};
    }
}

std::string titleLinkTag(LinkAttributes attributes, const std::string& href, std::int64_t tid,
                         int fid) {
    const std::string data =
        "data-tid=\"" + std::to_string(tid) + "\" data-fid=\"" + std::to_string(fid) + "\"";
    switch (attributes) {
    case LinkAttributes::DataFirst:
        return "<a " + data + " class=\"bluelink\" href=\"" + href + "\" target=\"_blank\">";
    case LinkAttributes::DataAfterHref:
        return "<a class=\"bluelink\" href=\"" + href + "\" " + data + " target=\"_blank\">";
    default: // the forum writes class twice
        return "<a class=\"bluelink\" href=\"" + href + "\" class=\"bluelink\" target=\"_blank\" >";
    }
}

Shown title(int index) {
    // Odd hits start with the prefix 回复：. Hits 4, 8 and so on use a tab and spaces as the gap,
    // which the expected text reduces to one space. &nbsp; is expected as U+00A0, not folded into
    // that space.
    const std::string prefix = index % 2 == 1 ? "回复：" : "";
    const std::string gap = index % 4 == 0 ? "\t  " : " "; // no line feed: the window cuts lines
    const std::string number = "第" + std::to_string(index) + "帖";
    return {prefix + "<em>A1</em>" + gap + number +
                " &amp; &lt;编程&gt;&nbsp;问题 &quot;求助&quot;",
            prefix + "A1 " + number + " & <编程>\u00A0问题 \"求助\""};
}

Shown snippet(const RichPageShape& shape, int index) {
    std::string filler;
    for (int i = 0; i < shape.snippetFiller; ++i) {
        // Walks kFiller by whole characters, three bytes at a time, starting at character index *
        // 7 and wrapping, so each hit's filler differs and no character is split.
        const auto at = static_cast<std::size_t>(index * 7 + i) % (kFiller.size() / 3);
        filler += kFiller.substr(at * 3, 3);
    }
    const std::string number = "第" + std::to_string(index) + "条内容，";
    // Escaped tags stay in the expected text as a literal <b>; line breaks, the <br> and runs of
    // spaces become single spaces; decimal and hex character references are decoded.
    return {filler + "<em>A1</em>的" + number +
                "&lt;b&gt;不是标签&lt;/b&gt;\n   第二行&amp;更多<br>\n结尾&#20013;&#x6587;&quot;",
            filler + "A1的" + number + "<b>不是标签</b> 第二行&更多 结尾中文\""};
}

// The date as shown, with seconds on every third hit.
Shown date(HitQuirk quirk, int index) {
    if (quirk == HitQuirk::UnreadableTime) {
        return {"昨天 16:45", ""};
    }
    char day[16];
    // Hit 3 gives month 4, day 16 and clock 09:21, and, being a multiple of 3, also seconds :33;
    // hit 1 has no seconds, so its ISO form adds :00.
    std::snprintf(day, sizeof day, "2024-%02d-%02d", 1 + index % 12, 1 + index * 5 % 28);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", index * 3 % 24, index * 7 % 60);
    char seconds[8] = "";
    if (index % 3 == 0) {
        std::snprintf(seconds, sizeof seconds, ":%02d", index * 11 % 60);
    }
    char shown[64];
    std::snprintf(shown, sizeof shown, "%s %s%s", day, clock, seconds);
    char iso[64];
    std::snprintf(iso, sizeof iso, "%sT%s%s+08:00", day, clock,
                  seconds[0] != '\0' ? seconds : ":00");
    return {shown, iso};
}

// One hit in the forum's markup, LF lines, lower-case tags.
std::string hitMarkup(const RichPageShape& shape, int index) {
    const HitQuirk quirk = hitQuirk(shape, index);
    const std::int64_t tid = threadNumber(shape, index);
    const auto which = static_cast<std::size_t>(index);
    // fid repeats every five hits, and the title link's data-fid and the bar link carry the same
    // value.
    const int fid = 10'000 + index % 5;
    std::string markup =
        "<div class=\"s_post\"><span class=\"p_title\">\n" +
        titleLinkTag(linkAttributesOf(shape, index),
                     titleLink(quirk, tid, postNumber(shape, index)).markup, tid, fid) +
        title(index).markup + "</a>\n</span>\n";
    if (quirk != HitQuirk::NoSnippet) {
        markup += "<div class=\"p_content\">" + snippet(shape, index).markup + "</div>\n";
    }
    if (quirk != HitQuirk::NoBar) {
        const std::string_view bar = kBars[which % kBars.size()];
        markup += "贴吧：<a data-fid=\"" + std::to_string(fid) +
                  "\" class=\"p_forum\" href=\"/f?kw=" + percentEncodedGbk(bar) +
                  "\" target=\"_blank\"><font class=\"p_violet\">" + std::string(bar) +
                  "</font></a>";
    }
    if (quirk != HitQuirk::NoAuthor) {
        const Shown& author = kAuthors[which % kAuthors.size()];
        markup += "作者：<a href=\"/home/main?un=" + percentEncodedGbk(author.text) +
                  "&amp;fr=search\" target=\"_blank\"><font class=\"p_violet\">" + author.markup +
                  "</font></a>";
    }
    // Class tokens in either order.
    const std::string dateClass = index % 5 == 0 ? "p_date p_green" : "p_green p_date";
    markup +=
        "<font class=\"" + dateClass + "\">" + date(quirk, index).markup + "</font>\n</div>\n";
    return markup;
}

std::string pagerAddress(int page) {
    return "/f/search/res?isnew=1&kw=x&qw=A1&rn=10&un=&sm=1&sd=&ed=&pn=" + std::to_string(page);
}

std::string pager(const RichPageShape& shape) {
    std::string links = "<div class=\"pager pager-search\">";
    if (shape.pageNumber > 1) {
        links += "<a href=\"" + pagerAddress(1) + "\" class=\"first\">首页</a>";
        links += "<a href=\"" + pagerAddress(shape.pageNumber - 1) + "\" class=\"pre\">上一页</a>";
    }
    links += "<span class=\"cur\">" + std::to_string(shape.pageNumber) + "</span>";
    // Links the next two page numbers: with pageNumber 1 and lastPage 76 the pager shows 1, links
    // 2 and 3, a next link to 2 and a last link to 76, and has no first or previous link.
    for (int number = shape.pageNumber + 1; number < shape.pageNumber + 3; ++number) {
        links += "<a href=\"" + pagerAddress(number) + "\">" + std::to_string(number) + "</a>";
    }
    links += "<a href=\"" + pagerAddress(shape.pageNumber + 1) + "\" class=\"next\">下一页&gt;</a>";
    if (shape.lastPage) {
        links += "<a href=\"" + pagerAddress(*shape.lastPage) + "\" class=\"last\">尾页</a>";
    }
    return links + "</div>\n";
}

// Capitals for every tag and attribute name; quoted values and text stay as they are.
std::string withCapitalTags(const std::string& page) {
    std::string result = page;
    bool inTag = false;
    char quote = 0;
    for (char& c : result) {
        // Letters are capitalized only between < and > and outside quotes, so <a class="x">
        // becomes <A CLASS="x"> while entities and text keep their case.
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (!inTag) {
            inTag = c == '<';
        } else if (c == '>') {
            inTag = false;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return result;
}

std::string withCrLf(const std::string& page) {
    std::string result;
    result.reserve(page.size() + page.size() / 16);
    for (const char c : page) {
        // Every LF gets a CR before it, including those inside text such as the snippet's line
        // breaks.
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

} // namespace

std::string RichHit::addressUnder(std::string_view baseAddress) const {
    // An absolute link ignores the base; a relative one is appended to it unchanged, with no slash
    // added.
    return linkIsAbsolute ? link : std::string(baseAddress) + link;
}

HitQuirk hitQuirk(const RichPageShape& shape, int index) {
    // With oddEvery 2, hits 2, 4 and 6 get NoBar, NoAuthor, UnreadableTime and so on through the
    // seven quirks, and hit 16 starts over at NoBar; all other hits are Regular.
    if (shape.oddEvery <= 0 || index % shape.oddEvery != 0) {
        return HitQuirk::Regular;
    }
    return kQuirksInTurn[static_cast<std::size_t>(index / shape.oddEvery - 1) %
                         kQuirksInTurn.size()];
}

RichHit richHit(const RichPageShape& shape, int index) {
    const HitQuirk quirk = hitQuirk(shape, index);
    const auto which = static_cast<std::size_t>(index);
    const std::int64_t tid = threadNumber(shape, index);
    RichHit hit;
    hit.title = title(index).text;
    hit.link = titleLink(quirk, tid, postNumber(shape, index)).text;
    hit.linkIsAbsolute = quirk == HitQuirk::AbsoluteLink;
    hit.bar = quirk == HitQuirk::NoBar ? "" : std::string(kBars[which % kBars.size()]);
    hit.author = quirk == HitQuirk::NoAuthor ? "" : kAuthors[which % kAuthors.size()].text;
    hit.time = date(quirk, index).text;
    hit.snippet = quirk == HitQuirk::NoSnippet ? "" : snippet(shape, index).text;
    const bool dataTid = linkAttributesOf(shape, index) != LinkAttributes::AsWindowCuts;
    // A thread number is expected unless the path lacks it and no data-tid is written, which
    // happens for NoThreadInPath on an AsWindowCuts link.
    hit.tid = quirk != HitQuirk::NoThreadInPath || dataTid ? std::optional(tid) : std::nullopt;
    hit.pid =
        quirk == HitQuirk::NoPostNumber ? std::nullopt : std::optional(postNumber(shape, index));
    return hit;
}

std::string buildRichResultPage(const RichPageShape& shape) {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"gbk\">\n"
                       "<title>百度贴吧_A1_搜索结果</title></head>\n<body>\n"
                       "<div class=\"s_nav\"><a href=\"/\">贴吧首页</a> &gt; 搜索结果";
    if (shape.hitCount > 0) { // the window shows this count
        page += "<span class=\"s_nav_right hasPage\">共有相关结果约" +
                std::to_string(shape.lastPage.value_or(shape.pageNumber) * 10) + "个</span>";
    }
    page += "</div>\n<div class=\"s_main\">\n";
    // A hit count of 0 or below gives the no-result block instead of hits, pager and count.
    if (shape.hitCount <= 0) {
        page += "<div class=\"search_noresult\">抱歉，没有找到与“<em>A1</em>”相关的结果。</div>\n";
    } else {
        page += "<div class=\"s_post_list\">\n";
        for (int index = 1; index <= shape.hitCount; ++index) {
            page += hitMarkup(shape, index);
        }
        page += "</div>\n" + pager(shape);
    }
    page += "</div>\n</body></html>\n";
    if (shape.upperCaseTags) {
        page = withCapitalTags(page);
    }
    if (shape.crlfLines) {
        page = withCrLf(page);
    }
    // Capitals and CR LF are applied to the UTF-8 text, and gbk() runs last so the whole page,
    // markup and Chinese text alike, comes out in GBK.
    return testing::gbk(page);
}

} // namespace tieba::fakeforum
