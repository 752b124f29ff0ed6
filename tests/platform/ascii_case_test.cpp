// The case-blind search that skips: against a plain search of the folded texts, on cases where a
// skip table goes wrong (repeated letters, a match at either end, a start past the match).
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace tieba::platform {
namespace {

std::size_t plainFind(std::string_view text, std::string_view sought, std::size_t from) {
    return foldedAscii(text).find(foldedAscii(sought), from);
}

TEST(AsciiCase, FindIgnoringCaseAgreesWithAPlainSearchOfTheFoldedTexts) {
    struct Case {
        std::string text;
        std::string sought;
        std::size_t from;
    };
    const Case cases[] = {
        {"<HTML><Title>x</title>", "<title", 0},
        {"<HTML><Title>x</title>", "<title", 7},
        {"aaaaab", "aab", 0},
        {"abcabcabd", "abcabd", 0},
        {"xyz", "xyz", 0},
        {"xyz", "Z", 0},
        {"xy", "xyz", 0},
        {"", "a", 0},
        {"abc", "", 1},
        {"abc", "c", 4},
        {"\xB0\xD9<TiTlE", "<title", 0}, // GBK bytes never fold
        {"class=\"S_POST\" class=\"s_post\"", "class=\"s_post\"", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findIgnoringAsciiCase(c.text, c.sought, c.from),
                  plainFind(c.text, c.sought, c.from))
            << c.text << " / " << c.sought << " from " << c.from;
    }
}

} // namespace
} // namespace tieba::platform
