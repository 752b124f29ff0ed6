#include "forum/post_path.h"

namespace tieba::forum {

std::string postPath(std::optional<std::int64_t> tid, std::optional<std::int64_t> pid) {
    if (!tid) {
        return {};
    }
    std::string path = std::string("/p/").append(std::to_string(*tid));
    if (pid) {
        const std::string pidText = std::to_string(*pid);
        path.append("?pid=").append(pidText).append("&cid=0#").append(pidText);
    }
    return path;
}

} // namespace tieba::forum
