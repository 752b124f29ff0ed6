#pragma once

#include "forum/search_engine.h"

#include <chrono>

// When a road is asked again, and when the search turns to the next road.
namespace tieba::forum {

// Waiting may help: no answer, a time-out, a server failure, a busy interface. Refusals,
// verification pages, unknown pages and the interfaces' other error codes do not pass by
// themselves.
bool worthRetrying(Reason reason);

// The pause before retry `retry` (from 1): 1 s, 2 s, 4 s ... at most 30 s.
std::chrono::milliseconds retryPause(int retry);

// Another road may answer what this one would not: a refusal, a verification page, a server
// failure, an interface's error code or an unknown page. No answer, a time-out and a busy
// interface say the network or the forum's search is in the way.
bool leavesRoomForAnotherRoad(Reason reason);

} // namespace tieba::forum
