/*
 * Picks the message language from locale strings: the first of LC_ALL, LC_MESSAGES and LANG that
 * is neither null nor empty decides, and only a language part of exactly "zh" gives Chinese.
 */
#include "cli/message_language.h"

#include <cstdlib>

namespace tieba::cli {

MessageLanguage messageLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    std::string_view locale;
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    // "zh_CN.UTF-8@variant": the language is what comes before '_', '.' or '@'.
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    return language == "zh" ? MessageLanguage::Chinese : MessageLanguage::English;
}

MessageLanguage messageLanguageFromEnvironment() {
    return messageLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace tieba::cli
