#include "forum/html_text.h"

#include "platform/gumbo_document.h"

namespace tieba::forum {
namespace {

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string collapsedWhiteSpace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : text) {
        if (isHtmlSpace(c)) {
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
    if (utf8Html.find_first_of("<&") == std::string_view::npos) {
        return collapsedWhiteSpace(utf8Html);
    }
    const platform::GumboDocument document{std::string(utf8Html)};
    std::string text;
    platform::appendTextOf(document.root(), text);
    return collapsedWhiteSpace(text);
}

} // namespace tieba::forum
