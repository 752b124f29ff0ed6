#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// --since and --until: the times a post must lie between to be written.
namespace tieba::cli {

// Both ends included; an end left out is open.
struct PostTimeRange {
    std::optional<std::chrono::sys_seconds> since;
    std::optional<std::chrono::sys_seconds> until;

    bool operator==(const PostTimeRange&) const = default;
};

enum class RangeEnd { Since, Until };

// "YYYY-MM-DD" or a full ISO 8601 time ("2024-08-05T16:45", seconds, fraction and zone
// optional); a date or time without a zone is the forum's, UTC+8. A date as --since is its first
// second, as --until its last, so that --until includes the whole day. nullopt for anything
// else, an impossible date included: the caller reports it as a usage error.
std::optional<std::chrono::sys_seconds> rangeEndOfText(std::string_view text, RangeEnd end);

// Whether the time `time` (Post::time) lies in the range. A post without a time, or with one
// that cannot be read, lies in no range but the open one.
bool inTimeRange(const PostTimeRange& range, std::string_view time);

} // namespace tieba::cli
