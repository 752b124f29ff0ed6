#pragma once

#include "forum/search_engine.h"
#include "web/web_exchange.h"

#include <optional>
#include <vector>

// What one road's exchange came to, classified once: a result page with its posts and facts, or
// the reason there is none.
namespace tieba::forum {

struct RoadAnswer {
    std::optional<Reason> failure; // nullopt: a result page, whose posts may be empty
    int status = 0;
    std::optional<long long> errorCode;
    std::string detail;
    platform::TransferFailure transferFailure = platform::TransferFailure::None;
    bool cut = false; // the answer stopped at the size limit
    std::vector<Post> posts;
    PageFacts facts;
};

// A web answer: classified first (verification wins over every status), then read by the HTML
// reader; a CR LF page lists its posts here, though the window's own cuts find none.
RoadAnswer readWebAnswer(const WebExchange& exchange, const SearchSettings& settings,
                         std::int64_t page);

// A client answer: a verification or an HTTP error first, then its JSON.
RoadAnswer readClientAnswer(const WebExchange& exchange, const SearchSettings& settings,
                            std::int64_t page);

// A mobile answer: an HTTP error first, then its JSON. A verification or a login page cannot be
// told from any other page there, so whatever is not the JSON we know is unrecognised.
RoadAnswer readMobileAnswer(const WebExchange& exchange, const SearchSettings& settings,
                            std::int64_t page);

RoadAnswer readRoadAnswer(Road road, const WebExchange& exchange, const SearchSettings& settings,
                          std::int64_t page);

} // namespace tieba::forum
