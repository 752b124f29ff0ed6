#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 read one code point at a time, for the text rules that must see characters, not bytes.
namespace tieba::cli {

inline constexpr char32_t replacementCharacter = U'\uFFFD';

// The code point at `pos`, moving `pos` past it. An ill-formed sequence reads as U+FFFD and moves
// past its longest well-formed beginning, at least one byte: as Python's "replace" decodes.
char32_t nextCodePoint(std::string_view utf8, std::size_t& pos);

void appendUtf8(std::string& out, char32_t c);

// The text with each ill-formed sequence replaced as nextCodePoint reads it.
std::string validUtf8(std::string_view text);

} // namespace tieba::cli
