#include "cli/control_characters.h"

#include "cli/utf8_code_points.h"

#include <cstddef>
#include <vector>

namespace tieba::cli {
namespace {

constexpr char32_t esc = 0x1B;
constexpr char32_t bel = 0x07;
constexpr char32_t c1Csi = 0x9B;
constexpr char32_t c1St = 0x9C;

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// OSC and the other string sequences run to BEL, ESC \ or the one-character ST.
bool startsString(char32_t c) {
    return c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_';
}

bool startsC1String(char32_t c) {
    return c == 0x9D || c == 0x90 || c == 0x98 || c == 0x9E || c == 0x9F;
}

bool isBidiControl(char32_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

using CodePoints = std::vector<char32_t>;

std::size_t skipCsiBody(const CodePoints& text, std::size_t i) {
    while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x3F) {
        ++i; // parameters and intermediates
    }
    if (i < text.size() && text[i] >= 0x40 && text[i] <= 0x7E) {
        ++i; // final byte
    }
    return i;
}

std::size_t skipStringBody(const CodePoints& text, std::size_t i) {
    while (i < text.size()) {
        if (text[i] == bel || text[i] == c1St) {
            return i + 1;
        }
        if (text[i] == esc && i + 1 < text.size() && text[i + 1] == '\\') {
            return i + 2;
        }
        ++i;
    }
    return i;
}

// `i` is just past ESC; returns the index past the whole sequence.
std::size_t skipEscapeSequence(const CodePoints& text, std::size_t i) {
    if (i >= text.size()) {
        return i;
    }
    if (text[i] == '[') {
        return skipCsiBody(text, i + 1);
    }
    if (startsString(text[i])) {
        return skipStringBody(text, i + 1);
    }
    while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F) {
        ++i; // intermediates, as in ESC ( B
    }
    if (i < text.size() && text[i] >= 0x30 && text[i] <= 0x7E) {
        ++i;
    }
    return i;
}

CodePoints decoded(std::string_view utf8) {
    CodePoints text;
    text.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        text.push_back(nextCodePoint(utf8, pos));
    }
    return text;
}

} // namespace

std::string withoutControlCharacters(std::string_view utf8, ControlUse use) {
    const CodePoints text = decoded(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text[i++];
        if (c == esc) {
            i = skipEscapeSequence(text, i);
        } else if (c == c1Csi) {
            i = skipCsiBody(text, i);
        } else if (startsC1String(c)) {
            i = skipStringBody(text, i);
        } else if (c == '\t' || c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029) {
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
