#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// GBK result pages in the forum's full markup, every field on every hit, for the tests of the
// command line's page reader. Each hit's expected fields come from here too, in UTF-8.
namespace tieba::fakeforum {

// How the title link writes its attributes.
enum class LinkAttributes {
    // <a class="bluelink" href="..." class="bluelink" target="_blank" >: the forum's common form,
    // the one the window's byte cuts find; no data-tid.
    AsWindowCuts,
    DataFirst,     // <a data-tid="..." data-fid="..." class="bluelink" href="..." target="_blank">
    DataAfterHref, // <a class="bluelink" href="..." data-tid="..." data-fid="..." target="_blank">
    Mixed,         // the three in turn, hit by hit
};

// What an odd hit lacks or does differently; hits that are not odd have Regular.
enum class HitQuirk {
    Regular,
    NoBar,          // no "贴吧：" link
    NoAuthor,       // no "作者：" link
    UnreadableTime, // "昨天 16:45" in the date
    NoSnippet,      // no content block
    NoPostNumber,   // link "/p/<tid>" without a query
    NoThreadInPath, // link "/p/t<tid>?pid=...": the thread number only in data-tid, if written
    AbsoluteLink,   // link "http://tieba.baidu.com/p/..."
};

struct RichPageShape {
    int hitCount = 10;                // 0: the forum's no-result block, no hits, no pager
    int pageNumber = 1;               // the "pn" this page answers
    std::optional<int> lastPage = 76; // "pn" of the pager's last-page link; nullopt: no such link
    LinkAttributes linkAttributes = LinkAttributes::AsWindowCuts;
    bool crlfLines = false;     // lines end in CR LF
    bool upperCaseTags = false; // tag and attribute names in capitals
    int oddEvery = 0;           // every n-th hit has the next quirk in turn; 0: all Regular
    int snippetFiller = 0;      // extra characters of text in each snippet, for page size
};

// One hit's fields as a reader should give them, in UTF-8.
struct RichHit {
    std::string title; // markup dropped, entities decoded, white space collapsed
    std::string link;  // the title link's href with entities decoded
    bool linkIsAbsolute = false;
    std::string bar;
    std::string author;
    std::string time;    // ISO 8601 with the forum's +08:00, empty when unreadable or absent
    std::string snippet; // markup dropped, entities decoded, white space collapsed
    std::optional<std::int64_t> tid;
    std::optional<std::int64_t> pid;

    // The post's address when the page came from `baseAddress`.
    std::string addressUnder(std::string_view baseAddress) const;
};

HitQuirk hitQuirk(const RichPageShape& shape, int index);

// Hit `index` (from 1) of the page.
RichHit richHit(const RichPageShape& shape, int index);

// The whole page, GBK.
std::string buildRichResultPage(const RichPageShape& shape);

} // namespace tieba::fakeforum
