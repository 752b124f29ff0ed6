#pragma once

#include "forum/search_page_class.h"
#include "text/gbk_text.h"

#include <optional>
#include <string_view>

// What the status bar's left part says about a search that found nothing to list, so that a
// refusal, a verification page or a failed request never looks like a search without results.
namespace tieba {

// The text for a class of answer, GBK: the time-out message, the failure text, the verification
// text, the refusal with its status ("论坛拒绝了搜索请求（HTTP 403）。"), the unrecognised-page
// text; nothing for results, no results and a cancelled request.
std::optional<Text> searchOutcomeText(forum::SearchPageClass pageClass, int status);

// Is this one of the texts above (a refusal with any status)?
bool isSearchOutcomeText(std::string_view text);

} // namespace tieba
