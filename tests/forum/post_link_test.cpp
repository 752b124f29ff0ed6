/*
 * Tests the helpers that read numbers and keys out of a hit's link, and that turn a link into a
 * full address under the forum. Numbers come from the query alone, never the fragment, and only as
 * unsigned decimal digits that fit in 64 bits. The thread number comes only from a "/p/<digits>"
 * path at the root of the link's path.
 */
#include "forum/post_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace tieba::forum {
namespace {

// Shorthand for "no number" in the tables below.
constexpr std::optional<std::int64_t> kNone;

// The thread number needs the path to start with "/p/" after any scheme and host, and takes an
// optional trailing slash. The query number takes the first key matching whole. A bare key counts
// as empty, and leading zeros are allowed, so "007" reads 7.
TEST(PostLink, ThreadAndPostNumbers) {
    struct Case {
        const char* link;
        std::optional<std::int64_t> tid;
        std::optional<std::int64_t> pid;
    };
    const Case cases[] = {
        {"/p/123?pid=456&cid=0#456", 123, 456},
        {"/p/123?cid=0&pid=456", 123, 456},
        {"http://tieba.baidu.com/p/123?pid=456", 123, 456},
        {"HTTPS://h:8080/p/123/?pid=456", 123, 456},
        {"//h/p/123?pid=456", 123, 456},
        {"http://p/p/7?pid=8", 7, 8}, // a host named "p" is not the path
        {"/p/9000000001?pid=150000000001", 9000000001, 150000000001},
        {"/p/0042?pid=007", 42, 7},
        {"/p/123", 123, kNone},
        {"/p/123#pid=4", 123, kNone},                   // the fragment is no query
        {"/p/123?pid=&cid=0", 123, kNone},              // empty value
        {"/p/123?pid=4x", 123, kNone},                  // not digits
        {"/p/123?pid=-4", 123, kNone},                  // no sign
        {"/p/123?xpid=4&spid=5", 123, kNone},           // only the whole key
        {"/p/123?pid=4&pid=5", 123, 4},                 // the first one counts
        {"/p/123?pid&pid=5", 123, kNone},               // a bare key counts as empty
        {"/p/123?pid=9223372036854775808", 123, kNone}, // past 64 bits
        {"/p/123?pid=9223372036854775807", 123, 9223372036854775807},
        {"/p/12x?pid=4", kNone, 4},
        {"/p/?pid=4", kNone, 4},
        {"/p/t123?pid=4", kNone, 4},
        {"/f?kz=123&pid=4", kNone, 4},
        {"/x/p/123?pid=4", kNone, 4},
        {"http://h?pid=4", kNone, 4},
        {"", kNone, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(threadNumberOfLink(c.link), c.tid) << c.link;
        EXPECT_EQ(queryNumberOfLink(c.link, "pid"), c.pid) << c.link;
    }
}

// A hit's link names the reply inside a floor in "cid"; 0, empty or absent: the floor itself.
TEST(PostLink, ReplyNumber) {
    struct Case {
        const char* link;
        std::optional<std::int64_t> cid;
    };
    // replyNumberOfLink reads cid the way pid is read, but a zero cid, "00" included, means the
    // floor itself and gives none.
    const Case cases[] = {
        {"/p/6792193701?pid=133584103476&cid=133879231537#133879231537", 133879231537},
        {"http://tieba.baidu.com/p/1?cid=5&pid=2", 5},
        {"/p/1?pid=2&cid=0#2", kNone},
        {"/p/1?pid=2&cid=#2", kNone},
        {"/p/1?pid=2&cid", kNone},
        {"/p/1?pid=2#cid=3", kNone},
        {"/p/1?pid=2", kNone},
        {"/p/1?pid=2&xcid=3", kNone},
        {"/p/1?pid=2&cid=00", kNone},
        {"/p/1?pid=2&cid=-3", kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replyNumberOfLink(c.link), c.cid) << c.link;
    }
}

// Author links carry the user's name as "un", with or without a value.
TEST(PostLink, QueryKeys) {
    struct Case {
        const char* link;
        bool hasUn;
    };
    // linkHasQueryKey is true for "un" with or without a value, but not for a key that merely
    // contains it, nor for "un" in a fragment or the path.
    const Case cases[] = {
        {"/home/main?un=%C2%E4%D2%B6", true},
        {"/i/sys/jump?un=wmydx", true},
        {"http://tieba.baidu.com/home/main?ie=utf-8&un=x&fr=search", true},
        {"/home/main?un=", true},
        {"/home/main?un", true},
        {"/home/main?id=tb.1.7f3a&fr=un", false},
        {"/home/main?uname=x", false},
        {"/home/main#un=x", false},
        {"/un=x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkHasQueryKey(c.link, "un"), c.hasUn) << c.link;
    }
}

TEST(PostLink, AddressUnderTheForum) {
    struct Case {
        const char* base;
        const char* link;
        const char* address;
    };
    // A relative link is joined to the base with exactly one slash. An http or https link, in any
    // case, is kept as it is. A scheme-relative link takes the base's scheme. "httpx/…" is not a
    // scheme, so it is joined. An empty link gives an empty address.
    const Case cases[] = {
        {"http://h", "/p/1?pid=2&cid=0#2", "http://h/p/1?pid=2&cid=0#2"},
        {"http://127.0.0.1:8080", "/p/1", "http://127.0.0.1:8080/p/1"},
        {"http://h/", "/p/1", "http://h/p/1"},
        {"http://h", "p/1", "http://h/p/1"},
        {"http://h", "http://tieba.baidu.com/p/1", "http://tieba.baidu.com/p/1"},
        {"http://h", "HTTPS://tieba.baidu.com/p/1", "HTTPS://tieba.baidu.com/p/1"},
        {"https://h", "//tieba.baidu.com/p/1", "https://tieba.baidu.com/p/1"},
        {"http://h", "httpx/p/1", "http://h/httpx/p/1"},
        {"http://h", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(postAddress(c.base, c.link), c.address) << c.base << " " << c.link;
    }
}

} // namespace
} // namespace tieba::forum
