#include "cli/usage_error.h"

#include "cli/control_characters.h"

namespace tieba::cli {

UsageError commandLineError(MessageLanguage language, std::string_view detail) {
    UsageError error = usageError(detail);
    error.message += inLanguage(language, " (see --help)", "（参见 --help）");
    return error;
}

UsageError usageError(std::string_view detail) {
    UsageError error;
    error.message = std::string(programName).append(": ").append(detail);
    return error;
}

std::string quotedArgument(MessageLanguage language, std::string_view argument) {
    const std::string text = withoutControlCharacters(argument, ControlUse::Terminal);
    if (language == MessageLanguage::Chinese) {
        return "“" + text + "”";
    }
    return "\"" + text + "\"";
}

} // namespace tieba::cli
