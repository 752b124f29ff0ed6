#pragma once

#include "platform/curl_transfer_cancel.h"
#include "platform/request_flags.h"
#include "platform/transfer_failure.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An HTTP client in the shape of the Windows Internet API the request worker was written for:
// a session (agent, proxy), a connection (host, port), a request (method, path, flags) that is
// sent with a header block and a body, read in chunks, and asked for its raw response headers.
// Handles close in reverse order by going out of scope. Built on libcurl; what goes on the wire
// is the request line, Host, User-Agent and the caller's header lines in their order, and no
// header of libcurl's own (no Accept, Expect, Accept-Encoding or Proxy-Connection). Cookies from
// the process-wide store (platform/curl_cookie_store.h), or from the session's own cookie jar,
// join the request as a Cookie line after User-Agent.
namespace tieba::platform {

class CurlTransfer;

struct SessionSettings {
    std::string agent; // the User-Agent value
    // "host:port" of the proxy for http requests; empty: connect directly (https always does).
    std::string proxy;
    // Stops the session's transfers; must outlive the session's requests. Optional.
    TransferCancel* cancel = nullptr;
    // A body beyond this many bytes is cut off there and the transfer ends.
    std::size_t maxBodyBytes = std::numeric_limits<std::size_t>::max();
    // A Netscape cookies.txt. Given, requests take their cookies from it, as libcurl's cookie
    // engine matches domain, path, scheme and expiry, and never from the process-wide store.
    std::string cookieJar;
};

// Sets libcurl up for the process (idempotent). An object with static storage that uses the
// client calls it in its constructor, so that the library is torn down only after that object.
void initializeHttpClient();

class InternetSession {
public:
    explicit InternetSession(SessionSettings settings);
    const SessionSettings& settings() const { return settings_; }

private:
    SessionSettings settings_;
};

class HttpConnection {
public:
    // Port 0 stands for the scheme's default port. No network traffic happens yet.
    HttpConnection(const InternetSession& session, std::string host, int port);

    // False for an empty host or a port outside 0 to 65535.
    bool isOpen() const;

    const InternetSession& session() const { return session_; }
    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    const InternetSession& session_;
    std::string host_;
    int port_;
};

class HttpRequest {
public:
    // `path` is the path with its query, beginning with "/". `flags` are request_flags.
    HttpRequest(const HttpConnection& connection, std::string method, std::string path,
                std::uint32_t flags);
    ~HttpRequest();

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // False when the connection was not open or libcurl could not make its multi handle.
    bool isOpen() const;

    // Sends the request with the lines of `headerBlock` (each ending in CR LF; empty lines are
    // dropped) and `body`, following redirects unless the flags forbid it, and returns once the
    // final response's headers are in: true then, false when the exchange failed or was
    // cancelled. A redirect that turns a POST into a GET (301, 302, 303) drops the body and the
    // Content-Type and Content-Length lines; one to another host, port or scheme drops the
    // caller's Cookie and Authorization lines. A host in the reserved ".invalid" domain is never
    // looked up and fails like an unknown one.
    bool send(std::string_view headerBlock, std::string_view body);

    // Copies up to `size` bytes of the body; 0 at its end, on failure, on cancellation and at
    // the session's body limit.
    std::size_t read(char* buffer, std::size_t size);

    // The body length the final response declares, if it declares one.
    std::optional<std::size_t> declaredLength() const;

    // The final response's header block, status line first, each line ending in CR LF, the
    // closing empty line included; none when no complete response arrived.
    std::optional<std::string> rawResponseHeaders() const;

    // The final response's status code; 0 without a complete response.
    int status() const;
    // Where each redirect response pointed, in order, as absolute addresses where they could be
    // read; a last one that was not followed included.
    const std::vector<std::string>& redirects() const;
    // The address of the last request made (after the redirects followed).
    const std::string& finalAddress() const;
    // libcurl's words when no response came; empty otherwise.
    const std::string& error() const;
    // What kind of failure those words tell of; None when a response came.
    TransferFailure failure() const;
    // The body stopped at the session's body limit with more of it coming.
    bool bodyCut() const;

private:
    std::unique_ptr<CurlTransfer> transfer_;
    bool open_ = false;
    bool sent_ = false;
};

} // namespace tieba::platform
