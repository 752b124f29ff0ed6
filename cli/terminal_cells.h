#pragma once

#include <string>
#include <string_view>

// Widths as a terminal draws them, for text already without control characters.
namespace tieba::cli {

// East Asian Wide and Fullwidth characters take two cells, combining marks and format characters
// none, every other character one. Ambiguous ones (such as "…") count as one, as most terminals
// draw them outside CJK legacy setups.
int cellWidth(std::string_view utf8);

// The text unchanged when it fits in `cells`, else its longest beginning that fits with "…" after.
std::string cutToCells(std::string_view utf8, int cells);

// cutToCells, then spaces up to exactly `cells`, so that the next column starts in line.
std::string fittedToCells(std::string_view utf8, int cells);

} // namespace tieba::cli
