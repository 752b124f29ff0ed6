#include "cli/terminal_cells.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

TEST(TerminalCells, WideCharactersTakeTwoCellsMarksNone) {
    struct Case {
        const char* text;
        int cells;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文", 4},
        {"，。", 4},                     // fullwidth punctuation
        {"\xef\xbc\xa1", 2},             // U+FF21 fullwidth A
        {"\xef\xbd\xb6", 1},             // U+FF76 halfwidth katakana
        {"e\xcc\x81", 1},                // e and a combining acute accent
        {"\xe2\x80\x8b", 0},             // zero width space
        {"\xf0\x9f\x98\x80", 2},         // an emoji
        {"\xe2\x80\xa6", 1},             // the ellipsis itself
        {"\xed\x95\x9c\xea\xb8\x80", 4}, // Hangul
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellWidth(c.text), c.cells) << c.text;
    }
}

TEST(TerminalCells, TooLongTextIsCutWithAnEllipsisWithinItsCells) {
    struct Case {
        const char* text;
        int cells;
        const char* cut;
        const char* fitted;
    };
    const Case cases[] = {
        {"abcdef", 6, "abcdef", "abcdef"},
        {"abcdef", 5, "abcd…", "abcd…"},
        {"abc", 5, "abc", "abc  "},
        {"中文标题", 8, "中文标题", "中文标题"},
        {"中文标题", 7, "中文标…", "中文标…"},
        {"中文标题", 6, "中文…", "中文… "}, // a wide character does not fit in half
        {"a中", 2, "a…", "a…"},
        {"中", 1, "…", "…"},
        {"o\xcc\x81o\xcc\x81o", 2, "o\xcc\x81…", "o\xcc\x81…"}, // marks stay on their letter
        {"abc", 0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutToCells(c.text, c.cells), c.cut) << c.text << " in " << c.cells;
        EXPECT_EQ(fittedToCells(c.text, c.cells), c.fitted) << c.text << " in " << c.cells;
    }
}

} // namespace
} // namespace tieba::cli
