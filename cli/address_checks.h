#pragma once

#include <optional>
#include <string>
#include <string_view>

// The forms --proxy, --base-address and --client-address accept, checked before any request.
namespace tieba::cli {

// "HOST" or "HOST:PORT": a host name, an IPv4 address or a bracketed IPv6 address, and a port
// 1..65535. No scheme, user or path: "http://h:8080" and "h:8080/" are refused.
bool isProxyAddress(std::string_view text);

// "http://HOST[:PORT][/path]" or https: its host in lower case, else nothing. Addresses with a
// user part, a query or fragment, white space or control characters are refused.
std::optional<std::string> webAddressHost(std::string_view address);

// The address without trailing slashes, so that "/f/search/res" can be appended to it.
std::string withoutTrailingSlashes(std::string_view address);

} // namespace tieba::cli
