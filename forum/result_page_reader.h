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

// pageBytes: the page as the forum sent it, in the code page it declares (declaredPageEncoding:
// the Content-Type header's charset, then a <meta> one in its head, else GBK); bytes that code
// page cannot read become '?'. contentType: the answer's Content-Type header, if it had one.
// baseAddress: "http://host[:port]", put before each post's path. page: stored in each Post.
// A hit is a div with class s_post; a field it lacks stays empty (numbers nullopt). Its author
// is the text of the link in its author slot that carries "un=" ("/home/main?un=...",
// "/i/sys/jump?un=..."), its cid the reply number of a title link to a reply inside a floor.
ResultPageReading readResultPage(std::string_view pageBytes, std::string_view baseAddress, int page,
                                 std::optional<std::string_view> contentType = std::nullopt);

} // namespace tieba::forum
