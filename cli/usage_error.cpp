/*
 * Builds stderr messages on one prefix: usageError puts the program name and colon before the
 * detail, commandLineError adds a pointer to --help after it, and quotedArgument prepares user
 * input to appear in them.
 */
#include "cli/usage_error.h"

#include "cli/address_checks.h"
#include "cli/control_characters.h"

namespace tieba::cli {

std::string messagePrefix(MessageLanguage language) {
    return std::string(programName) + inLanguage(language, ": ", "：");
}

UsageError commandLineError(MessageLanguage language, std::string_view detail) {
    UsageError error = usageError(language, detail);
    error.message += inLanguage(language, " (see --help)", "（参见 --help）");
    return error;
}

UsageError usageError(MessageLanguage language, std::string_view detail) {
    UsageError error;
    error.message = messagePrefix(language).append(detail);
    return error;
}

std::string quotedArgument(MessageLanguage language, std::string_view argument) {
    const std::string text =
        withoutControlCharacters(withoutPasswords(argument), ControlUse::Terminal);
    // Chinese messages quote with curly quotation marks, English ones with plain double quotes.
    if (language == MessageLanguage::Chinese) {
        return "“" + text + "”";
    }
    return "\"" + text + "\"";
}

} // namespace tieba::cli
