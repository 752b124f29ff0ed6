#pragma once

#include "forum/post.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the mobile search answers:
//   {"no":0,"error":"success","data":{"has_more":1,"current_page":1,"post_list":[...]}}
// Each post has tid, pid, cid, title, content, time (Unix seconds), forum_name (or
// forum_info.forum_name), user.show_nickname and user.user_name (both null for a deregistered
// user), post_num and type. Any number may come as a JSON number or as a numeric text.
namespace tieba::forum {

// The error the forum answers now and then when its search is busy; it passes.
inline constexpr long long kMobileSearchBusy = 300003;

struct MobileSearchReply {
    enum class Kind {
        Posts,        // "no" 0 and a data object; its post list may be empty or missing
        Refused,      // a non-zero "no"; errorCode and errorMessage ("error") say why
        Unrecognised, // anything else: not JSON, no "no", no data object. Without a valid login
                      // the forum answers a verification or a login page, which land here too
    };
    Kind kind = Kind::Unrecognised;
    long long errorCode = 0;
    std::string errorMessage;
    std::vector<Post> posts;
    std::optional<bool> hasMore;
    std::optional<int> currentPage;
};

// Reads one answer. Titles and snippets lose their markup; times are given in the forum's zone;
// the author is show_nickname, else user_name, else empty; a cid of 0 is the floor itself (no
// cid). Addresses are made on `forumBaseAddress` as the forum links its posts:
//   "http://tieba.baidu.com/p/<tid>?pid=<pid>&cid=0#<pid>", a reply "...&cid=<cid>#<cid>"
// and every post is marked as from `page`.
MobileSearchReply readMobileSearchReply(std::string_view body, std::string_view forumBaseAddress,
                                        int page);

} // namespace tieba::forum
