/*
 * Runs one HTTP exchange on the calling thread: the request is planned, then a session, a
 * connection and a request are opened in that order. The body is read in 2,048-byte chunks, and
 * the status, redirects, headers and cookies are gathered into a WebExchange. Whether response
 * headers arrived, together with the cancel object's state, decides the outcome.
 */
#include "web/perform_web_exchange.h"

#include "platform/curl_cookie_store.h"
#include "platform/curl_http_client.h"
#include "web/http_request_plan.h"
#include "web/response_cookies.h"

#include <algorithm>
#include <array>

namespace tieba {
namespace {

constexpr std::size_t kReadChunk = 2048;

// A fired cancel outranks a response, so headers that arrived before the deadline passed still
// give TimedOut; requested() tells an explicit cancel apart from the deadline.
ExchangeOutcome outcomeOf(bool answered, const platform::TransferCancel& cancel) {
    if (cancel.cancelled()) {
        return cancel.requested() ? ExchangeOutcome::Cancelled : ExchangeOutcome::TimedOut;
    }
    return answered ? ExchangeOutcome::Answered : ExchangeOutcome::Failed;
}

} // namespace

WebExchange performWebExchange(const WebRequest& request, platform::TransferCancel& cancel) {
    const HttpRequestPlan plan = planHttpRequest(request);
    WebExchange exchange;
    exchange.finalAddress = plan.address;

    const platform::InternetSession session(
        platform::SessionSettings{plan.agent, plan.proxy, &cancel, kMaxPageBytes, plan.cookieJar});
    const platform::HttpConnection connection(session, plan.host, plan.port);
    platform::HttpRequest http(connection, plan.method, plan.path, plan.flags);
    // sent stays false here, but the outcome still goes through outcomeOf, so a cancel that has
    // already fired reports as cancelled or timed out rather than failed.
    if (!connection.isOpen() || !http.isOpen()) {
        exchange.error = connection.isOpen() ? "libcurl could not be set up"
                                             : "no host or port to connect to: " + plan.address;
        exchange.outcome = outcomeOf(false, cancel);
        exchange.failure = platform::TransferFailure::Other;
        return exchange;
    }
    exchange.sent = true;
    if (plan.method == "GET") {
        http.send(plan.headerBlock, {});
    } else if (plan.method == "POST") {
        http.send(plan.headerBlock, plan.body);
    }
    // One allocation instead of a chain of doublings, each copying the page so far.
    if (const std::optional<std::size_t> length = http.declaredLength()) {
        // Capped at kMaxPageBytes so a large declared length never reserves more than the page can
        // keep.
        exchange.body.reserve(std::min(*length, kMaxPageBytes));
    }
    std::array<char, kReadChunk> chunk;
    while (const std::size_t count = http.read(chunk.data(), chunk.size())) {
        exchange.body.append(chunk.data(), count);
    }
    const std::optional<std::string> headers = http.rawResponseHeaders();
    // A response counts as answered by its headers alone, even when the body is empty.
    exchange.outcome = outcomeOf(headers.has_value(), cancel);
    exchange.status = http.status();
    exchange.redirects = http.redirects();
    exchange.finalAddress = http.finalAddress();
    exchange.error = http.error();
    exchange.bodyCut = http.bodyCut();
    if (exchange.outcome == ExchangeOutcome::Failed) {
        exchange.failure = http.failure();
    }
    if (!headers) {
        return exchange;
    }
    exchange.rawHeaders = *headers;
    const ResponseCookies cookies = responseCookiesOf(textOf(exchange.rawHeaders));
    // With the cookie engine on, the session already took these into the store (or the request's
    // own jar), with the response's own domain and path checks; storing them again would only
    // duplicate them.
    if ((plan.flags & platform::request_flags::kNoCookies) != 0 && request.keepResponseCookies) {
        for (const ResponseCookie& cookie : cookies.cookies) {
            platform::storeCookie("http://" + plan.host, cookie.name, cookie.data);
        }
    }
    exchange.cookies = cookies.collected;
    return exchange;
}

} // namespace tieba
