#include "cli/table_post_writer.h"
#include "cli/terminal_cells.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tieba::cli {
namespace {

int tableWidth(const TableColumns& c) {
    return c.number + c.title + c.bar + c.author + c.time + c.address + 5 * tableColumnGap;
}

TEST(TablePostWriter, ColumnsFillTheTerminalDownToTheNarrowestTable) {
    for (int width = 54; width <= 300; ++width) {
        const TableColumns columns = tableColumns(width);
        EXPECT_EQ(tableWidth(columns), width);
        EXPECT_GE(columns.title, columns.address) << width;
        EXPECT_GE(columns.bar, 4) << width;
        EXPECT_GE(columns.author, 4) << width;
    }
    EXPECT_EQ(tableWidth(tableColumns(20)), 54);
    EXPECT_EQ(tableWidth(tableColumns(0)), 54);
}

forum::Post post(std::string title, std::string bar, std::string author, std::string time,
                 std::string address) {
    forum::Post p;
    p.title = std::move(title);
    p.bar = std::move(bar);
    p.author = std::move(author);
    p.time = std::move(time);
    p.address = std::move(address);
    return p;
}

TEST(TablePostWriter, ChineseTextIsMeasuredInCellsAndCutWithAnEllipsis) {
    std::ostringstream out;
    TableWriter table(out, 80, MessageLanguage::English);
    table.begin();
    table.write(post("搜索结果的标题有点长，要截断才能放下", "李毅", "作者甲",
                     "2024-08-05T16:45:00+08:00", "http://tieba.baidu.com/p/123?pid=456#456"));
    table.write(post("\x1b[31m红色\x1b[0m标题\x07", "a much longer bar", "a\tb", "",
                     "http://h/p/1\x1b]0;x\x07"));
    table.end();
    EXPECT_EQ(out.str(),
              "   #  title                   bar     author   time              address\n"
              "   1  搜索结果的标题有点长…   李毅    作者甲   2024-08-05 16:45  http://tieba.b…\n"
              "   2  红色标题                a muc…  a b                        http://h/p/1\n");
}

TEST(TablePostWriter, EveryLineFitsTheTerminalWhateverTheText) {
    const forum::Post posts[] = {
        post(std::string(200, 'x'), std::string(50, 'y'), std::string(50, 'z'), "2024",
             "http://" + std::string(300, 'a')),
        post("宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符",
             "贴吧贴吧贴吧贴吧贴吧", "作者作者作者作者作者作者", "2024-08-05T16:45:00+08:00",
             "http://h/p/1"),
        post("a\xcc\x81\xcc\x81\xcc\x81 mixed 中 and ｱ", "\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
             "\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3\xef\xbc\xa4", "not a time at all, long", "x"),
    };
    for (const int width : {54, 60, 80, 101, 160}) {
        std::ostringstream out;
        TableWriter table(out, width, MessageLanguage::Chinese);
        table.begin();
        for (const forum::Post& p : posts) {
            table.write(p);
        }
        std::istringstream lines(out.str());
        std::string line;
        int count = 0;
        while (std::getline(lines, line)) {
            EXPECT_LE(cellWidth(line), width) << line;
            ++count;
        }
        EXPECT_EQ(count, 4) << width;
        EXPECT_TRUE(out.str().starts_with("   #  标题")) << out.str();
    }
}

TEST(TablePostWriter, TimesShowDateAndMinute) {
    EXPECT_EQ(tableTime("2024-08-05T16:45:00+08:00"), "2024-08-05 16:45");
    EXPECT_EQ(tableTime("2024-08-05T16:45"), "2024-08-05 16:45");
    EXPECT_EQ(tableTime("yesterday"), "yesterday");
    EXPECT_EQ(tableTime(""), "");
}

} // namespace
} // namespace tieba::cli
