/*
 * Checks two helpers. argumentCharset picks the charset of command-line arguments from LC_ALL,
 * LC_CTYPE, LANG and the installed locale's charset. argumentInUtf8 converts argument bytes from
 * that charset to UTF-8, returning no value when the bytes are invalid in it.
 */
#include "cli/argument_charset.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

TEST(ArgumentCharset, FromTheInstalledLocaleElseItsNameElseUtf8) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        const char* installed;
        const char* charset;
    };
    // An empty LC_ALL is passed over for LC_CTYPE. The text after the dot, up to any @, names the
    // charset. A name without a dot, the C locale or a missing LANG falls back to UTF-8.
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", "UTF-8", "UTF-8"},
        {nullptr, nullptr, "zh_CN.GBK", "GBK", "GBK"},
        {nullptr, nullptr, "zh_CN.GBK", nullptr, "GBK"}, // not installed: the name tells
        {"zh_CN.gb18030@x", nullptr, "en_US.UTF-8", nullptr, "gb18030"},
        {"", "zh_CN.GBK", "en_US.UTF-8", nullptr, "GBK"},
        {nullptr, nullptr, "zh_CN", nullptr, "UTF-8"},
        {nullptr, nullptr, nullptr, "ANSI_X3.4-1968", "UTF-8"}, // the C locale
        {nullptr, nullptr, "C", nullptr, "UTF-8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(argumentCharset(c.lcAll, c.lcCtype, c.lang, c.installed), c.charset)
            << (c.lang ? c.lang : "") << " " << (c.installed ? c.installed : "");
    }
}

TEST(ArgumentCharset, TextIsTurnedIntoUtf8AndBadBytesRefused) {
    struct Case {
        std::string bytes;
        const char* charset;
        std::optional<std::string> utf8;
    };
    // Charset names match regardless of case. UTF-8 input is checked too rather than passed
    // through. An unknown charset leaves the bytes unchanged, and the empty string converts to
    // empty.
    const Case cases[] = {
        {"\xB1\xE0\xB3\xCC", "GBK", "编程"},
        {"\xB1\xE0\xB3\xCC", "gbk", "编程"},
        {"\x95\x32\x82\x36", "GB18030", "\xF0\xA0\x80\x80"}, // four bytes: U+20000
        {"\xB1\xE0\xB3\xCC", "UTF-8", std::nullopt},         // GBK typed in a UTF-8 locale
        {"编程", "UTF-8", "编程"},
        {"a\x81\x7F", "GBK", std::nullopt}, // 0x7F is no trail byte
        {"\xB1", "GBK", std::nullopt},      // a lead byte cut off
        {"\xED\xA0\x80", "UTF-8", std::nullopt},
        {"", "GBK", ""},
        {"编程", "no-such-charset", "编程"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(argumentInUtf8(c.bytes, c.charset), c.utf8) << c.charset << " " << c.bytes;
    }
}

} // namespace
} // namespace tieba::cli
