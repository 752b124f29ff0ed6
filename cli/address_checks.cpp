#include "cli/address_checks.h"

#include "platform/ascii_case.h"
#include "platform/curl_url.h"

#include <algorithm>

namespace tieba::cli {
namespace {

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

} // namespace

bool isProxyAddress(std::string_view text) {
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

std::string withoutTrailingSlashes(std::string_view address) {
    while (address.ends_with('/')) {
        address.remove_suffix(1);
    }
    return std::string(address);
}

} // namespace tieba::cli
