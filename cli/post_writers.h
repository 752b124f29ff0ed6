#pragma once

#include "cli/atom_post_writer.h"
#include "cli/message_language.h"
#include "cli/output_format.h"
#include "cli/post_writer.h"

#include <memory>
#include <ostream>
#include <string>

namespace tieba::cli {

// What some writers need beside the stream.
struct WriterSettings {
    int terminalWidth = 80; // the table's
    MessageLanguage language = MessageLanguage::English;
    AtomFeedHeading feed; // the feed's title and time
    std::string filePath; // xlsx writes this file itself
};

// The writer for a format.
std::unique_ptr<PostWriter> makePostWriter(OutputFormat format, std::ostream& out,
                                           const WriterSettings& settings);

// The same for the table's width and language alone.
inline std::unique_ptr<PostWriter> makePostWriter(OutputFormat format, std::ostream& out,
                                                  int terminalWidth, MessageLanguage language) {
    return makePostWriter(format, out, WriterSettings{terminalWidth, language, {}, {}});
}

} // namespace tieba::cli
