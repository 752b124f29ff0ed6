/*
 * Turns a post into its exported field texts, in the order the header fixes; an absent tid, pid or
 * cid becomes empty text, and the page number is always filled in.
 */
#include "cli/post_fields.h"

namespace tieba::cli {
namespace {

std::string numberText(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : std::string();
}

} // namespace

std::array<std::string, postFieldCount> postFieldTexts(const forum::Post& post) {
    return {post.title,
            post.address,
            post.bar,
            post.author,
            post.time,
            post.snippet,
            numberText(post.tid),
            numberText(post.pid),
            numberText(post.cid),
            std::to_string(post.page)};
}

} // namespace tieba::cli
