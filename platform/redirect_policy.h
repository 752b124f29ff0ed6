#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether a response is a redirect to follow, and how the next request differs, as a browser
// would have it. A pure function of the response and the request, so each rule has a case in a
// table of tests.
namespace tieba::platform {

inline constexpr int kMaxRedirects = 20;

struct RedirectQuestion {
    int status = 0;                      // the response's status code
    std::optional<std::string> location; // its Location header, if any
    std::string address;                 // the address that was asked
    std::string method;                  // the method it was asked with
    std::uint32_t flags = 0;             // the request flags (request_flags)
    int redirectsSoFar = 0;
};

struct RedirectStep {
    std::string address;          // absolute: the Location read against the address asked
    std::string method;           // GET after a 303, and after a 301 or 302 to a POST
    bool dropBody = false;        // the method became GET: no body, no Content-Type or -Length
    bool dropCredentials = false; // another scheme, host or port: no Cookie or Authorization
};

// None when the response is the answer: not a redirect (301, 302, 303, 307, 308), no usable
// Location, the flags forbid following (no auto-redirect; http to https without
// kIgnoreRedirectToHttps; https to http without kIgnoreRedirectToHttp), a scheme other than http
// or https, or kMaxRedirects already followed.
//   {302, "/b", "http://h/a", "POST"} => {"http://h/b", "GET", dropBody, keep credentials}
std::optional<RedirectStep> nextRedirect(const RedirectQuestion& question);

} // namespace tieba::platform
