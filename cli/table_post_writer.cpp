/*
 * Lays out the terminal table: the first post's address fixes the columns once through
 * tableColumns, and each row then cuts and pads its cells to them. A longer address takes its
 * excess from the title, and the address moves to a line of its own when the title would drop
 * below narrowestTitleCells or the layout already puts it there.
 */
#include "cli/table_post_writer.h"

#include "cli/control_characters.h"
#include "cli/terminal_cells.h"

#include <algorithm>
#include <string>

namespace tieba::cli {
namespace {

constexpr int numberCells = 4;
constexpr int timeCells = 16; // "2024-08-05 16:45"
constexpr int narrowestBar = 4;
constexpr int narrowestAuthor = 4;
// Title, bar and author at their narrowest: 10 + 4 + 4 = 18 cells.
constexpr int narrowestShared = narrowestTitleCells + narrowestBar + narrowestAuthor;
// Number, title, bar, author and time, with the gaps between them.
constexpr int fixedCells = numberCells + timeCells + 4 * tableColumnGap;

// Integer percent rounded down, then clamped: 50 cells at 15% gives 7.
int share(int cells, int percent, int least, int most) {
    return std::clamp(cells * percent / 100, least, most);
}

std::string cell(std::string_view text, int cells) {
    return fittedToCells(withoutControlCharacters(text, ControlUse::Terminal), cells);
}

std::string gap() {
    return std::string(tableColumnGap, ' ');
}

// Pads by bytes, which suits the ASCII row number it is used for; text longer than cells comes
// back whole.
std::string rightAligned(const std::string& text, int cells) {
    const int pad = cells - static_cast<int>(text.size());
    return std::string(static_cast<std::size_t>(std::max(pad, 0)), ' ') + text;
}

} // namespace

TableColumns tableColumns(int terminalWidth, int addressCells) {
    TableColumns columns;
    columns.number = numberCells;
    columns.time = timeCells;
    columns.address = std::max(addressCells, 1);
    // The address column brings one more gap; e.g. width 120, address 40: 120 - 28 - 2 - 40 = 50
    // cells to share.
    int shared = terminalWidth - fixedCells - tableColumnGap - columns.address;
    if (shared < narrowestShared) {
        columns.address = 0;
        columns.addressBelow = true;
        // Never under 18 cells, so on a very narrow terminal lines run past its width.
        shared = std::max(terminalWidth - fixedCells, narrowestShared);
    }
    columns.bar = share(shared, 15, narrowestBar, 16);
    columns.author = share(shared, 18, narrowestAuthor, 20);
    // From 50: bar 7, author 9, title the remaining 34.
    columns.title = shared - columns.bar - columns.author;
    return columns;
}

std::string tableTime(std::string_view isoTime) {
    const bool iso = isoTime.size() >= 16 && isoTime[4] == '-' && isoTime[7] == '-' &&
                     isoTime[10] == 'T' && isoTime[13] == ':';
    if (!iso) {
        return std::string(isoTime);
    }
    return std::string(isoTime.substr(0, 10)).append(" ").append(isoTime.substr(11, 5));
}

TableWriter::TableWriter(std::ostream& out, int terminalWidth, MessageLanguage language)
    : out_(out), terminalWidth_(terminalWidth), language_(language) {}

void TableWriter::write(const forum::Post& post) {
    Row row{std::to_string(++rows_),
            post.title,
            post.bar,
            post.author,
            tableTime(post.time),
            withoutControlCharacters(post.address, ControlUse::Terminal)};
    // Later posts' addresses do not change the columns; they overflow into the title or go below.
    if (!columns_) {
        columns_ = tableColumns(terminalWidth_, cellWidth(row.address));
        const bool zh = language_ == MessageLanguage::Chinese;
        writeRow({"#", zh ? "标题" : "title", zh ? "贴吧" : "bar", zh ? "作者" : "author",
                  zh ? "时间" : "time", zh ? "地址" : "address"});
    }
    writeRow(row);
}

// A longer address than the column's takes its room from the title; where the title would get
// too narrow, the address goes below.
void TableWriter::writeRow(const Row& row) {
    const TableColumns& columns = *columns_;
    const int addressCells = cellWidth(row.address);
    const int overflow = std::max(addressCells - columns.address, 0);
    // E.g. a title column of 34 and an address 30 cells too long leaves 4, under 10, so the
    // address goes below instead.
    const bool below = columns.addressBelow || columns.title - overflow < narrowestTitleCells;
    const int title = below ? columns.title : columns.title - overflow;
    out_ << rightAligned(row.number, columns.number) << gap() << cell(row.title, title) << gap()
         << cell(row.bar, columns.bar) << gap() << cell(row.author, columns.author) << gap();
    if (below) {
        // Trailing blanks would only wrap on a terminal exactly as wide as the line.
        std::string time = cell(row.time, columns.time);
        // When the cell is all blanks, npos + 1 is 0 and the whole cell is erased.
        time.erase(time.find_last_not_of(' ') + 1);
        // Indented under the title where that still fits; else from the line's start, so that
        // the terminal's wrap is the only break in it.
        const int indent = columns.number + tableColumnGap;
        out_ << time << '\n'
             << std::string(
                    indent + addressCells <= terminalWidth_ ? static_cast<std::size_t>(indent) : 0u,
                    ' ')
             << row.address << '\n';
        return;
    }
    out_ << cell(row.time, columns.time) << gap() << row.address << '\n';
}

} // namespace tieba::cli
