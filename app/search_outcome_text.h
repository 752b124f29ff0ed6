#pragma once

#include "forum/search_engine.h"
#include "text/gbk_text.h"

#include <optional>

// What the status bar's left part says about a search, so that a refusal, a verification page or
// a failed request never looks like a search without results, and rows from the client interface
// say where they come from. Every text is GBK and fits that part.
namespace tieba {

// Nothing when the web search answered or the window is closing; otherwise why nothing could be
// listed ("论坛拒绝了搜索请求（HTTP 403）。", "网页搜索被拒（HTTP 403）；客户端接口错误 110001"),
// or where the rows came from ("网页搜索要求验证，结果来自客户端接口").
std::optional<Text> searchNoteText(const forum::SearchOutcome& outcome);

// The lookup's summary of a client answer: "客户端接口：共 123 帖，13 页".
Text clientSummaryText(const forum::SearchOutcome& outcome);

} // namespace tieba
