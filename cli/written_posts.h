#pragma once

#include "forum/post.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tieba::cli {

// The posts a run has written, by thread, post and reply number (by address where a post has
// none of them), so that a page that only repeats them can be told apart: an answer that keeps
// saying "more" while it gives the same posts again would otherwise never end a run.
class WrittenPosts {
public:
    void add(const forum::Post& post) { keys_.insert(keyOf(post)); }

    // Posts there are, and every one of them was written before.
    bool holdsAll(const std::vector<forum::Post>& posts) const {
        for (const forum::Post& post : posts) {
            if (!keys_.contains(keyOf(post))) {
                return false;
            }
        }
        return !posts.empty();
    }

private:
    using Number = std::optional<std::int64_t>;
    using Key = std::tuple<Number, Number, Number, std::string>;

    static Key keyOf(const forum::Post& post) {
        const bool numbered = post.tid || post.pid || post.cid;
        return {post.tid, post.pid, post.cid, numbered ? std::string() : post.address};
    }

    std::set<Key> keys_;
};

} // namespace tieba::cli
