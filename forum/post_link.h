#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a hit's link says: the post's full address and the numbers in it. Links arrive with their
// entities already decoded by the HTML parser ("&amp;" is "&").
namespace tieba::forum {

// The link made absolute against the forum's "http://host[:port]":
//   ("http://h", "/p/1?pid=2&cid=0#2") => "http://h/p/1?pid=2&cid=0#2"
// An absolute link (http:// or https://) stays as it is, "//host/p/1" takes the forum's scheme,
// and an empty link gives the empty address.
std::string postAddress(std::string_view baseAddress, std::string_view link);

// The thread number of a link whose path is "/p/<digits>", or nullopt:
//   "/p/123?pid=4" => 123; "http://h/p/123" => 123; "/p/12x" => nullopt; "/f?kz=1" => nullopt
std::optional<std::int64_t> threadNumberOfLink(std::string_view link);

// The number held by the first `key` of the link's query (before any '#'), or nullopt when the
// key is absent or its value is not all digits:
//   ("/p/1?pid=22&cid=0#22", "pid") => 22; ("/p/1?xpid=3", "pid") => nullopt
std::optional<std::int64_t> queryNumberOfLink(std::string_view link, std::string_view key);

// The reply number of a link to a reply inside a floor, or nullopt when the link is to the floor
// itself, its "cid" being 0, empty or absent:
//   "/p/1?pid=2&cid=3#3" => 3; "/p/1?pid=2&cid=0#2", "/p/1?pid=2&cid=#2", "/p/1?pid=2" => nullopt
std::optional<std::int64_t> replyNumberOfLink(std::string_view link);

// Whether the link's query (before any '#') names `key`, with a value or without:
//   ("/i/sys/jump?un=x", "un") => true; ("/home/main?id=tb.1&fr=un", "un") => false
bool linkHasQueryKey(std::string_view link, std::string_view key);

// A run of ASCII digits that fits in 64 bits, or nullopt: "0042" => 42; "", "-1", "1e3" => nullopt
std::optional<std::int64_t> decimalNumber(std::string_view digits);

} // namespace tieba::forum
