#pragma once

#include "archive/archive_error.h"
#include "cli/message_language.h"

#include <string>

// The one-line messages about the archive and the output file.
namespace tieba::cli {

//   "tieba-search-cli: the archive posts.db is in use by another run; try again when it ends"
std::string archiveErrorMessage(MessageLanguage language, const std::string& path,
                                const archive::ArchiveError& error);

//   "tieba-search-cli: could not write the output file out.csv: No space left on device"
std::string outputFileMessage(MessageLanguage language, const std::string& path,
                              const std::string& reason);

} // namespace tieba::cli
