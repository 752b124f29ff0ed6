/*
 * Checks the table layout. tableColumns splits a terminal width among number, title, bar, author,
 * time and a full-width address column, or moves the address to a line of its own when it cannot
 * sit beside the others. tableOf drives a TableWriter over posts built by post and returns its
 * text, which is compared whole for two widths and line by line for several. tableTime shortens
 * ISO-style times to date and minute.
 */
#include "cli/table_post_writer.h"
#include "cli/terminal_cells.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tieba::cli {
namespace {

// The width of everything except the address: five columns and the four gaps between them.
int sharedWidth(const TableColumns& c) {
    return c.number + c.title + c.bar + c.author + c.time + 4 * tableColumnGap;
}

// Runs for each address width and every terminal width from 20 to 300. With the address below, the
// other columns fill the width but never shrink past 46 cells, and this happens only while the
// width is short of 46 plus a gap plus the address. With the address beside them, the columns sum
// exactly to the width and the title keeps at least its narrowest size.
TEST(TablePostWriter, TheAddressColumnHoldsTheAddressAndTheOthersGiveWay) {
    for (const int address : {12, 40, 73}) {
        for (int width = 20; width <= 300; ++width) {
            const TableColumns columns = tableColumns(width, address);
            EXPECT_GE(columns.bar, 4) << width;
            EXPECT_GE(columns.author, 4) << width;
            if (columns.addressBelow) {
                EXPECT_EQ(columns.address, 0);
                EXPECT_EQ(sharedWidth(columns), std::max(width, 46)) << width;
                EXPECT_LT(width, 46 + tableColumnGap + address) << width;
            } else {
                EXPECT_EQ(columns.address, address);
                EXPECT_EQ(sharedWidth(columns) + tableColumnGap + columns.address, width);
                EXPECT_GE(columns.title, narrowestTitleCells) << width;
            }
        }
    }
}

// Builds a post with just the five fields the table shows; the rest keep their defaults.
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

std::string tableOf(int width, const std::vector<forum::Post>& posts,
                    MessageLanguage language = MessageLanguage::English) {
    std::ostringstream out;
    TableWriter table(out, width, language);
    table.begin();
    for (const forum::Post& p : posts) {
        table.write(p);
    }
    table.end();
    return out.str();
}

const std::string forumAddress =
    "http://tieba.baidu.com/p/9000100001?pid=150000100001&cid=0#150000100001";

// At 200 columns the address was cut to 51 cells while the title had room to spare.
TEST(TablePostWriter, TheAddressIsNeverCut) {
    const std::string longer = forumAddress + "0";
    // At 150 columns both addresses fit beside the other columns. The long title and bar are cut
    // with an ellipsis, the tab in 'a\tb' shows as a space, the missing time is left blank, and
    // the longer address still prints whole.
    const std::string table =
        tableOf(150, {post("搜索结果的标题有点长，要截断才能放下", "李毅", "作者甲",
                           "2024-08-05T16:45:00+08:00", forumAddress),
                      post("标题", "a much longer bar", "a\tb", "", longer)});
    // The second expectation, at 80 columns, puts the address on its own line under a second
    // header row and strips escape sequences and BEL from both title and address.
    EXPECT_EQ(
        table,
        "   #  title                               bar      author    time              address\n"
        "   1  搜索结果的标题有点长，要截断才能…   李毅     作者甲    2024-08-05 16:45  " +
            forumAddress +
            "\n"
            "   2  标题                               a much…  a b                         " +
            longer + "\n");
    // Too narrow for the address beside the others: each post over two lines.
    EXPECT_EQ(tableOf(80,
                      {post("\x1b[31m红色\x1b[0m标题\x07", "李毅", "作者甲",
                            "2024-08-05T16:45:00+08:00", forumAddress + "\x1b]0;x\x07")},
                      MessageLanguage::Chinese),
              "   #  标题                                  贴吧     作者       时间\n"
              "      地址\n"
              "   1  红色标题                              李毅     作者甲     2024-08-05 16:45\n"
              "      " +
                  forumAddress + "\n");
}

TEST(TablePostWriter, EveryLineFitsTheTerminalAndEveryAddressStaysWhole) {
    const std::vector<forum::Post> posts = {
        post(std::string(200, 'x'), std::string(50, 'y'), std::string(50, 'z'), "2024",
             "http://" + std::string(300, 'a')),
        post("宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符宽字符",
             "贴吧贴吧贴吧贴吧贴吧", "作者作者作者作者作者作者", "2024-08-05T16:45:00+08:00",
             "http://h/p/1"),
        post("a\xcc\x81\xcc\x81\xcc\x81 mixed 中 and ｱ", "\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
             "\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3\xef\xbc\xa4", "not a time at all, long",
             forumAddress),
    };
    // Every width here is at least 46, the smallest shared width the layout keeps. Lines that
    // start with an address are left out of the width check.
    for (const int width : {46, 60, 80, 101, 160, 400}) {
        const std::string table = tableOf(width, posts, MessageLanguage::Chinese);
        EXPECT_TRUE(table.starts_with("   #  标题")) << table;
        std::istringstream lines(table);
        for (std::string line; std::getline(lines, line);) {
            // An address on a line of its own runs as long as it is.
            if (!line.starts_with("      http://") && !line.starts_with("http://")) {
                EXPECT_LE(cellWidth(line), width) << line;
            }
        }
        // Each address must appear unbroken in the text, however narrow the terminal.
        for (const forum::Post& p : posts) {
            EXPECT_NE(table.find(p.address), std::string::npos) << width << ": " << p.address;
        }
    }
}

// Without posts, not even the header row is written.
TEST(TablePostWriter, NoPostsNoTable) {
    EXPECT_EQ(tableOf(80, {}), "");
}

// An ISO-style time keeps its date and hour:minute, with a space in place of the T. Anything else,
// the empty string included, is passed through unchanged.
TEST(TablePostWriter, TimesShowDateAndMinute) {
    EXPECT_EQ(tableTime("2024-08-05T16:45:00+08:00"), "2024-08-05 16:45");
    EXPECT_EQ(tableTime("2024-08-05T16:45"), "2024-08-05 16:45");
    EXPECT_EQ(tableTime("yesterday"), "yesterday");
    EXPECT_EQ(tableTime(""), "");
}

} // namespace
} // namespace tieba::cli
