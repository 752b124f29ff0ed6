#include "forum/result_page_reader.h"

#include "forum/forum_time.h"
#include "forum/html_text.h"
#include "forum/post_link.h"
#include "platform/gumbo_document.h"
#include "platform/gumbo_element.h"
#include "platform/icu_codec.h"

#include <limits>

namespace tieba::forum {
namespace {

using platform::attributeOf;
using platform::hasClassToken;

// A hit being read: its Post and which fields its markup has given so far. Only the first of
// each field counts.
struct HitReading {
    Post post;
    bool hasTitle = false;
    bool hasSnippet = false;
    bool hasBar = false;
    bool hasAuthor = false;
    bool hasTime = false;
};

constexpr std::string_view kAuthorLinkPrefix = "/home/main?un=";

bool isTag(const GumboNode* node, GumboTag tag) {
    return platform::isElementNode(node) && node->v.element.tag == tag;
}

std::string textOf(const GumboNode* node) {
    std::string text;
    platform::appendTextOf(node, text);
    return collapsedWhiteSpace(text);
}

// Gumbo reads only UTF-8. Not gbkToUtf8: it stops at a zero byte, and a stray one must not hide
// the hits after it; the parser deals with it instead.
std::string utf8OfGbkPage(std::string_view gbkPage) {
    using platform::CodePage;
    return platform::convertBytes(gbkPage, CodePage::Gbk, CodePage::Utf8);
}

void readTitleLink(const GumboNode* link, std::string_view baseAddress, HitReading& hit) {
    hit.hasTitle = true;
    hit.post.title = textOf(link);
    const std::string_view href = attributeOf(link, "href");
    hit.post.address = postAddress(baseAddress, href);
    hit.post.tid = threadNumberOfLink(href);
    if (!hit.post.tid) {
        hit.post.tid = decimalNumber(attributeOf(link, "data-tid"));
    }
    hit.post.pid = queryNumberOfLink(href, "pid");
}

// Looks at one element inside a hit for the field it may hold.
void readHitElement(const GumboNode* node, std::string_view classList, std::string_view baseAddress,
                    HitReading& hit) {
    const GumboNode* parent = node->parent;
    switch (node->v.element.tag) {
    case GUMBO_TAG_A:
        if (!hit.hasTitle && hasClassToken(classList, "bluelink") &&
            isTag(parent, GUMBO_TAG_SPAN) &&
            hasClassToken(attributeOf(parent, "class"), "p_title")) {
            readTitleLink(node, baseAddress, hit);
        }
        return;
    case GUMBO_TAG_DIV:
        if (!hit.hasSnippet && hasClassToken(classList, "p_content")) {
            hit.hasSnippet = true;
            hit.post.snippet = textOf(node);
        }
        return;
    case GUMBO_TAG_FONT:
        if (hasClassToken(classList, "p_violet") && isTag(parent, GUMBO_TAG_A)) {
            if (!hit.hasBar && hasClassToken(attributeOf(parent, "class"), "p_forum")) {
                hit.hasBar = true;
                hit.post.bar = textOf(node);
            } else if (!hit.hasAuthor &&
                       attributeOf(parent, "href").starts_with(kAuthorLinkPrefix)) {
                hit.hasAuthor = true;
                hit.post.author = textOf(node);
            }
        } else if (!hit.hasTime && hasClassToken(classList, "p_date") &&
                   hasClassToken(classList, "p_green")) {
            hit.hasTime = true;
            hit.post.time = isoTimeOfForumTime(textOf(node));
        }
        return;
    default:
        return;
    }
}

std::optional<int> pageNumberOfLink(std::string_view href) {
    const std::optional<std::int64_t> number = queryNumberOfLink(href, "pn");
    if (!number || *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

} // namespace

ResultPageReading readResultPage(std::string_view gbkPage, std::string_view baseAddress, int page) {
    const platform::GumboDocument document{utf8OfGbkPage(gbkPage)};
    std::vector<HitReading> hits;
    std::optional<std::string_view> lastPageLink;

    // One walk over the elements in document order, without recursion so that deep markup cannot
    // exhaust the stack. Each is read for the innermost hit around it; 0 means outside every hit.
    struct Visit {
        const GumboNode* node;
        std::size_t hit;
    };
    std::vector<Visit> pending{{document.root(), 0}};
    while (!pending.empty()) {
        auto [node, hit] = pending.back();
        pending.pop_back();
        const GumboElement& element = node->v.element;
        // Only these tags carry a class that matters.
        const bool classed = element.tag == GUMBO_TAG_DIV || element.tag == GUMBO_TAG_A ||
                             element.tag == GUMBO_TAG_FONT;
        const std::string_view classList = classed ? attributeOf(node, "class") : "";
        if (element.tag == GUMBO_TAG_DIV && hasClassToken(classList, "s_post")) {
            hits.emplace_back().post.page = page;
            hit = hits.size();
        } else if (hit != 0 && classed) {
            readHitElement(node, classList, baseAddress, hits[hit - 1]);
        }
        if (!lastPageLink && element.tag == GUMBO_TAG_A && hasClassToken(classList, "last")) {
            lastPageLink = attributeOf(node, "href");
        }
        for (unsigned i = element.children.length; i-- > 0;) {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (platform::isElementNode(child)) {
                pending.push_back({child, hit});
            }
        }
    }

    ResultPageReading reading;
    reading.posts.reserve(hits.size());
    for (HitReading& hit : hits) {
        reading.posts.push_back(std::move(hit.post));
    }
    if (lastPageLink) {
        reading.lastPage = pageNumberOfLink(*lastPageLink);
    }
    return reading;
}

} // namespace tieba::forum
