#pragma once

#include <string>
#include <string_view>

// The language of the command line's messages, from the locale variables a shell sets.
namespace tieba::cli {

enum class MessageLanguage { English, Chinese };

// POSIX order: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides;
// Chinese when its language part is "zh" ("zh_CN.UTF-8", "zh_TW", "zh"), else English.
// Null pointers stand for unset variables.
MessageLanguage messageLanguage(const char* lcAll, const char* lcMessages, const char* lang);

// The same from this process's environment.
MessageLanguage messageLanguageFromEnvironment();

// One of two texts, so that each message keeps both wordings side by side.
inline std::string inLanguage(MessageLanguage language, std::string_view english,
                              std::string_view chinese) {
    return std::string(language == MessageLanguage::Chinese ? chinese : english);
}

} // namespace tieba::cli
