#pragma once

#include "cli/message_language.h"
#include "cli/post_writer.h"

#include <cstdint>
#include <ostream>

// The table for a person at a terminal: #, title, bar, author, time and address, one line a post.
namespace tieba::cli {

// Column widths in terminal cells. They follow from the terminal's width alone, never from the
// posts, so the header and each row can be printed the moment they are known.
struct TableColumns {
    int number = 0;
    int title = 0;
    int bar = 0;
    int author = 0;
    int time = 0;
    int address = 0;
};

inline constexpr int tableColumnGap = 2;

// Fills `terminalWidth` exactly, down to a narrowest table below which lines run longer.
TableColumns tableColumns(int terminalWidth);

// "2024-08-05T16:45:00+08:00" as "2024-08-05 16:45"; any other text as it stands.
std::string tableTime(std::string_view isoTime);

class TableWriter : public PostWriter {
public:
    // `terminalWidth`: the terminal's columns, 80 when unknown.
    TableWriter(std::ostream& out, int terminalWidth, MessageLanguage language);
    void begin() override;
    void write(const forum::Post& post) override;
    void end() override {}

private:
    void writeRow(std::string_view number, std::string_view title, std::string_view bar,
                  std::string_view author, std::string_view time, std::string_view address);

    std::ostream& out_;
    TableColumns columns_;
    MessageLanguage language_;
    std::int64_t rows_ = 0;
};

} // namespace tieba::cli
