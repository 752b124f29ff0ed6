#pragma once

#include "forum/post.h"

#include <optional>
#include <string_view>
#include <vector>

// Every field of every hit on one of the forum's result pages, read by an HTML parser so that
// attribute order, white space, line ends and tag case do not matter.
namespace tieba::forum {

struct ResultPageReading {
    std::vector<Post> posts;     // every hit, in page order
    std::optional<int> lastPage; // the "pn" of the pager's last-page link, if there is one
};

// gbkPage: the page as the forum sent it (GBK; bytes GBK cannot read become '?').
// baseAddress: "http://host[:port]", put before each post's path. page: stored in each Post.
// A hit is a div with class s_post; a field it lacks stays empty (numbers nullopt).
ResultPageReading readResultPage(std::string_view gbkPage, std::string_view baseAddress, int page);

} // namespace tieba::forum
