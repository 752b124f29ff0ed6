#include "cli/address_checks.h"

#include <algorithm>
#include <cctype>

namespace tieba::cli {
namespace {

bool isHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

bool isIpv6Character(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
}

bool isPort(std::string_view text) {
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const int port = std::stoi(std::string(text));
    return port >= 1 && port <= 65535;
}

// Splits "host[:port]" and checks both; gives the host.
std::optional<std::string_view> checkedHost(std::string_view text) {
    std::string_view host = text;
    std::string_view rest;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos || close == 1 ||
            !std::all_of(text.begin() + 1, text.begin() + static_cast<long>(close),
                         isIpv6Character)) {
            return std::nullopt;
        }
        host = text.substr(0, close + 1);
        rest = text.substr(close + 1);
    } else {
        const auto colon = text.find(':');
        host = text.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
        if (host.empty() || !std::all_of(host.begin(), host.end(), isHostCharacter)) {
            return std::nullopt;
        }
    }
    if (!rest.empty() && (rest.front() != ':' || !isPort(rest.substr(1)))) {
        return std::nullopt;
    }
    return host;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

bool isProxyAddress(std::string_view text) {
    return checkedHost(text).has_value();
}

std::optional<std::string> webAddressHost(std::string_view address) {
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7F;
    });
    std::string_view rest;
    if (startsWithNoCase(address, "http://")) {
        rest = address.substr(7);
    } else if (startsWithNoCase(address, "https://")) {
        rest = address.substr(8);
    }
    // Paths are appended to it, so a query or fragment would swallow them.
    if (!printable || rest.empty() || rest.find_first_of("?#") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto host = checkedHost(rest.substr(0, rest.find('/')));
    if (!host) {
        return std::nullopt;
    }
    std::string lower(*host);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return lower;
}

std::string withoutTrailingSlashes(std::string_view address) {
    while (address.ends_with('/')) {
        address.remove_suffix(1);
    }
    return std::string(address);
}

} // namespace tieba::cli
