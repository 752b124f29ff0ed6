#include "forum/result_page_reader.h"

#include "forum/forum_time.h"
#include "forum/html_text.h"
#include "forum/page_encoding.h"
#include "forum/post_link.h"
#include "platform/icu_codec.h"
#include "platform/libxml_html_sax.h"

#include <limits>
#include <string>

namespace tieba::forum {
namespace {

using platform::HtmlAttributes;

// Every form the forum has linked an author with carries the user name as "un":
// "/home/main?un=", the older "/i/sys/jump?un=".
constexpr std::string_view kAuthorNameKey = "un";

bool isClassSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Whether a class attribute's white-space separated list holds `token` (case as written):
//   hasClassToken("p_green  p_date", "p_date") => true; hasClassToken("p_dates", "p_date") => false
bool hasClassToken(std::string_view classList, std::string_view token) {
    std::size_t at = 0;
    while ((at = classList.find(token, at)) != std::string_view::npos) {
        const std::size_t end = at + token.size();
        const bool startsToken = at == 0 || isClassSeparator(classList[at - 1]);
        const bool endsToken = end == classList.size() || isClassSeparator(classList[end]);
        if (startsToken && endsToken) {
            return true;
        }
        at = end;
    }
    return false;
}

// The parser reads only UTF-8. Not gbkToUtf8: it stops at a zero byte, and a stray one must not
// hide the hits after it; the parser drops it instead.
std::string utf8OfPage(std::string_view pageBytes, platform::CodePage codePage) {
    return platform::convertBytes(pageBytes, codePage, platform::CodePage::Utf8);
}

std::optional<int> pageNumberOfLink(std::string_view href) {
    const std::optional<std::int64_t> number = queryNumberOfLink(href, "pn");
    if (!number || *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

// A hit being read: its Post and which fields its markup has given so far. Only the first of
// each field counts, first by where its element starts.
struct HitReading {
    Post post;
    bool hasTitle = false;
    bool hasSnippet = false;
    bool hasBar = false;
    bool hasAuthor = false;
    bool hasTime = false;
};

enum class Field { Title, Snippet, Bar, Author, Time };

// Reads the page as the parser goes, in one pass and without a tree: a stack of the open
// elements tells each element its parent and the innermost hit around it, and the text of a
// field's element is gathered until the element ends.
class PageReader final : public platform::HtmlHandler {
public:
    PageReader(std::string_view baseAddress, int page) : baseAddress_(baseAddress), page_(page) {}

    void startElement(std::string_view tag, const HtmlAttributes& attributes) override {
        const Open parent = open_.empty() ? Open{} : open_.back();
        Open element{.hit = parent.hit};
        const bool isDiv = tag == "div";
        element.isLink = tag == "a";
        const bool isFont = tag == "font";
        const bool isSpan = tag == "span";
        // Only these tags carry a class that matters.
        const std::string_view classList = isDiv || element.isLink || isFont || isSpan
                                               ? attributes.value("class")
                                               : std::string_view{};
        if (isDiv && hasClassToken(classList, "s_post")) {
            hits_.emplace_back().post.page = page_;
            element.hit = hits_.size();
        } else if (element.hit != 0) {
            HitReading& hit = hits_[element.hit - 1];
            if (isDiv) {
                readDiv(classList, hit);
            } else if (element.isLink) {
                readLink(classList, attributes, parent, element, hit);
            } else if (isFont) {
                readFont(classList, parent, hit);
            } else if (isSpan) {
                element.isTitleSpan = hasClassToken(classList, "p_title");
            }
        }
        if (!lastPageLink_ && element.isLink && hasClassToken(classList, "last")) {
            lastPageLink_ = std::string(attributes.value("href"));
        }
        open_.push_back(element);
    }

    void endElement(std::string_view) override {
        if (open_.empty()) {
            return;
        }
        while (!captures_.empty() && captures_.back().depth == open_.size()) {
            finish(captures_.back());
            captures_.pop_back();
        }
        open_.pop_back();
    }

    void text(std::string_view utf8) override {
        for (Capture& capture : captures_) {
            capture.text.append(utf8);
        }
    }

    ResultPageReading reading() {
        // libxml2 ends every element it opens; this only guards against a parse cut short.
        while (!captures_.empty()) {
            finish(captures_.back());
            captures_.pop_back();
        }
        ResultPageReading reading;
        reading.posts.reserve(hits_.size());
        for (HitReading& hit : hits_) {
            reading.posts.push_back(std::move(hit.post));
        }
        if (lastPageLink_) {
            reading.lastPage = pageNumberOfLink(*lastPageLink_);
        }
        return reading;
    }

private:
    // One open element.
    struct Open {
        std::size_t hit = 0; // the innermost hit around or at it, from 1; 0: none
        // What a hit's children ask of their parent; only read inside a hit.
        bool isLink = false;
        bool isTitleSpan = false;  // span.p_title
        bool isBarLink = false;    // a.p_forum
        bool isAuthorLink = false; // a whose link names a user: "un=" in its query
    };

    // A field's element still open: its text so far, to the hit when the element ends.
    struct Capture {
        std::size_t depth; // open elements with it the last
        std::size_t hit;
        Field field;
        std::string text;
    };

    // Gathers the text of the element about to open, for the field of the innermost hit.
    void capture(Field field) {
        captures_.push_back({open_.size() + 1, open_.back().hit, field, {}});
    }

    void readDiv(std::string_view classList, HitReading& hit) {
        if (!hit.hasSnippet && hasClassToken(classList, "p_content")) {
            hit.hasSnippet = true;
            capture(Field::Snippet);
        }
    }

    void readLink(std::string_view classList, const HtmlAttributes& attributes, const Open& parent,
                  Open& element, HitReading& hit) {
        const std::string_view href = attributes.value("href");
        element.isBarLink = hasClassToken(classList, "p_forum");
        element.isAuthorLink = !element.isBarLink && linkHasQueryKey(href, kAuthorNameKey);
        if (!hit.hasTitle && parent.isTitleSpan && hasClassToken(classList, "bluelink")) {
            hit.hasTitle = true;
            hit.post.address = postAddress(baseAddress_, href);
            hit.post.tid = threadNumberOfLink(href);
            if (!hit.post.tid) {
                hit.post.tid = decimalNumber(attributes.value("data-tid"));
            }
            hit.post.pid = queryNumberOfLink(href, "pid");
            hit.post.cid = replyNumberOfLink(href);
            capture(Field::Title);
        }
    }

    // The bar and the author are a p_violet font in their links; the time a font of its own.
    void readFont(std::string_view classList, const Open& parent, HitReading& hit) {
        if (hasClassToken(classList, "p_violet") && parent.isLink) {
            if (!hit.hasBar && parent.isBarLink) {
                hit.hasBar = true;
                capture(Field::Bar);
            } else if (!hit.hasAuthor && parent.isAuthorLink) {
                hit.hasAuthor = true;
                capture(Field::Author);
            }
        } else if (!hit.hasTime && hasClassToken(classList, "p_date") &&
                   hasClassToken(classList, "p_green")) {
            hit.hasTime = true;
            capture(Field::Time);
        }
    }

    void finish(Capture& capture) {
        Post& post = hits_[capture.hit - 1].post;
        std::string text = collapsedWhiteSpace(capture.text);
        switch (capture.field) {
        case Field::Title:
            post.title = std::move(text);
            return;
        case Field::Snippet:
            post.snippet = std::move(text);
            return;
        case Field::Bar:
            post.bar = std::move(text);
            return;
        case Field::Author:
            post.author = std::move(text);
            return;
        case Field::Time:
            post.time = isoTimeOfForumTime(text);
            return;
        }
    }

    std::string_view baseAddress_;
    int page_;
    std::vector<HitReading> hits_;
    std::vector<Open> open_;
    std::vector<Capture> captures_; // nested, the innermost last
    std::optional<std::string> lastPageLink_;
};

} // namespace

ResultPageReading readResultPage(std::string_view pageBytes, std::string_view baseAddress, int page,
                                 std::optional<std::string_view> contentType) {
    PageReader reader(baseAddress, page);
    const platform::CodePage codePage = declaredPageEncoding(contentType, pageBytes);
    if (codePage == platform::CodePage::Utf8) {
        platform::parseHtml(pageBytes, reader); // it makes stray bytes '?' itself
    } else {
        platform::parseHtml(utf8OfPage(pageBytes, codePage), reader);
    }
    return reader.reading();
}

} // namespace tieba::forum
