#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// Times as points on the one time line, for comparing and sorting posts whatever zone a time was
// written in. Texts without a zone are the forum's, UTC+8.
namespace tieba::forum {

inline constexpr std::chrono::seconds forumUtcOffset{8 * 3600};

// "YYYY-MM-DD" as a calendar date; nullopt for anything else, an impossible date included.
std::optional<std::chrono::year_month_day> dateOfIsoDate(std::string_view text);

// A full ISO 8601 date and time: "YYYY-MM-DDTHH:MM", with ":SS" and a fraction of a second
// (dropped) or without, then "Z", "+HH:MM", "-HH:MM", "+HHMM", "+HH" or nothing (the forum's
// zone). A space may stand for the "T". nullopt for anything else, impossible dates and times
// included. Post::time is in this form.
std::optional<std::chrono::sys_seconds> timePointOfIsoTime(std::string_view text);

} // namespace tieba::forum
