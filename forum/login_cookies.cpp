/*
 * Filters a browser login's cookies in two forms, a "name=value; ..." header line and a Netscape
 * cookies.txt, and judges where a login may be sent. Header lines are split by cookiesOf into name
 * and value views and rebuilt by joined. cookies.txt text goes line by line through
 * cookiesTxtLines, which parses each line with cookieOfLine and asks a predicate whether to keep
 * it. The views from cookiesOf point into the caller's text, which must outlive them.
 */
#include "forum/login_cookies.h"

#include "platform/curl_url.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace tieba::forum {
namespace {

// The mobile list also fixes the output order of mobileLoginCookies; the login list is what the
// filters without the login strip.
constexpr std::array<std::string_view, 3> kMobileCookies = {"BDUSS", "STOKEN", "BAIDUID"};
constexpr std::array<std::string_view, 4> kLoginCookies = {"BDUSS", "BDUSS_BFESS", "STOKEN",
                                                           "PTOKEN"};

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // Cut at the last non-blank, which exists once first does, so the length is at least one.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

using Cookie = std::pair<std::string_view, std::string_view>;

// The line's "name=value" pairs, blanks around each trimmed; a pair without '=' has no value.
std::vector<Cookie> cookiesOf(std::string_view line) {
    std::vector<Cookie> cookies;
    while (!line.empty()) {
        const auto semicolon = line.find(';');
        const std::string_view pair = trimmed(line.substr(0, semicolon));
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            // Only the name is trimmed here. The value is the rest of an already trimmed pair, so
            // blanks after '=' stay: "a = 1" gives "a" and " 1".
            cookies.emplace_back(trimmed(pair.substr(0, equals)), equals == std::string_view::npos
                                                                      ? std::string_view()
                                                                      : pair.substr(equals + 1));
        }
        line =
            semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
    }
    return cookies;
}

std::string joined(const std::vector<Cookie>& cookies) {
    std::string line;
    for (const auto& [name, value] : cookies) {
        line.append(line.empty() ? "" : "; ").append(name).append("=").append(value);
    }
    return line;
}

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// One line of a cookies.txt: the cookie's name and value; none for comments and blank lines.
std::optional<Cookie> cookieOfLine(std::string_view line) {
    constexpr std::string_view httpOnly = "#HttpOnly_";
    // Lines marked #HttpOnly_ are real cookies with the prefix on the domain field; any other line
    // starting with '#' is a comment.
    if (line.starts_with(httpOnly)) {
        line.remove_prefix(httpOnly.size());
    } else if (line.starts_with('#')) {
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    // The value is whatever follows the sixth tab, so it may hold tabs itself; fewer than six tabs
    // means no cookie.
    while (fields.size() < 6) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return std::nullopt;
        }
        fields.push_back(line.substr(0, tab));
        line.remove_prefix(tab + 1);
    }
    // Drops the CR a CRLF file leaves, since lines are split on '\n' only.
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return Cookie{fields[5], line};
}

// The lines of a cookies.txt for which `keep` says yes.
template <typename Keep>
std::string cookiesTxtLines(std::string_view cookiesTxt, Keep keep) {
    std::string kept;
    while (!cookiesTxt.empty()) {
        // A last line without '\n' ends at the text's end and is kept with a '\n' added.
        const auto end = std::min(cookiesTxt.find('\n'), cookiesTxt.size());
        const std::string_view line = cookiesTxt.substr(0, end);
        cookiesTxt.remove_prefix(std::min(end + 1, cookiesTxt.size()));
        if (keep(line, cookieOfLine(line))) {
            kept.append(line).append("\n");
        }
    }
    return kept;
}

} // namespace

std::string cookiesTxtWithoutLogin(std::string_view cookiesTxt) {
    return cookiesTxtLines(cookiesTxt, [](std::string_view, const std::optional<Cookie>& cookie) {
        // Comments and unparsable lines are kept here; cookiesTxtForMobile drops them, keeping
        // only recognised cookies.
        return !cookie || !isOneOf(cookie->first, kLoginCookies);
    });
}

std::string cookiesTxtForMobile(std::string_view cookiesTxt) {
    return cookiesTxtLines(cookiesTxt, [](std::string_view, const std::optional<Cookie>& cookie) {
        return cookie && isOneOf(cookie->first, kMobileCookies);
    });
}

bool cookiesTxtHasLogin(std::string_view cookiesTxt) {
    return !cookiesTxtLines(cookiesTxt, [](std::string_view, const std::optional<Cookie>& cookie) {
                // Only the emptiness of the kept text matters: any BDUSS line whose value is not
                // just blanks counts.
                return cookie && cookie->first == "BDUSS" && !trimmed(cookie->second).empty();
            }).empty();
}

std::string mobileLoginCookies(std::string_view cookieLine) {
    const std::vector<Cookie> all = cookiesOf(cookieLine);
    std::vector<Cookie> chosen;
    // Looping over the names rather than the cookies orders the result by kMobileCookies and keeps
    // only the first cookie of each name.
    for (const std::string_view name : kMobileCookies) {
        const auto found = std::find_if(
            all.begin(), all.end(), [name](const Cookie& cookie) { return cookie.first == name; });
        if (found != all.end()) {
            chosen.push_back(*found);
        }
    }
    return joined(chosen);
}

std::string withoutLoginCookies(std::string_view cookieLine) {
    std::vector<Cookie> kept = cookiesOf(cookieLine);
    // Each matching cookie is dropped, duplicates included.
    std::erase_if(kept, [](const Cookie& cookie) { return isOneOf(cookie.first, kLoginCookies); });
    return joined(kept);
}

bool hasLogin(std::string_view cookieLine) {
    const std::vector<Cookie> all = cookiesOf(cookieLine);
    return std::any_of(all.begin(), all.end(), [](const Cookie& cookie) {
        return cookie.first == "BDUSS" && !trimmed(cookie.second).empty();
    });
}

bool loginMayTravelTo(std::string_view address) {
    const std::optional<platform::AddressParts> parts = platform::parseAddress(address);
    // An address that fails to parse or has no host is refused outright.
    if (!parts || parts->host.empty()) {
        return false;
    }
    return parts->scheme == "https" ||
           (parts->scheme == "http" && (parts->host == "127.0.0.1" || parts->host == "localhost"));
}

bool isHttpsAddress(std::string_view address) {
    const std::optional<platform::AddressParts> parts = platform::parseAddress(address);
    return parts && parts->scheme == "https";
}

} // namespace tieba::forum
