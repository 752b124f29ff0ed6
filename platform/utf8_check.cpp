/*
 * Scans the bytes once. It takes eight-byte words of pure ASCII in one step and otherwise decodes
 * one sequence at a time, checking each lead byte's length and second-byte range. The first bad or
 * zero byte ends the scan with false.
 */
#include "platform/utf8_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tieba::platform {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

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
            // Subtracting one from each byte sets its high bit through a borrow only when the byte
            // was zero: 0x00 gives 0xFF while 0x41 gives 0x40. A word that fails either test falls
            // through to the byte-at-a-time path.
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
            // E0 and F0 need a high second byte to rule out overlong forms. ED stops at 9F to
            // exclude surrogates, so ED A0 80 fails, and F4 stops at 8F to stay within U+10FFFF.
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

} // namespace tieba::platform
