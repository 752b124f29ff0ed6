#include "platform/libxml_html_sax.h"

#include "platform/icu_codec.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace tieba::platform {
namespace {

std::string_view viewOf(const xmlChar* text) {
    return text == nullptr ? std::string_view{}
                           : std::string_view(reinterpret_cast<const char*>(text));
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether `text` is UTF-8 as ICU reads it (no overlong forms, surrogates or code points past
// U+10FFFF) and has no zero byte: the text libxml2 reads as it is.
bool isCleanUtf8(std::string_view text) {
    const auto* next = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = next + text.size();
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    while (next != end) {
        // Eight ASCII bytes at a time: most of a page is markup.
        if (end - next >= 8) {
            std::uint64_t word;
            std::memcpy(&word, next, sizeof word);
            const bool hasZero = ((word - kLowBits) & ~word & kHighBits) != 0;
            if ((word & kHighBits) == 0 && !hasZero) {
                next += 8;
                continue;
            }
        }
        const unsigned char lead = *next;
        if (lead < 0x80) {
            if (lead == 0) {
                return false;
            }
            ++next;
            continue;
        }
        // The second byte's range depends on the lead; the rest are plain continuations.
        std::ptrdiff_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - next < length || next[1] < low || next[1] > high) {
            return false;
        }
        for (std::ptrdiff_t i = 2; i < length; ++i) {
            if (!isContinuation(next[i])) {
                return false;
            }
        }
        next += length;
    }
    return true;
}

HtmlHandler& handlerOf(void* userData) {
    return *static_cast<HtmlHandler*>(userData);
}

void onStartElement(void* userData, const xmlChar* name, const xmlChar** attributes) {
    handlerOf(userData).startElement(viewOf(name), HtmlAttributes(attributes));
}

void onEndElement(void* userData, const xmlChar* name) {
    handlerOf(userData).endElement(viewOf(name));
}

void onText(void* userData, const xmlChar* text, int length) {
    handlerOf(userData).text(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
}

void ignoreCdata(void*, const xmlChar*, int) {}

struct ParserContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

} // namespace

std::string_view HtmlAttributes::value(std::string_view name) const {
    if (pairs_ == nullptr) {
        return {};
    }
    for (const unsigned char* const* pair = pairs_; pair[0] != nullptr; pair += 2) {
        if (viewOf(pair[0]) == name) {
            return viewOf(pair[1]);
        }
    }
    return {};
}

void parseHtml(std::string_view utf8Html, HtmlHandler& handler) {
    // Once, before any thread parses: libxml2 sets up its tables on first use, unguarded.
    static const bool initialized = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialized;
    std::string cleaned;
    if (!isCleanUtf8(utf8Html)) {
        cleaned = convertBytes(utf8Html, CodePage::Utf8, CodePage::Utf8);
        cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '\0'), cleaned.end());
        utf8Html = cleaned;
    }
    if (utf8Html.empty()) {
        return;
    }
    const std::unique_ptr<htmlParserCtxt, ParserContextFree> context(htmlCreateMemoryParserCtxt(
        utf8Html.data(), static_cast<int>(std::min<std::size_t>(utf8Html.size(), INT32_MAX))));
    if (!context) {
        return;
    }
    // RECOVER: a script ends only at its own end tag, so "</div>" in a script's string closes no
    // div. NONET: nothing is fetched.
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                          HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                          HTML_PARSE_IGNORE_ENC);
    // Every callback left null does nothing, messages too. Script and style come as CDATA, which
    // libxml2 would otherwise pass on as text.
    htmlSAXHandler& sax = *context->sax;
    sax = htmlSAXHandler{};
    sax.startElement = onStartElement;
    sax.endElement = onEndElement;
    sax.characters = onText;
    sax.cdataBlock = ignoreCdata;
    context->userData = &handler;
    xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(context.get());
}

} // namespace tieba::platform
