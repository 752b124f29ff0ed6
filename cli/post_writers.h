#pragma once

#include "cli/message_language.h"
#include "cli/output_format.h"
#include "cli/post_writer.h"

#include <memory>
#include <ostream>

namespace tieba::cli {

// The writer for a format. `terminalWidth` and `language` only shape the table.
std::unique_ptr<PostWriter> makePostWriter(OutputFormat format, std::ostream& out,
                                           int terminalWidth, MessageLanguage language);

} // namespace tieba::cli
