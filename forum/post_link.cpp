/*
 * Reads a hit's link. postAddress makes the link absolute on the forum's base address.
 * threadNumberOfLink, queryNumberOfLink and replyNumberOfLink pull the post numbers out of its
 * path and query through pathOf, queryValueOf and decimalNumber. Percent escapes are not decoded;
 * the text is compared as it stands.
 */
#include "forum/post_link.h"

#include "platform/ascii_case.h"

#include <limits>

namespace tieba::forum {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return platform::sameAsciiLetters(text.substr(0, prefix.size()), prefix);
}

bool isAbsolute(std::string_view link) {
    return startsWithNoCase(link, "http://") || startsWithNoCase(link, "https://");
}

// The link's path: past the scheme and host when it has them, up to the query or fragment.
std::string_view pathOf(std::string_view link) {
    std::size_t start = 0;
    if (isAbsolute(link)) {
        start = link.find("://") + 3;
    } else if (link.starts_with("//")) {
        start = 2;
    }
    if (start != 0) { // the path begins at the host's end
        start = link.find_first_of("/?#", start);
        if (start == std::string_view::npos || link[start] != '/') {
            return {};
        }
    }
    const std::size_t end = link.find_first_of("?#", start);
    return link.substr(start, end == std::string_view::npos ? link.size() - start : end - start);
}

// The value of the first `key` in the link's query, before any '#'; empty for a bare "key":
//   ("/p/1?pid=22&cid=#22", "cid") => ""; ("/p/1?xpid=3", "pid") => nullopt
std::optional<std::string_view> queryValueOf(std::string_view link, std::string_view key) {
    const std::size_t question = link.find_first_of("?#");
    // A '#' before any '?' means the link has no query.
    if (question == std::string_view::npos || link[question] == '#') {
        return std::nullopt;
    }
    std::string_view query = link.substr(question + 1);
    query = query.substr(0, query.find('#'));
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // Keys are matched whole and with their case, so neither "xpid=3" nor "PID=3" gives pid.
        if (pair == key) {
            return std::string_view{};
        }
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=') {
            return pair.substr(key.size() + 1);
        }
        if (amp == std::string_view::npos) {
            break;
        }
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> decimalNumber(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // The check comes before multiplying, so the value never overflows. At the last digit of
        // "9223372036854775808", value is 922337203685477580 and (kMax - 8) / 10 is
        // 922337203685477579, so the result is nullopt; with a last digit of 7 the bound is met
        // exactly and the result is kMax.
        if (value > (kMax - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

std::string postAddress(std::string_view baseAddress, std::string_view link) {
    if (link.empty() || isAbsolute(link)) {
        return std::string(link);
    }
    if (link.starts_with("//")) {
        const std::size_t colon = baseAddress.find(':');
        const std::string_view scheme =
            colon == std::string_view::npos ? "http:" : baseAddress.substr(0, colon + 1);
        return std::string(scheme) + std::string(link);
    }
    if (baseAddress.ends_with('/')) {
        baseAddress.remove_suffix(1);
    }
    std::string address(baseAddress);
    if (!link.starts_with('/')) {
        address += '/';
    }
    address += link;
    return address;
}

std::optional<std::int64_t> threadNumberOfLink(std::string_view link) {
    std::string_view path = pathOf(link);
    if (!path.starts_with("/p/")) {
        return std::nullopt;
    }
    path.remove_prefix(3);
    // The number runs to the next '/', so "/p/123/x" gives 123, while "/p/12x" fails in
    // decimalNumber.
    return decimalNumber(path.substr(0, path.find('/')));
}

std::optional<std::int64_t> queryNumberOfLink(std::string_view link, std::string_view key) {
    const std::optional<std::string_view> value = queryValueOf(link, key);
    return value ? decimalNumber(*value) : std::nullopt;
}

std::optional<std::int64_t> replyNumberOfLink(std::string_view link) {
    const std::optional<std::int64_t> reply = queryNumberOfLink(link, "cid");
    // Comparing the optional with 0 turns a present 0 into nullopt; an empty or absent cid is
    // already nullopt.
    return reply == 0 ? std::nullopt : reply;
}

bool linkHasQueryKey(std::string_view link, std::string_view key) {
    return queryValueOf(link, key).has_value();
}

} // namespace tieba::forum
