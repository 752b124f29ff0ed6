#pragma once

#include "cli/exit_codes.h"
#include "cli/message_language.h"

#include <string>
#include <string_view>

namespace tieba::cli {

inline constexpr std::string_view programName = "tieba-search-cli";

// A mistake in how the program was called: one line for stderr, then exit.
struct UsageError {
    std::string message;
    int exitCode = exit_code::Usage;
};

// What every message on stderr begins with: "tieba-search-cli: ", in Chinese with the full-width
// colon that Chinese messages use throughout.
std::string messagePrefix(MessageLanguage language);

// "tieba-search-cli: <detail> (see --help)", or in Chinese.
UsageError commandLineError(MessageLanguage language, std::string_view detail);

// "tieba-search-cli: <detail>", for mistakes --help does not explain, such as a missing file.
UsageError usageError(MessageLanguage language, std::string_view detail);

// A value the user typed, quoted for a message: a password in it masked ("user:***@"), its
// control characters dropped, so that an argument can neither leak a secret into a log nor play
// tricks on the terminal that shows the message.
std::string quotedArgument(MessageLanguage language, std::string_view argument);

} // namespace tieba::cli
