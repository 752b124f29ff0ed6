#pragma once

#include "forum/search_engine.h"

#include <chrono>
#include <optional>

// When a road is asked again, and when the search turns to the next road.
namespace tieba::forum {

// Waiting may help: no answer, a time-out, a server failure. Refusals, verification pages,
// unknown pages and the client's error codes do not pass by themselves.
bool worthRetrying(Reason reason);

// The same, and an interface's error code that says its search is busy for a moment (300003).
bool worthRetrying(Reason reason, std::optional<long long> errorCode);

// The pause before retry `retry` (from 1): 1 s, 2 s, 4 s ... at most 30 s.
std::chrono::milliseconds retryPause(int retry);

// Another road may answer what this one would not: a refusal, a verification page, a server
// failure, an interface's error code or an unknown page. No answer and a time-out say the
// network is in the way.
bool leavesRoomForAnotherRoad(Reason reason);

} // namespace tieba::forum
