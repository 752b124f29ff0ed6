#pragma once

#include "archive/post_archive.h"
#include "cli/command_line_options.h"
#include "cli/message_language.h"
#include "cli/output_format.h"
#include "cli/post_writer.h"
#include "forum/search_engine.h"

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

namespace tieba::cli {
class CheckedOutput;
}

// The search itself: page after page through the forum's search engine, every post written as it
// arrives, one line on stderr for what went wrong, and the exit code that sums it up.
namespace tieba::cli {

struct SearchRun {
    CommandLineOptions options;
    forum::SearchSettings settings; // addresses, proxy, cookies, time-out, retries
    MessageLanguage language = MessageLanguage::English;
    OutputFormat format = OutputFormat::Jsonl;
    int terminalWidth = 80;
    bool progressLine = false; // stderr is a terminal, more than one page, not --quiet
    archive::PostArchive* archive = nullptr; // --archive: where every post written is kept
    std::string writerFilePath;              // the file a writer writes itself (xlsx)
    std::chrono::sys_seconds startedAt{};    // the run's time: the feed's and the archive's
};

// The roads a --source asks, in order.
std::vector<forum::Road> roadsOf(SearchSource source);

// Runs the search and returns the exit code (cli/exit_codes.h). A failed write to `out` (or to
// the archive) stops it at once, before another page is asked for: one line on `err`,
// exit_code::OutputFailed.
int runSearch(const SearchRun& run, CheckedOutput& out, std::ostream& err);

// --source archive: every post of the archive the options ask for, without the network.
int runArchiveSearch(const SearchRun& run, CheckedOutput& out, std::ostream& err);

// The writer the run's format asks for.
std::unique_ptr<PostWriter> writerFor(const SearchRun& run, std::ostream& out);

} // namespace tieba::cli
