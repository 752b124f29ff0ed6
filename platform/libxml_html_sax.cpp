#include "platform/libxml_html_sax.h"

#include "platform/escape_sequences.h"
#include "platform/icu_codec.h"
#include "platform/utf8_check.h"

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

// What the callbacks share: the handler, and the parser to ask whether the input has ended.
struct Parse {
    HtmlHandler* handler = nullptr;
    htmlParserCtxt* context = nullptr;
    bool ended = false;
};

Parse& parseOf(void* userData) {
    return *static_cast<Parse*>(userData);
}

void onStartElement(void* userData, const xmlChar* name, const xmlChar** attributes) {
    parseOf(userData).handler->startElement(viewOf(name), HtmlAttributes(attributes));
}

void onEndElement(void* userData, const xmlChar* name) {
    Parse& parse = parseOf(userData);
    const xmlParserInput* input = parse.context->input;
    if (!parse.ended && input != nullptr && input->cur >= input->end) {
        parse.ended = true;
        parse.handler->inputEnded();
    }
    parse.handler->endElement(viewOf(name));
}

void onText(void* userData, const xmlChar* text, int length) {
    parseOf(userData).handler->text(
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
    // libxml2 drops ESC and reads the rest of its sequence as text.
    if (holdsEscapeIntroducer(utf8Html)) {
        cleaned = withoutEscapeSequences(utf8Html, StringSequenceEnd::BeforeMarkup);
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
    Parse parse{&handler, context.get()};
    context->userData = &parse;
    xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
    htmlParseDocument(context.get());
    if (!parse.ended) {
        handler.inputEnded();
    }
}

} // namespace tieba::platform
