#pragma once

#include "cli/message_language.h"
#include "forum/search_page_result.h"

#include <string>

// The one-line messages a search prints on stderr about a page, in the user's language. Each
// names the page and the reason.
namespace tieba::cli {

// Why page `page` ended the search: the verification, the HTTP status or the client interface's
// error, the time-out or libcurl's words after `tries` tries, or the unknown page.
//   "page 3: the forum refused the search (HTTP 403)"
std::string pageFailureMessage(MessageLanguage language, forum::SearchSourceKind source, int page,
                               const forum::SearchPageResult& result, int tries);

// The note when --source auto turns to the client interface.
std::string switchingToClientMessage(MessageLanguage language, int page,
                                     const forum::SearchPageResult& webResult);

} // namespace tieba::cli
