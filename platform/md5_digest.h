#pragma once

#include <string>
#include <string_view>

// MD5 over OpenSSL's EVP interface: the client search signs its form fields with it.
namespace tieba::platform {

// The digest of `bytes` as 32 lowercase hex digits: "abc" => "900150983cd24fb0d6963f7d28e17f72".
// Throws std::runtime_error when OpenSSL refuses MD5 (a FIPS-only configuration does).
std::string md5Hex(std::string_view bytes);

} // namespace tieba::platform
