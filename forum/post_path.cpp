/*
 * Writes a post's path from its thread, post and reply numbers in the form of the forum's own
 * links.
 */
#include "forum/post_path.h"

namespace tieba::forum {

std::string postPath(std::optional<std::int64_t> tid, std::optional<std::int64_t> pid,
                     std::optional<std::int64_t> cid) {
    if (!tid) {
        return {};
    }
    std::string path = std::string("/p/").append(std::to_string(*tid));
    if (pid) {
        const std::string pidText = std::to_string(*pid);
        const std::string cidText = cid ? std::to_string(*cid) : "0";
        path.append("?pid=").append(pidText).append("&cid=").append(cidText);
        // The fragment is the reply when there is one, else the post; the cid field falls back to
        // "0".
        path.append("#").append(cid ? cidText : pidText);
    }
    return path;
}

} // namespace tieba::forum
