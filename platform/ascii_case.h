#pragma once

#include <algorithm>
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

} // namespace tieba::platform
