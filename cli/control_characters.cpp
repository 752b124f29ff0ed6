/*
 * Cleans forum text for output: bytes are made valid UTF-8, escape sequences are cut, then each
 * code point is kept, turned into a space or dropped according to `use`.
 */
#include "cli/control_characters.h"

#include "cli/utf8_code_points.h"
#include "platform/escape_sequences.h"

#include <cstddef>

namespace tieba::cli {
namespace {

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

std::string withoutControlCharacters(std::string_view utf8, ControlUse use) {
    // Ill-formed bytes become U+FFFD first, so that no sequence hides behind one.
    const std::string text = platform::withoutEscapeSequences(validUtf8(utf8));
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = nextCodePoint(text, pos);
        // Tested before isControl, which would otherwise drop tab, LF and CR as C0 controls;
        // Terminal turns them and U+2028/U+2029 into spaces.
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
            appendUtf8(out, use == ControlUse::Export ? c : U' ');
        } else if (isControl(c) || (use == ControlUse::Terminal && isBidiControl(c))) {
            continue;
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

} // namespace tieba::cli
