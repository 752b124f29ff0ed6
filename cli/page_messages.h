#pragma once

#include "cli/message_language.h"
#include "forum/search_engine.h"

#include <string>

// The one-line messages a search prints on stderr about a page, in the user's language. Each
// names the page and the reason.
namespace tieba::cli {

// Why page `page` ended the search: the verification, the HTTP status or the client interface's
// error, the time-out or libcurl's words after the tries, or the unknown page.
//   "page 3: the forum refused the search (HTTP 403)"
std::string pageFailureMessage(MessageLanguage language, std::int64_t page,
                               const forum::RoadFailure& failure);

// The note when the search turns from a failed road to the one that answered; `orderLost` when
// that road cannot keep the order asked for.
std::string switchingRoadMessage(MessageLanguage language, std::int64_t page,
                                 const forum::RoadFailure& failed, forum::Road answeredBy,
                                 bool orderLost);

} // namespace tieba::cli
