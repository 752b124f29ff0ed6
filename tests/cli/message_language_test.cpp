/*
 * Checks that messageLanguage takes LC_ALL, LC_MESSAGES and LANG in that order, skips any that is
 * null or empty, and lets the first remaining one decide. That value gives Chinese when its
 * language part is "zh", whether followed by nothing, '_', '.' or '@', and English otherwise,
 * including when all three are unset.
 */
#include "cli/message_language.h"

#include <gtest/gtest.h>

namespace tieba::cli {
namespace {

TEST(MessageLanguage, FirstSetVariableOfLcAllLcMessagesLangDecides) {
    constexpr auto en = MessageLanguage::English;
    constexpr auto zh = MessageLanguage::Chinese;
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        MessageLanguage expected;
    };
    // The 'zha_CN' and 'zu_ZA' cases show that a value merely starting with z or zh is not enough.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, en},
        {nullptr, nullptr, "zh_CN.UTF-8", zh},
        {nullptr, nullptr, "zh_TW.Big5", zh},
        {nullptr, nullptr, "zh", zh},
        {nullptr, nullptr, "zh.UTF-8", zh},
        {nullptr, nullptr, "zh@pinyin", zh},
        {nullptr, nullptr, "en_US.UTF-8", en},
        {nullptr, nullptr, "C", en},
        {nullptr, nullptr, "POSIX", en},
        {nullptr, nullptr, "zu_ZA", en},
        {nullptr, nullptr, "zha_CN", en}, // Zhuang, not Chinese
        {"C", nullptr, "zh_CN.UTF-8", en},
        {"zh_CN.UTF-8", "en_US", "en_US", zh},
        {"", "zh_HK", "en_US", zh}, // empty counts as unset
        {nullptr, "en_GB", "zh_CN", en},
        {"", "", "zh_SG", zh},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(messageLanguage(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

} // namespace
} // namespace tieba::cli
