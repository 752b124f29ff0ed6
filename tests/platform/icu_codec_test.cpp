#include "platform/icu_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace tieba::platform {
namespace {

// Straight conversion must give what the way through UTF-16 gives, '?' for unreadable bytes
// included, also where the output outgrows its first guess and across the pivot's refills.
TEST(IcuCodec, ConvertBytesMatchesDecodeThenEncode) {
    std::string longMixed;
    for (int i = 0; i < 3000; ++i) {
        longMixed += "a\xD6\xD0\x81 \x80"; // a 中, a lead byte alone, the euro sign
    }
    const std::string cases[] = {
        "",
        "plain ASCII",
        "\xD6\xD0\xCE\xC4",        // 中文
        std::string("a\0b", 3),    // a zero byte is a character like any other
        "\x81 \xFF\xD6",           // lead bytes without trail bytes
        std::string(5000, '\x80'), // three UTF-8 bytes for each byte
        longMixed,
    };
    for (const std::string& gbk : cases) {
        EXPECT_EQ(convertBytes(gbk, CodePage::Gbk, CodePage::Utf8),
                  encodeUnits(decodeBytes(gbk, CodePage::Gbk), CodePage::Utf8))
            << gbk.substr(0, 20);
    }
    EXPECT_EQ(convertBytes("\xD6\xD0", CodePage::Gbk, CodePage::Utf8), "\xE4\xB8\xAD");
    EXPECT_EQ(convertBytes("\xB0\xEA", CodePage::Big5, CodePage::Gbk), "\x87\xF8"); // 國
}

} // namespace
} // namespace tieba::platform
