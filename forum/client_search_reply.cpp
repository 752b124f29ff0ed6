/*
 * Reads the JSON answer of the client search into a ClientSearchReply and never lets a JSON
 * exception escape. readReply parses without exceptions and needs a whole error_code. It then
 * sorts the answer into an error (Busy or Refused, with its message) or a page of posts. Each
 * object in post_list becomes a Post through readPost, and the page object becomes counters
 * through readPage.
 */
#include "forum/client_search_reply.h"

#include "forum/forum_time.h"
#include "forum/html_text.h"
#include "forum/json_fields.h"
#include "forum/post_path.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace tieba::forum {
namespace {

using nlohmann::json;

using json_fields::flag;
using json_fields::member;
using json_fields::textOf;
using json_fields::wholeNumber;

// Whole numbers outside int give nothing. For example, a total_page of 3000000000 reads as absent.
std::optional<int> smallNumber(const json* value) {
    const std::optional<long long> number = wholeNumber(value);
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

// The forum's own link: a reply inside a floor opens at the reply.
Post readPost(const json& item, std::string_view forumBaseAddress, int page) {
    Post post;
    post.title = plainTextOfHtml(textOf(item, "title"));
    post.snippet = plainTextOfHtml(textOf(item, "content"));
    post.bar = textOf(item, "fname");
    if (const json* author = member(item, "author")) {
        post.author = textOf(*author, "name_show");
    }
    if (const std::optional<long long> time = wholeNumber(member(item, "time"))) {
        post.time = forumTimeOfUnixSeconds(*time);
    }
    post.tid = wholeNumber(member(item, "tid"));
    post.pid = wholeNumber(member(item, "pid"));
    // A cid of 0 or less counts as absent, so the address leads to the floor rather than to a
    // reply.
    if (const std::optional<long long> cid = wholeNumber(member(item, "cid")); cid && *cid > 0) {
        post.cid = cid;
    }
    if (post.tid) { // without a thread number there is no address
        post.address = std::string(forumBaseAddress).append(postPath(post.tid, post.pid, post.cid));
    }
    post.page = page;
    return post;
}

ClientSearchPage readPage(const json* page) {
    if (page == nullptr) {
        // A missing page object leaves every counter and has_more empty.
        return {};
    }
    return {smallNumber(member(*page, "current_page")), smallNumber(member(*page, "total_page")),
            wholeNumber(member(*page, "total_count")), flag(member(*page, "has_more"))};
}

ClientSearchReply readReply(std::string_view body, std::string_view forumBaseAddress, int page) {
    ClientSearchReply reply;
    // With exceptions turned off, a body that is not JSON comes back as a discarded value and is
    // returned as a plain reply, as is one without a whole error_code.
    const json answer = json::parse(body.begin(), body.end(), nullptr, false);
    const std::optional<long long> errorCode = wholeNumber(member(answer, "error_code"));
    if (answer.is_discarded() || !errorCode) {
        return reply;
    }
    reply.errorCode = *errorCode;
    if (*errorCode != 0) {
        // Only codes that clientErrorMeaning calls Busy are marked Busy. A rejected signature and
        // every other nonzero code are marked Refused.
        reply.kind = clientErrorMeaning(*errorCode) == ClientErrorMeaning::Busy
                         ? ClientSearchReply::Kind::Busy
                         : ClientSearchReply::Kind::Refused;
        reply.errorMessage = textOf(answer, "error_msg");
        return reply;
    }
    // As the current clients read it: without a list (or with null) the page has no posts.
    const json* posts = member(answer, "post_list");
    // A post_list of any other type, such as an object or a string, leaves the reply with its
    // starting kind.
    if (posts != nullptr && !posts->is_array() && !posts->is_null()) {
        return reply;
    }
    reply.kind = ClientSearchReply::Kind::Posts;
    reply.page = readPage(member(answer, "page"));
    if (posts == nullptr || posts->is_null()) {
        return reply;
    }
    for (const json& item : *posts) {
        // One odd entry should not cost the page its other posts.
        if (item.is_object()) {
            // Each post carries the page number the caller asked for, not the page object's
            // current_page.
            reply.posts.push_back(readPost(item, forumBaseAddress, page));
        }
    }
    return reply;
}

} // namespace

ClientSearchReply readClientSearchReply(std::string_view body, std::string_view forumBaseAddress,
                                        int page) {
    try {
        return readReply(body, forumBaseAddress, page);
    } catch (const json::exception&) {
        // Every access above checks its type first; this is the guard should one slip through.
        return {};
    }
}

ClientErrorMeaning clientErrorMeaning(long long errorCode) {
    switch (errorCode) {
    case kClientSignRejected:
        return ClientErrorMeaning::SignRejected;
    case kClientSearchBusy:
        return ClientErrorMeaning::Busy;
    default:
        return ClientErrorMeaning::Other;
    }
}

} // namespace tieba::forum
