#pragma once

#include <string>

// The forum's times as the exported fields show them.
namespace tieba::forum {

// Seconds since 1970 as ISO 8601 in the forum's zone, China's UTC+8 the year round, whatever
// zone this machine is in: 1722847500 => "2024-08-05T16:45:00+08:00". Empty outside the years
// 1 to 9999, which the four-digit year cannot show.
std::string forumTimeOfUnixSeconds(long long seconds);

} // namespace tieba::forum
