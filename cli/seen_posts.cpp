/*
 * Filters pages through a set of (tid, pid, cid) keys; each test also records its key, so repeats
 * drop.
 */
#include "cli/seen_posts.h"

namespace tieba::cli {

bool SeenPosts::firstSighting(const forum::Post& post) {
    return seen_.emplace(post.tid, post.pid, post.cid).second;
}

std::vector<forum::Post> SeenPosts::firstSightings(std::vector<forum::Post> page) {
    std::erase_if(page, [this](const forum::Post& post) { return !firstSighting(post); });
    return page;
}

} // namespace tieba::cli
