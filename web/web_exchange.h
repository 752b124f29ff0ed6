#pragma once

#include "platform/transfer_failure.h"
#include "text/gbk_text.h"

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

// One web request and what came of it, as plain values: what the window, the command line and the
// old eleven-argument call all build on.
namespace tieba {

struct WebRequest {
    Text address; // absolute: begins with "http://" or "https://"
    // True: scheme, host and port as a URL parser reads them, in any letter case
    // ("https://h:8443/" connects to 8443). False: as the old request worker read them, which the
    // window keeps (a lower-case scheme only; "https://" anywhere in the address means port 443).
    bool exactAddress = false;
    Text method = "GET";
    Text proxy;        // "[user:password@]host:port" for http; empty: direct
    Text extraHeaders; // lines ending in CR LF, first in the header block
    ByteSequence body; // sent with POST
    Text cookies;      // the text of a Cookie line; then no stored cookie is sent or taken
    // Without `cookies`: a Netscape cookies.txt whose cookies libcurl's engine sends to each
    // request of the exchange that fits their domain, path, scheme and expiry; the exchange then
    // neither sends nor takes stored cookies. Empty: the process-wide store.
    ByteSequence cookieJar;
    std::chrono::milliseconds timeout{60000};
    bool followRedirects = true;
    bool keepResponseCookies = true; // false: no stored cookie is sent, none of the answer's kept
    std::stop_token stop;            // a stop request ends the call at once as cancelled
};

enum class ExchangeOutcome {
    Answered, // a response came (its body may still have been cut short)
    TimedOut, // the deadline passed first
    Cancelled,
    Failed, // no response: no connection, a refused or broken one, an unknown host
};

// In the spirit of cpr's Response.
struct WebExchange {
    ExchangeOutcome outcome = ExchangeOutcome::Failed;
    int status = 0;                     // the final response's; 0 without one
    std::vector<std::string> redirects; // where each redirect response pointed, in order
    std::string finalAddress;           // the address of the last request made
    std::string error;                  // libcurl's words when no response came
    // What kind of failure they tell of: None with a response (and after our own time-out or a
    // cancel, which the outcome tells); Other where no kind fits, and for the call's own failures.
    platform::TransferFailure failure = platform::TransferFailure::None;
    std::string rawHeaders; // the final response's header block, CR LF lines, status line first
    Text cookies;           // the cookies the response set: "a=1;b=2;"
    ByteSequence body;
    bool bodyCut = false; // the body stopped at the size limit (kMaxPageBytes) with more coming
    bool sent = false;    // false when the request could not even be made (no connection to try)
};

} // namespace tieba
