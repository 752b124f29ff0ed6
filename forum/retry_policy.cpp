/*
 * Holds no state: askRoad calls worthRetrying and retryPause between tries of one road, and
 * searchPage calls leavesRoomForAnotherRoad after a road fails.
 */
#include "forum/retry_policy.h"

#include <algorithm>

namespace tieba::forum {

bool worthRetrying(Reason reason) {
    return reason == Reason::NoAnswer || reason == Reason::TimedOut ||
           reason == Reason::ServerFailure || reason == Reason::ClientBusy;
}

std::chrono::milliseconds retryPause(int retry) {
    // Retry 3 waits 4 s; from retry 7 the doublings stop at 5, giving 32 s, which the min cuts to
    // 30 s.
    const int doublings = std::clamp(retry - 1, 0, 5);
    return std::min(std::chrono::milliseconds(1000) * (1 << doublings),
                    std::chrono::milliseconds(30000));
}

bool leavesRoomForAnotherRoad(Reason reason) {
    switch (reason) {
    case Reason::Verification:
    case Reason::Refused:
    case Reason::ServerFailure:
    case Reason::Unrecognised:
    case Reason::ClientError:
        return true;
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::Cancelled:
    case Reason::ClientBusy:
        break;
    }
    return false;
}

} // namespace tieba::forum
