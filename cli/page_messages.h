#pragma once

#include "cli/message_language.h"
#include "forum/search_engine.h"

#include <string>
#include <string_view>
#include <vector>

// The one-line messages a search prints on stderr about a page, in the user's language. Each
// names the page and the reason.
namespace tieba::cli {

// Why page `page` ended the search: the verification, the HTTP status or the client interface's
// error, the time-out or the connection's failure after the tries, or the unknown page. `host`
// (host and port, may be empty) is the one the failed connection concerns: the forum's, or the
// proxy's when `hostIsProxy`.
//   "page 3: the forum refused the search (HTTP 403)"
//   "第 1 页：尝试 3 次均无回应：127.0.0.1:9 拒绝了连接"
std::string pageFailureMessage(MessageLanguage language, std::int64_t page,
                               const forum::RoadFailure& failure, std::string_view host = {},
                               bool hostIsProxy = false);

// The page's answer stopped at the size limit: the posts after the cut are missing.
std::string pageCutMessage(MessageLanguage language, std::int64_t page);

// The page gave only posts the search had written already, so the search ends there.
std::string repeatedPageMessage(MessageLanguage language, std::int64_t page);

// Where the road that answered differs from what was asked.
enum class RoadDifference {
    None,
    OwnOrder,         // it has no oldest-first order
    ThreadStartsOnly, // it lists thread starts only (the mobile search in every bar)
};

// The note when the search turns from the roads that failed to the one that answered, which it
// names, and how that road differs:
//   "page 1: the web search asks for a security verification; searching through the client
//   interface instead"
std::string switchingRoadMessage(MessageLanguage language, std::int64_t page,
                                 const std::vector<forum::RoadFailure>& failed,
                                 forum::Road answeredBy, RoadDifference difference);

} // namespace tieba::cli
