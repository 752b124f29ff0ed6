/*
 * Turns the body of one mobile search answer into a MobileSearchReply. readMobileSearchReply wraps
 * readReply, which parses the JSON without exceptions and sorts the answer into Posts, Refused or
 * Unrecognised by its "no" code and its data object. readReply then hands each object in post_list
 * to readPost. readPost fills one Post through the helpers above it and composes the post's
 * address from tid, pid and cid with postPath, and each Post carries the page number the caller
 * passed in.
 */
#include "forum/mobile_search_reply.h"

#include "forum/forum_time.h"
#include "forum/html_text.h"
#include "forum/json_fields.h"
#include "forum/post_path.h"

#include <limits>

namespace tieba::forum {
namespace {

using namespace json_fields;

std::optional<int> smallNumber(const json* value) {
    const std::optional<long long> number = wholeNumber(value);
    // Numbers outside int's range give nullopt rather than a wrapped value, so a current_page of
    // 3000000000 is left unset.
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::string barOf(const json& item) {
    std::string bar = textOf(item, "forum_name");
    if (bar.empty()) {
        if (const json* forum = member(item, "forum_info")) {
            bar = textOf(*forum, "forum_name");
        }
    }
    return bar;
}

// A deregistered user's names are null: the post stays, without an author.
std::string authorOf(const json& item) {
    const json* user = member(item, "user");
    if (user == nullptr) {
        return {};
    }
    std::string shown = textOf(*user, "show_nickname");
    return shown.empty() ? textOf(*user, "user_name") : shown;
}

Post readPost(const json& item, std::string_view forumBaseAddress, int page) {
    Post post;
    post.title = plainTextOfHtml(textOf(item, "title"));
    post.snippet = plainTextOfHtml(textOf(item, "content"));
    post.bar = barOf(item);
    post.author = authorOf(item);
    if (const std::optional<long long> time = wholeNumber(member(item, "time"))) {
        post.time = forumTimeOfUnixSeconds(*time);
    }
    post.tid = wholeNumber(member(item, "tid"));
    post.pid = wholeNumber(member(item, "pid"));
    // Comparing the optional with 0 is false only for a present 0, so a cid of 0 leaves post.cid
    // empty, meaning the floor itself. An absent cid assigns nullopt, which changes nothing.
    if (const std::optional<long long> cid = wholeNumber(member(item, "cid")); cid != 0) {
        post.cid = cid;
    }
    const std::string path = postPath(post.tid, post.pid, post.cid);
    // Without a tid the path is empty, and so is the address, rather than a bare base address.
    post.address = path.empty() ? std::string() : std::string(forumBaseAddress).append(path);
    post.page = page;
    return post;
}

MobileSearchReply readReply(std::string_view body, std::string_view forumBaseAddress, int page) {
    MobileSearchReply reply;
    // The final false makes parse return a discarded value on malformed JSON instead of throwing;
    // that is checked below together with the lookup of "no".
    const json answer = json::parse(body.begin(), body.end(), nullptr, false);
    const std::optional<long long> errorCode = wholeNumber(member(answer, "no"));
    if (answer.is_discarded() || !errorCode) {
        return reply;
    }
    if (*errorCode != 0) {
        reply.kind = MobileSearchReply::Kind::Refused;
        reply.errorCode = *errorCode;
        reply.errorMessage = textOf(answer, "error");
        return reply;
    }
    const json* data = member(answer, "data");
    if (data == nullptr || !data->is_object()) {
        return reply;
    }
    const json* posts = member(*data, "post_list");
    // A post_list of any type other than array or null leaves the reply Unrecognised; a null or
    // absent list counts as an empty page of posts.
    if (posts != nullptr && !posts->is_array() && !posts->is_null()) {
        return reply;
    }
    reply.kind = MobileSearchReply::Kind::Posts;
    if (posts != nullptr && posts->is_array()) {
        for (const json& item : *posts) {
            // One odd entry should not cost the page its other posts.
            if (item.is_object()) {
                reply.posts.push_back(readPost(item, forumBaseAddress, page));
            }
        }
    }
    reply.hasMore = flag(member(*data, "has_more"));
    reply.currentPage = smallNumber(member(*data, "current_page"));
    return reply;
}

} // namespace

MobileSearchReply readMobileSearchReply(std::string_view body, std::string_view forumBaseAddress,
                                        int page) {
    try {
        return readReply(body, forumBaseAddress, page);
    } catch (const json::exception&) {
        // Every access above checks its type first; this is the guard should one slip through.
        return {};
    }
}

} // namespace tieba::forum
