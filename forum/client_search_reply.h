#pragma once

#include "forum/post.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the client search answers: JSON with an error code, the page's posts and where the page
// stands among the others. Any number in it may come as a JSON number or as a numeric text.
namespace tieba::forum {

struct ClientSearchPage {
    std::optional<int> currentPage;
    std::optional<int> totalPage;
    std::optional<long long> totalCount;
    std::optional<bool> hasMore; // from a bool, a number or a numeric text; not 0 is true
};

struct ClientSearchReply {
    enum class Kind {
        Posts,        // error_code 0 and a post list, which may be empty
        Refused,      // a non-zero error_code; errorCode and errorMessage say why
        Unrecognised, // not the JSON we know, not JSON at all, or not an object
    };
    Kind kind = Kind::Unrecognised;
    long long errorCode = 0;
    std::string errorMessage;
    std::vector<Post> posts;
    ClientSearchPage page;
};

// Reads one answer. Titles and snippets lose their markup; times are given in the forum's zone;
// addresses are made on `forumBaseAddress` ("http://tieba.baidu.com/p/<tid>?pid=<pid>&cid=0#<pid>")
// and every post is marked as from `page`. A missing field gives an empty text or no number.
// No body makes it throw.
ClientSearchReply readClientSearchReply(std::string_view body, std::string_view forumBaseAddress,
                                        int page);

} // namespace tieba::forum
