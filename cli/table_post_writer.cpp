#include "cli/table_post_writer.h"

#include "cli/control_characters.h"
#include "cli/terminal_cells.h"

#include <algorithm>
#include <string>

namespace tieba::cli {
namespace {

constexpr int numberCells = 4;
constexpr int timeCells = 16; // "2024-08-05 16:45"
constexpr int fixedCells = numberCells + timeCells + 5 * tableColumnGap;
constexpr int narrowestShared = 8 + 4 + 4 + 8; // title, bar, author, address at their least

int share(int cells, int percent, int least, int most) {
    return std::clamp(cells * percent / 100, least, most);
}

std::string cell(std::string_view text, int cells) {
    return fittedToCells(withoutControlCharacters(text, ControlUse::Terminal), cells);
}

std::string gap() {
    return std::string(tableColumnGap, ' ');
}

} // namespace

TableColumns tableColumns(int terminalWidth) {
    const int shared = std::max(terminalWidth - fixedCells, narrowestShared);
    TableColumns columns;
    columns.number = numberCells;
    columns.time = timeCells;
    columns.address = share(shared, 30, 8, 72);
    columns.bar = share(shared, 12, 4, 16);
    columns.author = share(shared, 14, 4, 20);
    columns.title = shared - columns.address - columns.bar - columns.author;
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
    : out_(out), columns_(tableColumns(terminalWidth)), language_(language) {}

void TableWriter::begin() {
    const bool zh = language_ == MessageLanguage::Chinese;
    writeRow("#", zh ? "标题" : "title", zh ? "贴吧" : "bar", zh ? "作者" : "author",
             zh ? "时间" : "time", zh ? "地址" : "address");
}

void TableWriter::write(const forum::Post& post) {
    writeRow(std::to_string(++rows_), post.title, post.bar, post.author, tableTime(post.time),
             post.address);
}

void TableWriter::writeRow(std::string_view number, std::string_view title, std::string_view bar,
                           std::string_view author, std::string_view time,
                           std::string_view address) {
    const std::string numberText(number);
    const int pad = columns_.number - static_cast<int>(numberText.size());
    out_ << std::string(static_cast<std::size_t>(std::max(pad, 0)), ' ') << numberText << gap()
         << cell(title, columns_.title) << gap() << cell(bar, columns_.bar) << gap()
         << cell(author, columns_.author) << gap() << cell(time, columns_.time) << gap()
         << cutToCells(withoutControlCharacters(address, ControlUse::Terminal), columns_.address)
         << '\n';
}

} // namespace tieba::cli
