#pragma once

#include "cli/command_line_options.h"
#include "cli/message_language.h"
#include "cli/output_format.h"
#include "forum/search_engine.h"

#include <iosfwd>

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
};

// The roads a --source asks, in order.
std::vector<forum::Road> roadsOf(SearchSource source);

// Runs the search and returns the exit code (cli/exit_codes.h). A failed write to `out` stops it
// at once, before another page is asked for: one line on `err`, exit_code::OutputFailed.
int runSearch(const SearchRun& run, CheckedOutput& out, std::ostream& err);

} // namespace tieba::cli
