#pragma once

#include <string>
#include <string_view>

// The forum shows times in its own zone, China's UTC+8 the year round, without saying so;
// exports say it.
namespace tieba::forum {

// "2024-08-05 16:45" => "2024-08-05T16:45:00+08:00"; seconds are kept when shown
// ("2024-08-05 16:45:07" => "2024-08-05T16:45:07+08:00"). Anything else, an impossible date such
// as "2024-02-30 10:00" included, gives the empty text.
std::string isoTimeOfForumTime(std::string_view shown);

// Seconds since 1970 in the same form, whatever zone this machine is in:
// 1722847500 => "2024-08-05T16:45:00+08:00". Empty outside the years 1 to 9999, which the
// four-digit year cannot show.
std::string forumTimeOfUnixSeconds(long long seconds);

} // namespace tieba::forum
