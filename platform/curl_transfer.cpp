#include "platform/curl_transfer.h"

#include "platform/ascii_case.h"
#include "platform/curl_header_lines.h"
#include "platform/curl_runtime.h"
#include "platform/curl_url.h"
#include "platform/redirect_policy.h"
#include "platform/request_flags.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tieba::platform {
namespace {

// Without these libcurl would add "Accept: */*", "Expect: 100-continue" for larger bodies, its
// own Content-Type, and Proxy-Connection through a proxy. An entry with nothing after the colon
// only switches libcurl's header off and is never sent itself.
constexpr std::array kSuppressedHeaders = {
    "Accept:", "Expect:", "Content-Type:", "Transfer-Encoding:"};

// RFC 6761: names in "invalid" never resolve; they must not cost a query to a name server.
bool isReservedInvalidName(std::string_view address) {
    const std::optional<AddressParts> parts = parseAddress(address);
    if (!parts) {
        return false;
    }
    std::string_view host = parts->host;
    if (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    return host == "invalid" || host.ends_with(".invalid");
}

TransferFailure failureOf(CURLcode result, long systemError) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return TransferFailure::HostNotFound;
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransferFailure::ProxyNotFound;
    case CURLE_COULDNT_CONNECT:
        return systemError == ECONNREFUSED ? TransferFailure::ConnectionRefused
                                           : TransferFailure::CouldNotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return TransferFailure::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return TransferFailure::Tls;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return TransferFailure::ConnectionLost;
    default:
        return TransferFailure::Other;
    }
}

} // namespace

CurlTransfer::CurlTransfer(TransferSettings settings, std::string method, std::string origin,
                           std::string target)
    : settings_(std::move(settings)), multi_(curl_multi_init()), method_(std::move(method)),
      origin_(std::move(origin)), requestTarget_(std::move(target)) {
    url_ = origin_;
    url_.append(requestTarget_);
    origin_.push_back('/');
    if (settings_.cancel != nullptr && multi_) {
        settings_.cancel->attach(multi_.get());
    }
}

CurlTransfer::~CurlTransfer() {
    if (settings_.cancel != nullptr && multi_) {
        settings_.cancel->detach(multi_.get());
    }
    if (inMulti_) {
        curl_multi_remove_handle(multi_.get(), easy_.get());
    }
}

bool CurlTransfer::cancelled() const {
    return settings_.cancel != nullptr && settings_.cancel->cancelled();
}

bool CurlTransfer::proxyApplies() const {
    return !settings_.proxy.empty() && foldedAscii(url_).starts_with("http://");
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t length = size * count;
    return static_cast<CurlTransfer*>(self)->takeHeaderLine(std::string_view(data, length)) ? length
                                                                                            : 0;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    const std::size_t length = size * count;
    return static_cast<CurlTransfer*>(self)->takeBody(std::string_view(data, length)) ? length : 0;
}

// False stops the hop: its response is a redirect that will be followed.
bool CurlTransfer::takeHeaderLine(std::string_view line) {
    if (headersDone_) {
        return true; // trailers after a chunked body are not part of the header block
    }
    if (line.starts_with("HTTP/")) {
        headerText_.clear();
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    headerText_.append(line).append("\r\n");
    if (!line.empty()) {
        return true;
    }
    const int status = statusCodeOf(headerText_);
    if (status >= 100 && status < 200) {
        headerText_.clear(); // an interim answer; the real one follows
        return true;
    }
    const std::optional<std::string> location = headerValueOf(headerText_, "Location");
    const std::optional<RedirectStep> step =
        nextRedirect({status, location, url_, method_, settings_.flags, redirectsFollowed_});
    if (location && status >= 300 && status < 400) {
        const std::optional<AddressParts> there = parseAddress(url_, *location);
        redirects_.push_back(there ? there->url : *location);
    }
    if (step) {
        followNext_ = true;
        nextAddress_ = step->address;
        nextDropsBody_ = step->dropBody;
        nextDropsCredentials_ = step->dropCredentials;
        method_ = step->method;
        return false;
    }
    headersDone_ = true;
    return true;
}

bool CurlTransfer::takeBody(std::string_view data) {
    if (!headersDone_) {
        return true;
    }
    const std::size_t room = settings_.maxBodyBytes - accepted_;
    const std::size_t taken = std::min(room, data.size());
    pending_.append(data.substr(0, taken));
    accepted_ += taken;
    bodyCut_ = bodyCut_ || taken < data.size();
    return taken == data.size();
}

bool CurlTransfer::startHop() {
    if (!proxyApplies() && isReservedInvalidName(url_)) {
        error_ = "Could not resolve host: names in .invalid are never looked up";
        failure_ = TransferFailure::HostNotFound;
        return false;
    }
    // A fresh handle per hop: curl_easy_reset in libcurl 7.88 loses track of the cookie file
    // list and leaks it.
    easy_.reset(curl_easy_init());
    CURL* e = easy_.get();
    if (e == nullptr) {
        error_ = "libcurl could not make a transfer handle";
        return false;
    }
    headerList_.clear();
    bool listed = true;
    for (const std::string& line : lines_) {
        listed = listed && headerList_.append(line.c_str());
    }
    for (const char* suppressed : kSuppressedHeaders) {
        listed = listed && headerList_.append(suppressed);
    }
    // A body without a length of its own gets libcurl's Content-Length; no body gets none.
    if (body_.empty()) {
        listed = listed && headerList_.append("Content-Length:");
    }
    if (proxyHeaderList_.get() == nullptr) {
        listed = listed && proxyHeaderList_.append("Proxy-Connection:");
    }
    if (!listed) {
        error_ = "out of memory for the header lines";
        return false;
    }
    errorBuffer_[0] = '\0';
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (requestTarget_.empty()) {
        curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_URL, origin_.c_str());
        // Through a proxy the request line names the whole address.
        const std::string& target = proxyApplies() ? url_ : requestTarget_;
        curl_easy_setopt(e, CURLOPT_REQUEST_TARGET, target.c_str());
    }
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A cancelled transfer still looking up its host would otherwise wait for the lookup thread
    // to finish; with this the thread is left to end and clean up on its own.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_PROXY, proxyApplies() ? settings_.proxy.c_str() : "");
    if (!settings_.agent.empty()) {
        curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.agent.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headerList_.get());
    curl_easy_setopt(e, CURLOPT_PROXYHEADER, proxyHeaderList_.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    if (method_ == "GET" || (method_ != "POST" && body_.empty())) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        // The size option, not a header line: a header line would outlive a redirect to GET.
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body_.data());
    }
    if (method_ != "GET" && method_ != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    // The jar is the request's own: it takes the store's place, also where the store is off.
    if (!settings_.cookieJar.empty()) {
        if (!useCookieJar(e)) {
            error_ = "libcurl could not hold the cookies";
            return false;
        }
    } else if ((settings_.flags & request_flags::kNoCookies) == 0) {
        // Attaching the store is not enough: the engine only runs with a cookie file set.
        curl_easy_setopt(e, CURLOPT_SHARE, curl::cookieShare());
        curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");
    }
    inMulti_ = curl_multi_add_handle(multi_.get(), e) == CURLM_OK;
    if (!inMulti_) {
        error_ = "libcurl could not start the transfer";
    }
    return inMulti_;
}

