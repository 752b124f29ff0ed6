#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The path of a post on the forum's site, as the forum's own links write it.
namespace tieba::forum {

// (1, 2, nullopt) => "/p/1?pid=2&cid=0#2"; a reply inside the floor opens at itself:
// (1, 2, 3) => "/p/1?pid=2&cid=3#3". Without a post number "/p/1"; without a thread number "".
std::string postPath(std::optional<std::int64_t> tid, std::optional<std::int64_t> pid,
                     std::optional<std::int64_t> cid = std::nullopt);

} // namespace tieba::forum
