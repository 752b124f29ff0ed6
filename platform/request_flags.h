#pragma once

#include <cstdint>

// Request flags, with the values and meanings of the Windows Internet API's flags of the same
// names, which the request worker was written for.
namespace tieba::platform::request_flags {

inline constexpr std::uint32_t kReload = 0x80000000u;    // fetch from the network: always so here
inline constexpr std::uint32_t kNeedFile = 0x00000010u;  // no cache file exists: no effect
inline constexpr std::uint32_t kNoCookies = 0x00080000u; // neither send nor take stored cookies
inline constexpr std::uint32_t kNoAutoRedirect = 0x00200000u; // the first response is the answer
inline constexpr std::uint32_t kSecure = 0x00800000u;         // https
inline constexpr std::uint32_t kIgnoreRedirectToHttps = 0x00004000u; // follow http to https
inline constexpr std::uint32_t kIgnoreRedirectToHttp = 0x00008000u;  // follow https to http

} // namespace tieba::platform::request_flags
