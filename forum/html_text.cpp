/*
 * Reduces HTML fragments to the text a reader sees. plainTextOfHtml sends markup through the SAX
 * parser into TextGatherer, which keeps only the text callbacks, and both of its paths end in
 * collapsedWhiteSpace.
 */
#include "forum/html_text.h"

#include "platform/libxml_html_sax.h"

namespace tieba::forum {
namespace {

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Every text of a fragment in document order, with nothing added between them.
class TextGatherer final : public platform::HtmlHandler {
public:
    void startElement(std::string_view, const platform::HtmlAttributes&) override {}
    void endElement(std::string_view) override {}
    void text(std::string_view utf8) override { text_.append(utf8); }

    const std::string& gathered() const { return text_; }

private:
    std::string text_;
};

} // namespace

std::string collapsedWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : text) {
        if (isHtmlSpace(c)) {
            // Space before the first kept character is dropped and trailing space is never
            // flushed, which trims both ends; "a \n b" keeps one space.
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace) {
            result.push_back(' ');
            pendingSpace = false;
        }
        result.push_back(c);
    }
    return result;
}

std::string plainTextOfHtml(std::string_view utf8Html) {
    // Without '<' or '&' there are no tags or entities to decode, so the parser is skipped.
    if (utf8Html.find_first_of("<&") == std::string_view::npos) {
        return collapsedWhiteSpace(utf8Html);
    }
    TextGatherer gatherer;
    platform::parseHtml(utf8Html, gatherer);
    return collapsedWhiteSpace(gatherer.gathered());
}

} // namespace tieba::forum
