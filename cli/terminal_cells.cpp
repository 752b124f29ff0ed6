/*
 * Measures UTF-8 text in terminal cells through ICU's character type and East Asian Width
 * properties, and cuts or pads text to a cell count; fittedToCells builds on cutToCells, which
 * builds on cellWidth.
 */
#include "cli/terminal_cells.h"

#include "cli/utf8_code_points.h"

#include <unicode/uchar.h>

#include <cstddef>

namespace tieba::cli {
namespace {

constexpr std::string_view ellipsis = "\xE2\x80\xA6"; // U+2026, one cell

int cellsOf(char32_t c) {
    const auto codePoint = static_cast<UChar32>(c);
    switch (u_charType(codePoint)) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_FORMAT_CHAR:
        return 0;
    default:
        break;
    }
    const int width = u_getIntPropertyValue(codePoint, UCHAR_EAST_ASIAN_WIDTH);
    return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

} // namespace

int cellWidth(std::string_view utf8) {
    int cells = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        cells += cellsOf(nextCodePoint(utf8, pos));
    }
    return cells;
}

std::string cutToCells(std::string_view utf8, int cells) {
    if (cellWidth(utf8) <= cells) {
        return std::string(utf8);
    }
    if (cells <= 0) {
        return {};
    }
    // The ellipsis's cell is kept free first: for 5 cells and a text of two-cell characters, room
    // is 4, so two characters are kept, then the ellipsis.
    const int room = cells - cellWidth(ellipsis);
    int used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // Decoding advances a copy, so pos stays after the last character that fitted.
        std::size_t next = pos;
        const int width = cellsOf(nextCodePoint(utf8, next));
        if (used + width > room) {
            break;
        }
        used += width;
        pos = next;
    }
    return std::string(utf8.substr(0, pos)).append(ellipsis);
}

std::string fittedToCells(std::string_view utf8, int cells) {
    std::string text = cutToCells(utf8, cells);
    const int width = cellWidth(text);
    // A cut text can end a cell short when a two-cell character did not fit (4 cells: room 3, one
    // such character, width 3), and is padded like any shorter text.
    if (width < cells) {
        text.append(static_cast<std::size_t>(cells - width), ' ');
    }
    return text;
}

} // namespace tieba::cli
