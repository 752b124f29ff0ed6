#pragma once

#include "cli/post_time_range.h"
#include "forum/post.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// --author, --since and --until applied to the posts of a page before they are written.
namespace tieba::cli {

struct PostFilter {
    std::optional<std::string> author; // the author field exactly
    PostTimeRange range;
};

bool keepsPost(const PostFilter& filter, const forum::Post& post);

// The page's posts the filter keeps, in order.
std::vector<forum::Post> keptPosts(const PostFilter& filter, std::vector<forum::Post> page);

// In a newest-first search, a page whose posts are all older than --since means no later page
// holds a post in range: the run can stop. False for an empty page and for a page with a post
// whose time cannot be read, which tells nothing.
bool allOlderThan(const std::vector<forum::Post>& page, std::chrono::sys_seconds since);

} // namespace tieba::cli
