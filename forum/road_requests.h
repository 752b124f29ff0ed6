#pragma once

#include "forum/search_engine.h"
#include "web/web_exchange.h"

// The request each road sends for a query: composed here and nowhere else.
namespace tieba::forum {

// The web road: the window's address and form body (its own GBK texts when the query carries
// them, else the UTF-8 texts in GBK), with sort and threads only as the query asks.
WebRequest webSearchRequest(const SearchQuery& query, const SearchSettings& settings);

// The client road: the signed form POST with the client's user agent.
WebRequest clientSearchRequest(const SearchQuery& query, const SearchSettings& settings);

// The mobile road: the app's GET with its web view's headers and the login cookies (only those,
// and only where loginMayTravelTo allows), no redirect followed and no cookie of the answer kept,
// through the proxy only over https.
WebRequest mobileSearchRequest(const SearchQuery& query, const SearchSettings& settings);

WebRequest roadRequest(Road road, const SearchQuery& query, const SearchSettings& settings);

} // namespace tieba::forum
