#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// ASCII letter case, the only case this program folds: header names, host names, schemes and the
// text rules' case-blind search. Bytes from 0x80 up (GBK, UTF-8) never change.
namespace tieba::platform {

// 'A' => 'a'; every other byte as it is.
constexpr unsigned char foldAscii(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

constexpr char foldAscii(char c) {
    return static_cast<char>(foldAscii(static_cast<unsigned char>(c)));
}

// "Host.EXAMPLE" => "host.example"
inline std::string foldedAscii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return foldAscii(c); });
    return result;
}

// sameAsciiLetters("Content-Type", "content-type") => true
constexpr bool sameAsciiLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldAscii(x) == foldAscii(y);
           });
}

// Where `sought` first stands in `text` from `from` on, in any ASCII letter case; npos if nowhere.
// Horspool's skip over folded bytes: a page that holds no mark is mostly stepped over, which
// matters for answers of up to 64 MiB read on the window's thread.
//   ("<HTML><Title>", "<title") => 6
inline std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view sought,
                                         std::size_t from = 0) {
    const std::size_t length = sought.size();
    if (from > text.size() || text.size() - from < length) {
        return std::string_view::npos;
    }
    if (length == 0) {
        return from;
    }
    std::array<std::size_t, 256> skip;
    skip.fill(length);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        skip[foldAscii(static_cast<unsigned char>(sought[i]))] = length - 1 - i;
    }
    // Plain loops over the bytes: this runs over whole pages, in unoptimised builds too.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* wanted = reinterpret_cast<const unsigned char*>(sought.data());
    const unsigned char wantedLast = foldAscii(wanted[length - 1]);
    for (std::size_t at = from; at + length <= text.size();) {
        const unsigned char last = foldAscii(bytes[at + length - 1]);
        if (last == wantedLast) {
            std::size_t i = 0;
            while (i + 1 < length && foldAscii(bytes[at + i]) == foldAscii(wanted[i])) {
                ++i;
            }
            if (i + 1 >= length) {
                return at;
            }
        }
        at += skip[last];
    }
    return std::string_view::npos;
}

} // namespace tieba::platform
