/*
 * Maps the session, connection and request objects onto one CurlTransfer per request. The session
 * holds settings and the connection holds host and port. The request builds an origin and a target
 * from them, sends once, then hands out the transfer's body and results. Until send has run, most
 * result accessors answer a neutral value (0, none or empty), so the transfer is asked only once
 * it has a hop to report on.
 */
#include "platform/curl_http_client.h"

#include "platform/curl_header_lines.h"
#include "platform/curl_runtime.h"
#include "platform/curl_transfer.h"

#include <charconv>

namespace tieba::platform {
namespace {

// "http://host:port" for the connection; an IPv6 literal goes in brackets.
std::string originOf(const HttpConnection& connection, bool secure) {
    std::string origin = secure ? "https://" : "http://";
    const std::string& host = connection.host();
    if (host.find(':') != std::string::npos) {
        origin.append("[").append(host).append("]");
    } else {
        origin.append(host);
    }
    // Port 0 leaves the port out, so libcurl uses the scheme's default.
    if (connection.port() != 0) {
        origin.append(":").append(std::to_string(connection.port()));
    }
    return origin;
}

// Returned by reference before send, so they need static lifetime.
const std::string kNothing;
const std::vector<std::string> kNoRedirects;

} // namespace

void initializeHttpClient() {
    curl::cookieShare();
}

InternetSession::InternetSession(SessionSettings settings) : settings_(std::move(settings)) {
    initializeHttpClient();
}

HttpConnection::HttpConnection(const InternetSession& session, std::string host, int port)
    : session_(session), host_(std::move(host)), port_(port) {}

bool HttpConnection::isOpen() const {
    return !host_.empty() && port_ >= 0 && port_ <= 65535;
}

HttpRequest::HttpRequest(const HttpConnection& connection, std::string method, std::string path,
                         std::uint32_t flags) {
    initializeHttpClient();
    const SessionSettings& session = connection.session().settings();
    std::string target;
    // A path without a leading slash gets one: "index" becomes "/index".
    if (!path.starts_with('/')) {
        target.push_back('/');
    }
    target.append(path);
    transfer_ = std::make_unique<CurlTransfer>(
        TransferSettings{session.agent, session.proxy, session.cancel, session.maxBodyBytes, flags,
                         session.cookieJar},
        std::move(method), originOf(connection, (flags & request_flags::kSecure) != 0),
        std::move(target));
    // An invalid host or port, or a missing multi handle, leaves the request closed, and send then
    // refuses it.
    open_ = connection.isOpen() && transfer_->ready();
}

HttpRequest::~HttpRequest() = default;

bool HttpRequest::isOpen() const {
    return open_;
}

bool HttpRequest::send(std::string_view headerBlock, std::string_view body) {
    if (!open_ || sent_) {
        return false;
    }
    // Set before sending, so a second send is refused even when the first one failed.
    sent_ = true;
    return transfer_->send(headerLinesOf(headerBlock), std::string(body));
}

std::size_t HttpRequest::read(char* buffer, std::size_t size) {
    return sent_ ? transfer_->read(buffer, size) : 0;
}

std::optional<std::size_t> HttpRequest::declaredLength() const {
    const std::optional<std::string> headers = rawResponseHeaders();
    const std::optional<std::string> value =
        headers ? headerValueOf(*headers, "Content-Length") : std::nullopt;
    std::size_t length = 0;
    // The whole trimmed value must parse as an unsigned number: "12abc" and "-1" both give none.
    if (!value || std::from_chars(value->data(), value->data() + value->size(), length).ptr !=
                      value->data() + value->size()) {
        return std::nullopt;
    }
    return length;
}

std::optional<std::string> HttpRequest::rawResponseHeaders() const {
    if (!sent_ || !transfer_->headersDone()) {
        return std::nullopt;
    }
    return transfer_->headerText();
}

int HttpRequest::status() const {
    // The status is read only once headersDone is set, which happens for the final response and
    // not for a redirect that is followed.
    return sent_ && transfer_->headersDone() ? statusCodeOf(transfer_->headerText()) : 0;
}

const std::vector<std::string>& HttpRequest::redirects() const {
    return sent_ ? transfer_->redirects() : kNoRedirects;
}

const std::string& HttpRequest::finalAddress() const {
    // Not gated on sent_: before send it gives the address built from the origin and the path.
    return transfer_->address();
}

const std::string& HttpRequest::error() const {
    return sent_ ? transfer_->error() : kNothing;
}

TransferFailure HttpRequest::failure() const {
    return sent_ ? transfer_->failure() : TransferFailure::None;
}

bool HttpRequest::bodyCut() const {
    return sent_ && transfer_->bodyCut();
}

} // namespace tieba::platform
