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

// Error codes of the interface that this program tells apart from other refusals.
// 110001, "未知错误" in its own words: the forum did not accept the request's sign.
inline constexpr long long kClientSignRejected = 110001;
// 300003: the search back end is busy, now and then, for the official app too; it passes.
inline constexpr long long kClientSearchBusy = 300003;

struct ClientSearchReply {
    enum class Kind {
        Posts,        // error_code 0; the post list may be empty or absent (no posts)
        Busy,         // error_code kClientSearchBusy: worth asking again after a pause
        Refused,      // any other non-zero error_code; errorCode and errorMessage say why
        Unrecognised, // not the JSON we know, not JSON at all, or not an object
    };
    Kind kind = Kind::Unrecognised;
    long long errorCode = 0;
    std::string errorMessage;
    std::vector<Post> posts;
    ClientSearchPage page;
};

// Reads one answer. Titles and snippets lose their markup; times are given in the forum's zone;
// addresses are made on `forumBaseAddress` as the forum links its posts,
// "http://tieba.baidu.com/p/<tid>?pid=<pid>&cid=0#<pid>", or for a reply inside a floor (a "cid"
// not 0) "...?pid=<pid>&cid=<cid>#<cid>"; every post is marked as from `page`. A missing field
// gives an empty text or no number. No body makes it throw.
ClientSearchReply readClientSearchReply(std::string_view body, std::string_view forumBaseAddress,
                                        int page);

// What an error code of the interface means, where this program knows more than its message.
enum class ClientErrorMeaning {
    Other,
    SignRejected, // kClientSignRejected: the forum did not accept the request's sign
    Busy,         // kClientSearchBusy: the search back end is busy; a later try may pass
};

//   110001 => SignRejected; 300003 => Busy; 340006 => Other
ClientErrorMeaning clientErrorMeaning(long long errorCode);

} // namespace tieba::forum
