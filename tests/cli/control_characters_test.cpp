#include "cli/control_characters.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

// Letters after a hex escape are from g..z, so that they end the escape.
TEST(ControlCharacters, EscapeSequencesAndControlsNeverPassThrough) {
    struct Case {
        const char* text;
        const char* exported; // ControlUse::Export
        const char* terminal; // ControlUse::Terminal
    };
    const Case cases[] = {
        {"plain 中文", "plain 中文", "plain 中文"},
        {"\x1b[31mred\x1b[0m", "red", "red"},
        {"\x1b[1;38;5;196mbold", "bold", "bold"},
        {"x\x1b]0;new title\x07z", "xz", "xz"},     // OSC to BEL
        {"x\x1b]8;;http://x\x1b\\z", "xz", "xz"},   // OSC to ST
        {"x\x1bPq#0\x1b\\z", "xz", "xz"},           // DCS
        {"x\x1b]0;unterminated", "x", "x"},         // a string runs to the end
        {"x\x1bgz", "xz", "xz"},                    // ESC and one character
        {"x\x1b(Bz", "xz", "xz"},                   // ESC ( B: character set
        {"x\x1b", "x", "x"},                        // a lone ESC at the end
        {"x\xc2\x9b\x32Jz", "xz", "xz"},            // U+009B, the one-character CSI
        {"x\xc2\x9d\x30;t\xc2\x9cz", "xz", "xz"},   // U+009D OSC to U+009C ST
        {"x\xc2\x9fzz", "x", "x"},                  // U+009F APC: a string to the end
        {"x\x01\x07\x08\x0b\x0c\x7fz", "xz", "xz"}, // C0 and DEL
        {"x\xc2\x80\xc2\x85\xc2\x94z", "xz", "xz"}, // C1
        {"x\ty\r\nz", "x\ty\r\nz", "x y  z"},
        {"x\xe2\x80\xa8z", "x\xe2\x80\xa8z", "x z"},      // U+2028 line separator
        {"x\xe2\x80\xaezyx", "x\xe2\x80\xaezyx", "xzyx"}, // right-to-left override
        {"x\xffz\xe4\xb8", "x\xef\xbf\xbdz\xef\xbf\xbd", "x\xef\xbf\xbdz\xef\xbf\xbd"},
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd",
         "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a UTF-16 surrogate is not UTF-8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutControlCharacters(c.text, ControlUse::Export), c.exported) << c.text;
        EXPECT_EQ(withoutControlCharacters(c.text, ControlUse::Terminal), c.terminal) << c.text;
    }
    EXPECT_EQ(withoutControlCharacters(std::string("x\0z", 3), ControlUse::Export), "xz");
}

} // namespace
} // namespace tieba::cli
