#pragma once

#include "cli/message_language.h"
#include "cli/post_writer.h"

#include <cstdint>
#include <optional>
#include <ostream>

// The table for a person at a terminal: #, title, bar, author, time and address, one line a post.
// The address is the one field a reader must be able to copy whole, so it is never cut: the
// other columns give way to it, and where the terminal is too narrow for it, it goes on a line
// of its own below its post (from the line's start when even that line is too narrow, so that
// only the terminal's wrap breaks it).
namespace tieba::cli {

// Column widths in terminal cells.
struct TableColumns {
    int number = 0;
    int title = 0;
    int bar = 0;
    int author = 0;
    int time = 0;
    int address = 0;           // 0 when the address goes below
    bool addressBelow = false; // each post over two lines: the address on the second
};

inline constexpr int tableColumnGap = 2;

// The narrowest the title may get before an address too long for the row goes below instead.
inline constexpr int narrowestTitleCells = 10;

// For a terminal `terminalWidth` cells wide and addresses `addressCells` wide: the address column
// holds such an address whole and the title, bar and author share the rest. Where that would
// leave them less than their narrowest, the address goes below and they share the whole width,
// down to a narrowest table below which lines run longer.
TableColumns tableColumns(int terminalWidth, int addressCells);

// "2024-08-05T16:45:00+08:00" as "2024-08-05 16:45"; any other text as it stands.
std::string tableTime(std::string_view isoTime);

class TableWriter : public PostWriter {
public:
    // `terminalWidth`: the terminal's columns, 80 when unknown.
    TableWriter(std::ostream& out, int terminalWidth, MessageLanguage language);
    // The header comes with the first post, whose address sets the address column: a search
    // without posts writes nothing.
    void begin() override {}
    void write(const forum::Post& post) override;
    void end() override {}

private:
    struct Row {
        std::string number;
        std::string_view title;
        std::string_view bar;
        std::string_view author;
        std::string time;
        std::string address; // without control characters
    };
    void writeRow(const Row& row);

    std::ostream& out_;
    int terminalWidth_;
    std::optional<TableColumns> columns_; // set with the header
    MessageLanguage language_;
    std::int64_t rows_ = 0;
};

} // namespace tieba::cli
