#pragma once

#include "cli/message_language.h"

#include <string>

// The one-line messages on stderr about a search as a whole, in the user's language.
namespace tieba::cli {

// A search that found nothing, for a person at a terminal: "tieba-search-cli: no posts found".
std::string noPostsFoundMessage(MessageLanguage language);

// The run reached --max-pages with more pages to come, and stopped.
//   "tieba-search-cli: stopped after 1000 pages, the most --max-pages allows; ..."
std::string pageCapMessage(MessageLanguage language, int maxPages);

// A write to the output failed with `errorNumber`; the search stopped there.
//   "tieba-search-cli: could not write the output: no space left on the device"
std::string outputFailureMessage(MessageLanguage language, int errorNumber);

} // namespace tieba::cli
