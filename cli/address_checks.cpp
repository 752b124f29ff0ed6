#include "cli/address_checks.h"

#include "platform/ascii_case.h"
#include "platform/curl_url.h"

#include <algorithm>

namespace tieba::cli {
namespace {

constexpr std::string_view schemeEnd = "://";

// Nothing that would split a header line or hide in a terminal.
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
}

// The parts of "scheme://rest" when rest is a plain host, an optional port 1..65535 and an
// optional path: no user, no query or fragment.
std::optional<platform::AddressParts> plainAddress(std::string_view scheme, std::string_view rest) {
    if (rest.empty() || !printable(rest) || rest.find_first_of("@?#") != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string address = std::string(scheme) + "://" + std::string(rest);
    std::optional<platform::AddressParts> parts = platform::parseAddress(address);
    if (!parts || parts->host.empty() || parts->port == "0") {
        return std::nullopt;
    }
    return parts;
}

// Where the host part of `address` begins and ends: past "scheme://", up to the path.
std::pair<std::size_t, std::size_t> authorityOf(std::string_view address) {
    const auto scheme = address.find(schemeEnd);
    const std::size_t begin = scheme == std::string_view::npos ? 0 : scheme + schemeEnd.size();
    const std::size_t end = std::min(address.find_first_of("/?#", begin), address.size());
    return {begin, end};
}

// A token's host part starts past "scheme://", else past an option's '=', else at its start.
std::size_t authorityStart(std::string_view token) {
    if (const auto scheme = token.find(schemeEnd); scheme != std::string_view::npos) {
        return scheme + schemeEnd.size();
    }
    const auto equals = token.find('=');
    return equals == std::string_view::npos ? 0 : equals + 1;
}

std::string tokenWithoutPassword(std::string_view token) {
    const std::size_t begin = authorityStart(token);
    const std::size_t end = std::min(token.find_first_of("/?#", begin), token.size());
    const auto at = token.substr(0, end).rfind('@');
    if (at == std::string_view::npos || at < begin) {
        return std::string(token);
    }
    const auto colon = token.substr(0, at).find(':', begin);
    if (colon == std::string_view::npos) {
        return std::string(token); // a user name alone
    }
    return std::string(token.substr(0, colon + 1)).append("***").append(token.substr(at));
}

} // namespace

bool isProxyAddress(std::string_view text) {
    const auto at = text.rfind('@');
    if (at != std::string_view::npos) {
        const std::string_view user = text.substr(0, at);
        if (user.empty() || user.starts_with(':') || !printable(user) ||
            user.find_first_of("/?#") != std::string_view::npos) {
            return false;
        }
        text.remove_prefix(at + 1);
    }
    const std::optional<platform::AddressParts> parts = plainAddress("http", text);
    return parts && parts->path == "/" && text.find('/') == std::string_view::npos &&
           !text.starts_with(':');
}

std::optional<std::string> webAddressHost(std::string_view address) {
    const std::string lowered = platform::foldedAscii(address.substr(0, 8));
    for (const std::string_view scheme : {"http", "https"}) {
        const std::string prefix = std::string(scheme) + "://";
        if (lowered.starts_with(prefix)) {
            const auto parts = plainAddress(scheme, address.substr(prefix.size()));
            return parts ? std::optional<std::string>(parts->host) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::string hostAndPort(std::string_view address) {
    const auto [begin, end] = authorityOf(address);
    std::string_view authority = address.substr(begin, end - begin);
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    return std::string(authority);
}

bool holdsUserPart(std::string_view address) {
    const auto [begin, end] = authorityOf(address);
    return address.substr(begin, end - begin).find('@') != std::string_view::npos;
}

std::string canonicalWebAddress(std::string_view address) {
    while (address.ends_with('/')) {
        address.remove_suffix(1);
    }
    const auto end = authorityOf(address).second;
    return platform::foldedAscii(address.substr(0, end)).append(address.substr(end));
}

std::string withoutPasswords(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto blank = text.find_first_of(" \t\r\n", start);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        out.append(tokenWithoutPassword(text.substr(start, end - start)));
        if (end < text.size()) {
            out.push_back(text[end]);
        }
        start = end + 1;
    }
    return out;
}

} // namespace tieba::cli
