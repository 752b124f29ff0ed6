/*
 * Turns --since and --until text into instants and tests a post's time against them.
 */
#include "cli/post_time_range.h"

#include "forum/forum_time_point.h"

namespace tieba::cli {

std::optional<std::chrono::sys_seconds> rangeEndOfText(std::string_view text, RangeEnd end) {
    using namespace std::chrono;
    if (const auto date = forum::dateOfIsoDate(text)) {
        // A bare date means midnight in the forum's zone, and subtracting the offset converts it
        // to UTC; for Until, one day minus one second moves it to 23:59:59 of that same date.
        const sys_seconds dayStart = sys_days{*date} - forum::forumUtcOffset;
        return end == RangeEnd::Since ? dayStart : dayStart + days{1} - seconds{1};
    }
    return forum::timePointOfIsoTime(text);
}

bool inTimeRange(const PostTimeRange& range, std::string_view time) {
    // With both ends open, every post is kept, including one whose time cannot be read.
    if (!range.since && !range.until) {
        return true;
    }
    const auto point = forum::timePointOfIsoTime(time);
    return point && (!range.since || *point >= *range.since) &&
           (!range.until || *point <= *range.until);
}

} // namespace tieba::cli