// The jar is a share of the transfer's own, so that every hop sends from it and takes a
// redirect's cookies into it. libcurl's engine reads each line as its cookie file reader would:
// domain, subdomains, path, secure, expiry, "#HttpOnly_"; an expired cookie is never sent, a
// secure one only over https.
bool CurlTransfer::useCookieJar(CURL* easy) {
    const bool first = !cookieJar_;
    if (first) {
        cookieJar_.reset(curl_share_init());
        if (!cookieJar_ || curl_share_setopt(cookieJar_.get(), CURLSHOPT_SHARE,
                                             CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
            return false;
        }
    }
    curl_easy_setopt(easy, CURLOPT_SHARE, cookieJar_.get());
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    if (!first) {
        return true;
    }
    std::string_view lines = settings_.cookieJar;
    while (!lines.empty()) {
        const auto end = std::min(lines.find('\n'), lines.size());
        std::string line(lines.substr(0, end));
        lines.remove_prefix(std::min(end + 1, lines.size()));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            curl_easy_setopt(easy, CURLOPT_COOKIELIST, line.c_str());
        }
    }
    return true;
}

// The hop's response was a redirect: the next request, as a browser would send it.
bool CurlTransfer::followRedirect() {
    if (nextDropsBody_) {
        body_.clear();
        lines_ = withoutHeaders(lines_, {"Content-Type", "Content-Length"});
    }
    if (nextDropsCredentials_) {
        lines_ = withoutHeaders(lines_, {"Cookie", "Authorization"});
    }
    url_ = std::move(nextAddress_);
    requestTarget_.clear();
    followNext_ = false;
    ++redirectsFollowed_;
    headerText_.clear();
    return startHop();
}

void CurlTransfer::hopEnded(CURLcode result) {
    curl_multi_remove_handle(multi_.get(), easy_.get());
    inMulti_ = false;
    if (followNext_ && !cancelled() && followRedirect()) {
        return;
    }
    if (result != CURLE_OK && !followNext_ && !headersDone_) {
        error_ = errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(result);
        long systemError = 0;
        curl_easy_getinfo(easy_.get(), CURLINFO_OS_ERRNO, &systemError);
        failure_ = failureOf(result, systemError);
    }
    over_ = true;
}

template <typename Enough>
void CurlTransfer::drive(Enough enough) {
    while (!over_ && !enough()) {
        if (cancelled()) {
            // Leaving the multi handle closes the connection now, not when the request closes.
            if (inMulti_) {
                curl_multi_remove_handle(multi_.get(), easy_.get());
                inMulti_ = false;
            }
            over_ = true;
            return;
        }
        int running = 0;
        curl_multi_perform(multi_.get(), &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_.get(), &left)) {
            if (message->msg == CURLMSG_DONE) {
                hopEnded(message->data.result);
            }
        }
        if (over_ || enough()) {
            return;
        }
        curl_multi_poll(multi_.get(), nullptr, 0, pollLimitMs(), nullptr);
    }
}

int CurlTransfer::pollLimitMs() const {
    constexpr int kIdleLimitMs = 1000;
    const auto deadline = settings_.cancel != nullptr ? settings_.cancel->deadline() : std::nullopt;
    if (!deadline) {
        return kIdleLimitMs;
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - TransferCancel::Clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, kIdleLimitMs));
}

bool CurlTransfer::send(std::vector<std::string> lines, std::string body) {
    lines_ = std::move(lines);
    body_ = std::move(body);
    if (cancelled() || !startHop()) {
        over_ = true;
        return false;
    }
    drive([this] { return headersDone_; });
    return headersDone_;
}

std::size_t CurlTransfer::read(char* buffer, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    drive([this] { return pendingAt_ < pending_.size(); });
    const std::size_t count = std::min(size, pending_.size() - pendingAt_);
    std::memcpy(buffer, pending_.data() + pendingAt_, count);
    pendingAt_ += count;
    if (pendingAt_ == pending_.size()) {
        pending_.clear();
        pendingAt_ = 0;
    }
    return count;
}

} // namespace tieba::platform
