#pragma once

#include <string_view>

// libxml2's HTML parser in SAX mode: no tree, the elements and text reach a handler in document
// order. A page reader keeps only what it needs; building the tree took most of a parse.
namespace tieba::platform {

// The attributes of one start tag, names in lower case. libxml2 keeps the first of repeated
// names, as browsers do.
class HtmlAttributes {
public:
    // libxml2's own list: name, value, name, value, ..., null; or null for none.
    explicit HtmlAttributes(const unsigned char* const* pairs) : pairs_(pairs) {}

    // The value of attribute `name` (lower case), entities decoded; empty when the tag lacks it
    // or gives it no value.
    std::string_view value(std::string_view name) const;

private:
    const unsigned char* const* pairs_;
};

class HtmlHandler {
public:
    // Tag names in lower case. Every start has its end, also where the markup leaves the end out
    // or libxml2 closes an element for one that cannot be inside it; <html> and <body> come even
    // when the markup has neither.
    virtual void startElement(std::string_view tag, const HtmlAttributes& attributes) = 0;
    virtual void endElement(std::string_view tag) = 0;
    // Text with entities decoded, in pieces of any size. Script and style content is not text.
    virtual void text(std::string_view utf8) = 0;
    // Once the parser has read to the end of the input, before the ends of the elements still
    // open there (which the markup never closed) and of an element whose end tag is the input's
    // last bytes. For readers of a page that may have been cut short.
    virtual void inputEnded() {}

protected:
    ~HtmlHandler() = default;
};

// Parses utf8Html to its end. Bytes that are not UTF-8 read as '?' and zero bytes are dropped:
// libxml2 would read on from a bad byte as Latin-1 and stop at a zero one. Terminal escape
// sequences go whole (platform/escape_sequences.h, ending before markup): libxml2 would drop
// their ESC and leave the rest as text. A <meta> charset is ignored: the text is UTF-8 whatever
// the page says it was.
void parseHtml(std::string_view utf8Html, HtmlHandler& handler);

} // namespace tieba::platform
