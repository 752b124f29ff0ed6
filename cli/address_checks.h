#pragma once

#include <optional>
#include <string>
#include <string_view>

// The forms --proxy, --base-address and --client-address accept, checked before any request.
// Scheme and host are read without regard to letter case.
namespace tieba::cli {

// "[USER[:PASSWORD]@]HOST[:PORT]": a host name, an IPv4 address or a bracketed IPv6 address, a
// port 1..65535, and the proxy's own user name and password, which libcurl sends to the proxy
// alone. No scheme or path: "http://h:8080" and "h:8080/" are refused.
bool isProxyAddress(std::string_view text);

// "http://HOST[:PORT][/path]" or https, in any letter case: its host in lower case, else nothing.
// Addresses with a user part, a query or fragment, white space or control characters are refused.
std::optional<std::string> webAddressHost(std::string_view address);

// The host and port of an address or a proxy, without scheme, user part or path, for messages:
//   "http://me:pw@Forum.example:8080/x" => "Forum.example:8080"; "me:pw@proxy:3128" => "proxy:3128"
std::string hostAndPort(std::string_view address);

// Whether a user name, with or without a password, stands before the host: "http://u:p@h".
bool holdsUserPart(std::string_view address);

// An address webAddressHost accepts, as requests use it: scheme and host in lower case, no
// trailing slashes, so that a road's path can be appended to it.
//   "HTTPS://Forum.Example:8443/Mirror/" => "https://forum.example:8443/Mirror"
std::string canonicalWebAddress(std::string_view address);

// The text with the password of every "user:password@" before a host masked: "user:***@". For
// messages, which must never repeat a secret.
//   "http://me:secret@proxy:8080" => "http://me:***@proxy:8080"
std::string withoutPasswords(std::string_view text);

} // namespace tieba::cli
