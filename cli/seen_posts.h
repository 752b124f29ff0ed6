#pragma once

#include "forum/post.h"

#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

// The posts a run has written, by (tid, pid, cid), so that a post is written once even when new
// posts push it onto the next page of a newest-first search while the run goes on.
namespace tieba::cli {

class SeenPosts {
public:
    // True the first time a post with this post's tid, pid and cid comes; an absent number is a
    // value of its own, as in the archive.
    bool firstSighting(const forum::Post& post);

    // The page's posts seen for the first time, in order; each is then seen. An empty result
    // for a page that had posts means the page only repeated what was written.
    std::vector<forum::Post> firstSightings(std::vector<forum::Post> page);

private:
    using Key = std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>,
                           std::optional<std::int64_t>>;
    std::set<Key> seen_;
};

} // namespace tieba::cli
