#pragma once

namespace tieba::cli {

// Where a search goes: the forum's web search, the client interface (one bar at a time), or the
// web search with the client interface as the fallback for a single bar.
enum class SearchSource { Web, Client, Auto };

} // namespace tieba::cli
