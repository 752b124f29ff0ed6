/*
 * Finds the code page a forum page is written in. declaredPageEncoding tries a UTF-8 byte order
 * mark, then the Content-Type header's charset through charsetOfContentType, then
 * metaDeclaredCodePage, and falls back to GBK. metaDeclaredCodePage searches only the head that
 * headOf cuts, skips comments, and reads each meta tag's attributes with readMetaAttributes before
 * codePageOfMeta turns them into a code page. Every label, from the header or from a tag, is
 * matched against kLabels by codePageOfLabel.
 */
#include "forum/page_encoding.h"

#include "platform/ascii_case.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tieba::forum {
namespace {

using platform::CodePage;
using platform::foldAscii;
using platform::sameAsciiLetters;

// The labels browsers read for each code page we can decode.
constexpr std::array<std::pair<std::string_view, CodePage>, 21> kLabels = {{
    {"chinese", CodePage::Gbk},
    {"csgb2312", CodePage::Gbk},
    {"csiso58gb231280", CodePage::Gbk},
    {"gb2312", CodePage::Gbk},
    {"gb_2312", CodePage::Gbk},
    {"gb_2312-80", CodePage::Gbk},
    {"gbk", CodePage::Gbk},
    {"iso-ir-58", CodePage::Gbk},
    {"x-gbk", CodePage::Gbk},
    {"gb18030", CodePage::Gb18030},
    {"big5", CodePage::Big5},
    {"big5-hkscs", CodePage::Big5},
    {"cn-big5", CodePage::Big5},
    {"csbig5", CodePage::Big5},
    {"x-x-big5", CodePage::Big5},
    {"unicode-1-1-utf-8", CodePage::Utf8},
    {"unicode11utf8", CodePage::Utf8},
    {"unicode20utf8", CodePage::Utf8},
    {"utf-8", CodePage::Utf8},
    {"utf8", CodePage::Utf8},
    {"x-unicode20utf8", CodePage::Utf8},
}};

// How far into a page its declaration is sought: a head is rarely longer.
constexpr std::size_t kHeadLimit = 64 * 1024;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    // Only these five ASCII blanks are trimmed; every other byte stays.
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view unquoted(std::string_view text) {
    // Only a matching pair is removed: a value opening with a single quote and closing with a
    // double quote is returned unchanged.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

using platform::findIgnoringAsciiCase;

// A tag name ends at white space, '/' or '>'.
bool endsTagName(std::string_view text, std::size_t at) {
    return at >= text.size() || isSpace(text[at]) || text[at] == '/' || text[at] == '>';
}

// The part of the page where a declaration counts: its head.
std::string_view headOf(std::string_view page) {
    page = page.substr(0, std::min(page.size(), kHeadLimit));
    // Only a "<body" followed by the end of a tag name counts, so "<bodyx" is passed over. The
    // search ignores case, and with no body tag the whole first 64 KiB is the head.
    for (std::size_t at = findIgnoringAsciiCase(page, "<body"); at != std::string_view::npos;
         at = findIgnoringAsciiCase(page, "<body", at + 1)) {
        if (endsTagName(page, at + 5)) {
            return page.substr(0, at);
        }
    }
    return page;
}

// The attributes of one tag that matter here, read from just past its name to its '>'.
struct MetaAttributes {
    std::optional<std::string_view> charset;
    std::optional<std::string_view> httpEquiv;
    std::optional<std::string_view> content;
};

// Reads the tag's attributes from `at` and leaves `at` past its '>'; nullopt for a tag the text
// ends inside.
std::optional<MetaAttributes> readMetaAttributes(std::string_view text, std::size_t& at) {
    MetaAttributes attributes;
    for (;;) {
        // Slashes between attributes are skipped like white space, as in a self-closing <meta ...
        // />.
        while (at < text.size() && (isSpace(text[at]) || text[at] == '/')) {
            ++at;
        }
        if (at >= text.size()) {
            return std::nullopt;
        }
        if (text[at] == '>') {
            ++at;
            return attributes;
        }
        const std::size_t nameStart = at;
        // A name runs to white space, '=', '>' or '/'; an attribute without '=' keeps an empty
        // value.
        while (at < text.size() && !isSpace(text[at]) && text[at] != '=' && text[at] != '>' &&
               text[at] != '/') {
            ++at;
        }
        const std::string_view name = text.substr(nameStart, at - nameStart);
        while (at < text.size() && isSpace(text[at])) {
            ++at;
        }
        std::string_view value;
        if (at < text.size() && text[at] == '=') {
            ++at;
            while (at < text.size() && isSpace(text[at])) {
                ++at;
            }
            if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
                // A quoted value runs to its matching quote, so a '>' inside it does not end the
                // tag; an unclosed quote gives nullopt.
                const std::size_t close = text.find(text[at], at + 1);
                if (close == std::string_view::npos) {
                    return std::nullopt;
                }
                value = text.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const std::size_t valueStart = at;
                // An unquoted value runs to white space or '>', so a '/' belongs to it:
                // charset=gbk/> reads the value as gbk/.
                while (at < text.size() && !isSpace(text[at]) && text[at] != '>') {
                    ++at;
                }
                value = text.substr(valueStart, at - valueStart);
            }
        }
        // The first of a repeated name counts, as in a browser.
        if (sameAsciiLetters(name, "charset") && !attributes.charset) {
            attributes.charset = value;
        } else if (sameAsciiLetters(name, "http-equiv") && !attributes.httpEquiv) {
            attributes.httpEquiv = value;
        } else if (sameAsciiLetters(name, "content") && !attributes.content) {
            attributes.content = value;
        }
    }
}

// The code page one meta tag declares, if it declares one we read.
std::optional<CodePage> codePageOfMeta(const MetaAttributes& meta) {
    // A charset attribute decides alone: when its label is unknown the result is nullopt, even if
    // the tag also has http-equiv and content.
    if (meta.charset) {
        return codePageOfLabel(*meta.charset);
    }
    if (meta.httpEquiv && meta.content &&
        sameAsciiLetters(trimmed(*meta.httpEquiv), "content-type")) {
        if (const std::optional<std::string_view> label = charsetOfContentType(*meta.content)) {
            return codePageOfLabel(*label);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<CodePage> codePageOfLabel(std::string_view label) {
    label = trimmed(unquoted(trimmed(label)));
    // A linear scan of the 21 labels, ignoring ASCII letter case through sameAsciiLetters.
    for (const auto& [name, codePage] : kLabels) {
        if (sameAsciiLetters(label, name)) {
            return codePage;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> charsetOfContentType(std::string_view contentType) {
    // Only parameters after a ';' are looked at, the first charset among them wins, and the result
    // is a view into contentType. Traced: "text/html; charset=\"UTF-8\"" finds ';' at 9, the
    // parameter charset="UTF-8" with '=' at 7, and returns UTF-8 without its quotes.
    std::size_t at = contentType.find(';');
    while (at != std::string_view::npos) {
        const std::size_t next = contentType.find(';', at + 1);
        const std::string_view parameter = trimmed(contentType.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            sameAsciiLetters(trimmed(parameter.substr(0, equals)), "charset")) {
            return unquoted(trimmed(parameter.substr(equals + 1)));
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<CodePage> metaDeclaredCodePage(std::string_view page) {
    const std::string_view head = headOf(page);
    std::size_t at = 0;
    while ((at = head.find('<', at)) != std::string_view::npos) {
        // A comment is skipped whole, so a meta tag inside it is never read; an unclosed comment
        // ends the search with nullopt.
        if (head.substr(at, 4) == "<!--") {
            const std::size_t end = head.find("-->", at + 4);
            if (end == std::string_view::npos) {
                break;
            }
            at = end + 3;
            continue;
        }
        if (sameAsciiLetters(head.substr(at, 5), "<meta") && endsTagName(head, at + 5)) {
            at += 5;
            const std::optional<MetaAttributes> attributes = readMetaAttributes(head, at);
            if (!attributes) {
                // A meta tag that the head ends inside, or that has an unclosed quote, ends the
                // search with nullopt.
                break;
            }
            if (const std::optional<CodePage> declared = codePageOfMeta(*attributes)) {
                return declared;
            }
            // A meta tag naming no code page read here is skipped, and the search resumes past its
            // '>', so a later tag may still decide.
            continue;
        }
        ++at;
    }
    return std::nullopt;
}

CodePage declaredPageEncoding(std::optional<std::string_view> contentType, std::string_view page) {
    // The byte order mark outranks even the header: a page starting EF BB BF with charset=gbk in
    // its Content-Type is read as UTF-8.
    if (page.starts_with(kUtf8ByteOrderMark)) {
        return CodePage::Utf8;
    }
    if (contentType) {
        if (const std::optional<std::string_view> label = charsetOfContentType(*contentType)) {
            if (const std::optional<CodePage> declared = codePageOfLabel(*label)) {
                return *declared;
            }
        }
    }
    // A header charset with an unread label, such as iso-8859-1, falls through to the meta tags
    // instead of deciding.
    return metaDeclaredCodePage(page).value_or(CodePage::Gbk);
}

} // namespace tieba::forum
