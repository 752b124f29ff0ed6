#pragma once

namespace tieba::cli {

// Where a search goes: the forum's web search, the client interface (one bar at a time), the
// mobile app's search with the user's login, or the web search with the client interface (for a
// single bar) and then the mobile search (with a login) as the fallbacks.
enum class SearchSource { Web, Client, Auto, Mobile, Archive };

} // namespace tieba::cli
