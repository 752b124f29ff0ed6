#pragma once

#include <string_view>

// A quick look at whether bytes are already what UTF-8 readers take as they are, so that the
// common case skips a conversion: pages and fields are well-formed almost always.
namespace tieba::platform {

// Well-formed UTF-8 as ICU reads it (no overlong forms, surrogates or code points past U+10FFFF)
// without a zero byte. Eight ASCII bytes are checked at a time.
bool isCleanUtf8(std::string_view text);

} // namespace tieba::platform
