/*
 * Applies the author and time filters to a page's posts, and tells when a whole newest-first page
 * lies before --since.
 */
#include "cli/post_filter.h"

#include "forum/forum_time_point.h"

#include <algorithm>

namespace tieba::cli {

bool keepsPost(const PostFilter& filter, const forum::Post& post) {
    // The author must match exactly; when no author is set, the time range alone decides.
    return (!filter.author || post.author == *filter.author) &&
           inTimeRange(filter.range, post.time);
}

std::vector<forum::Post> keptPosts(const PostFilter& filter, std::vector<forum::Post> page) {
    std::erase_if(page, [&filter](const forum::Post& post) { return !keepsPost(filter, post); });
    return page;
}

bool allOlderThan(const std::vector<forum::Post>& page, std::chrono::sys_seconds since) {
    // An empty page, or any single post whose time cannot be parsed, makes the whole check false.
    return !page.empty() && std::all_of(page.begin(), page.end(), [since](const forum::Post& post) {
        const auto point = forum::timePointOfIsoTime(post.time);
        return point && *point < since;
    });
}

} // namespace tieba::cli
