#pragma once

#include <string>
#include <string_view>

// Text that XML 1.0 can hold, for the formats that are XML inside (xlsx, Atom).
namespace tieba::cli {

// The text as the CSV writer cleans it (escape sequences and controls gone, tab, CR and LF kept,
// ill-formed UTF-8 made U+FFFD), less U+FFFE and U+FFFF, which no XML document may hold.
std::string xmlSafeText(std::string_view utf8);

// & < > " and CR written as references, for element text and attribute values alike (a raw CR
// would be read back as LF).
std::string xmlEscaped(std::string_view safeText);

} // namespace tieba::cli
