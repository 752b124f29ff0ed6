#pragma once

#include "platform/curl_handles.h"
#include "platform/curl_transfer_cancel.h"
#include "platform/transfer_failure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One request and the chain of redirects it follows, driven through a multi handle of its own so
// that a cancel wakes it at once. The HTTP client's request object is a thin face over this.
namespace tieba::platform {

struct TransferSettings {
    std::string agent;                // the User-Agent value; empty: none
    std::string proxy;                // "host:port" for http; empty: direct
    TransferCancel* cancel = nullptr; // optional; outlives the transfer
    std::size_t maxBodyBytes = 0;     // the body is cut here
    std::uint32_t flags = 0;          // request_flags
    // Lines of a Netscape cookies.txt: the transfer's own cookie engine starts with these, in
    // place of the process-wide store, whatever the flags say of that store.
    std::string cookieJar;
};

class CurlTransfer {
public:
    // `origin` is "http://host:port" (or https), `target` the first request line's path and query
    // as the caller wrote it: it goes on the wire unchanged, spaces included.
    CurlTransfer(TransferSettings settings, std::string method, std::string origin,
                 std::string target);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    bool ready() const { return multi_ != nullptr; }

    // Starts with these header lines and body and follows redirects until the final response's
    // headers are in: true then.
    bool send(std::vector<std::string> lines, std::string body);

    // Up to `size` bytes of the body; 0 at its end, on failure, on cancellation, at the limit.
    std::size_t read(char* buffer, std::size_t size);

    bool headersDone() const { return headersDone_; }
    const std::string& headerText() const { return headerText_; }
    const std::vector<std::string>& redirects() const { return redirects_; }
    const std::string& address() const { return url_; }
    const std::string& error() const { return error_; }
    // Why no response came; None once one did.
    TransferFailure failure() const {
        return failure_ == TransferFailure::None && !headersDone_ && !error_.empty()
                   ? TransferFailure::Other
                   : failure_;
    }
    // The body stopped at maxBodyBytes with more of it coming.
    bool bodyCut() const { return bodyCut_; }

private:
    bool cancelled() const;
    bool proxyApplies() const;
    bool startHop();
    bool useCookieJar(CURL* easy);
    bool followRedirect();
    void hopEnded(CURLcode result);
    bool takeHeaderLine(std::string_view line);
    bool takeBody(std::string_view data);
    template <typename Enough>
    void drive(Enough enough);
    int pollLimitMs() const;

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);

    TransferSettings settings_;
    // The lists and the cookie jar outlive the handles that point at them.
    curl::ShareHandle cookieJar_;
    curl::HeaderList headerList_;
    curl::HeaderList proxyHeaderList_;
    curl::MultiHandle multi_;
    curl::EasyHandle easy_;
    bool inMulti_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};

    // The current hop.
    std::string method_;
    std::string url_;
    std::string origin_;
    std::string requestTarget_; // empty on redirect hops, whose address libcurl parsed
    std::vector<std::string> lines_;
    std::string body_;
    int redirectsFollowed_ = 0;
    bool followNext_ = false; // the response just read is a redirect to follow
    std::string nextAddress_;
    bool nextDropsBody_ = false;
    bool nextDropsCredentials_ = false;

    // The answer.
    std::string headerText_;
    std::vector<std::string> redirects_;
    std::string error_;
    TransferFailure failure_ = TransferFailure::None;
    bool bodyCut_ = false;
    bool headersDone_ = false;
    bool over_ = false;
    std::string pending_;
    std::size_t pendingAt_ = 0;
    std::size_t accepted_ = 0;
};

} // namespace tieba::platform
