/*
 * Decodes UTF-8 one code point at a time, turns code points back into UTF-8, and combines the two
 * to repair a string. Decoding checks each lead byte against the standard ranges. validUtf8 first
 * asks platform::isCleanUtf8. When that check refuses, it rebuilds the text by reading with
 * nextCodePoint and writing each result with appendUtf8, so every ill-formed stretch becomes
 * U+FFFD and well-formed characters come out byte for byte the same.
 */
#include "cli/utf8_code_points.h"

#include "platform/utf8_check.h"

namespace tieba::cli {
namespace {

unsigned char byteAt(std::string_view text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

} // namespace

// For example, C3 A9 has lead 0xC3 with one continuation byte: (0x03 << 6) | 0x29 gives U+00E9,
// and pos moves two bytes on. E0 80 fails because 0x80 is below the 0xA0 required after E0.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos) {
    const unsigned char lead = byteAt(utf8, pos++);
    if (lead < 0x80) {
        return lead;
    }
    // Lead byte decides the length and the range of the second byte: this range check is
    // what keeps out overlong forms, surrogates and values past U+10FFFF.
    int continuation = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        value = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        value = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return replacementCharacter;
    }
    for (int i = 0; i < continuation; ++i) {
        if (pos >= utf8.size() || byteAt(utf8, pos) < low || byteAt(utf8, pos) > high) {
            // Failing here leaves pos on the offending byte, so that byte starts the next read and
            // only the bytes already taken are dropped.
            return replacementCharacter;
        }
        value = (value << 6) | (byteAt(utf8, pos++) & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    return value;
}

// Picks the length by range. For example, U+20AC becomes E2 82 AC. c is taken to be at most
// U+10FFFF, as nextCodePoint returns.
void appendUtf8(std::string& out, char32_t c) {
    auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | (c >> 6));
        put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | (c >> 18));
        put(0x80 | ((c >> 12) & 0x3F));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
}

// The result can be longer than the input, since one stray byte becomes the three bytes of U+FFFD.
std::string validUtf8(std::string_view text) {
    // Zero bytes are well-formed too; only a text without them takes the quick check.
    if (platform::isCleanUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    // nextCodePoint always moves pos by at least one byte, so the loop ends.
    for (std::size_t pos = 0; pos < text.size();) {
        appendUtf8(out, nextCodePoint(text, pos));
    }
    return out;
}

} // namespace tieba::cli
