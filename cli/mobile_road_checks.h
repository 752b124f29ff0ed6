#pragma once

#include "cli/command_line_options.h"
#include "cli/message_language.h"
#include "cli/usage_error.h"

#include <optional>
#include <string>
#include <string_view>

// What the mobile road needs before any request: an address a login may travel to, a search the
// road has, and the login itself.
namespace tieba::cli {

// The mistake in the options, worded in `language`, or nullopt: a --mobile-address that is no
// address or that would carry the login unencrypted (http:// to any host but 127.0.0.1 or
// localhost), or --source mobile with a bar, sort and threads only the mobile search lacks.
std::optional<std::string> mobileRoadMistake(const CommandLineOptions& options,
                                             MessageLanguage language);

// --source mobile without a login (`loginGiven`: a BDUSS with a value among the cookies the mobile
// road gets): the error that names the cookies it needs and where the README explains how to get
// them. nullopt otherwise.
std::optional<UsageError> missingLoginError(const CommandLineOptions& options, bool loginGiven,
                                            MessageLanguage language);

} // namespace tieba::cli
