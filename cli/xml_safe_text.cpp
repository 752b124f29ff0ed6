/*
 * Prepares text for the XML inside xlsx and Atom files. xmlSafeText removes controls in the export
 * way and then drops every three-byte U+FFFE or U+FFFF. xmlEscaped turns five characters into
 * references, so "a<b" becomes "a&lt;b".
 */
#include "cli/xml_safe_text.h"

#include "cli/control_characters.h"

namespace tieba::cli {

std::string xmlSafeText(std::string_view utf8) {
    std::string text = withoutControlCharacters(utf8, ControlUse::Export);
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF; the text is well-formed UTF-8 by now.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < text.size() &&
            (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            // Together with the loop's own step, this skips all three bytes of the character.
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string xmlEscaped(std::string_view safeText) {
    std::string out;
    out.reserve(safeText.size());
    for (const char c : safeText) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace tieba::cli
