/*
 * Turns the page call's optional arguments into a WebRequest, runs it through exchangeWebPage,
 * copies the response headers and cookies out only for answered or failed exchanges, and then lets
 * pageOf choose the returned bytes by outcome and by requested encoding. timeoutOf maps the
 * optional seconds to the milliseconds the request carries.
 */
#include "web/access_web_page.h"

#include "text/codepage_conversion.h"
#include "web/exchange_web_page.h"
#include "web/web_access_record.h"

#include <chrono>
#include <cmath>

namespace tieba {
namespace {

constexpr std::int64_t kDefaultTimeoutMs = 60000;
// The old tick-count wait took a 32-bit count of milliseconds.
constexpr double kLongestTimeoutMs = 4294967295.0;

// No time-out means 60 s; 1.5 s gives 1500 ms, 0.0004 s truncates to 0 ms, and anything above the
// 32-bit millisecond limit is cut to that limit.
std::chrono::milliseconds timeoutOf(std::optional<double> seconds) {
    if (!seconds) {
        return std::chrono::milliseconds(kDefaultTimeoutMs);
    }
    const double ms = *seconds * 1000.0;
    // Written as a negated greater-than so that NaN, which fails every comparison, also lands
    // here.
    if (!(ms > 0.0)) { // negative, zero or NaN
        return std::chrono::milliseconds(0);
    }
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::min(ms, kLongestTimeoutMs)));
}

} // namespace

ByteSequence pageOf(WebExchange exchange, std::optional<int> pageEncoding) {
    switch (exchange.outcome) {
    case ExchangeOutcome::TimedOut:
        return ByteSequence(kTimeOutMessage);
    case ExchangeOutcome::Cancelled:
        return {};
    case ExchangeOutcome::Answered:
    // Both fall through to the body, so a failed exchange returns whatever body it carries.
    case ExchangeOutcome::Failed:
        break;
    }
    switch (pageEncoding.value_or(0)) {
    case kPageIsUtf8:
        // Converted bodies are first cut at their first zero byte, while an unconverted body comes
        // back with any zero bytes it holds.
        return utf8ToGbk(textOf(exchange.body));
    case kPageIsBig5:
        return big5ToGbk(textOf(exchange.body));
    default:
        return std::move(exchange.body);
    }
}

ByteSequence accessWebPage(Text& address, std::optional<int> methodSelector,
                           std::optional<Text> proxy, std::optional<Text> extraHeaders,
                           std::optional<ByteSequence> body, std::optional<Text> cookies,
                           std::optional<double> timeoutSeconds, Text* responseHeaders,
                           std::optional<int> pageEncoding, Text* responseCookies,
                           std::optional<bool> followRedirects) {
    // A blank address returns before address is changed.
    if (trimBlanks(address).empty()) {
        return {};
    }
    if (leftPart(address, 7) != "http://" && leftPart(address, 8) != "https://") {
        address = "http://" + address;
    }
    WebRequest request;
    request.address = address;
    // Only selector 1 means POST; none, 0, 2 or any other value sends GET.
    request.method = methodSelector.value_or(0) == 1 ? "POST" : "GET";
    request.proxy = std::move(proxy).value_or(Text());
    request.extraHeaders = std::move(extraHeaders).value_or(Text());
    request.body = std::move(body).value_or(ByteSequence());
    request.cookies = std::move(cookies).value_or(Text());
    request.timeout = timeoutOf(timeoutSeconds);
    request.followRedirects = followRedirects.value_or(true);
    // The slots carried texts: a zero byte ended each (the body went whole).
    for (Text* slot : {&request.address, &request.proxy, &request.extraHeaders, &request.cookies}) {
        *slot = textOf(*slot);
    }

    // request is moved away here, so from now on only exchange holds the results.
    WebExchange exchange = exchangeWebPage(std::move(request));
    // Neither a timed-out nor a cancelled call reads what its worker got.
    if (exchange.outcome == ExchangeOutcome::Answered ||
        exchange.outcome == ExchangeOutcome::Failed) {
        // A request that could not even be made got no response: the method name and the
        // outgoing cookies are no server's.
        const bool answered = exchange.outcome == ExchangeOutcome::Answered;
        if (responseHeaders != nullptr) {
            *responseHeaders = answered        ? textOf(exchange.rawHeaders)
                               : exchange.sent ? noResponseHeaderText()
                                               : Text();
        }
        // Cookies are copied for failed exchanges too, whatever the exchange holds at that point.
        if (responseCookies != nullptr) {
            *responseCookies = exchange.cookies;
        }
    }
    // pageOf takes the exchange by value, so the body is moved rather than copied.
    return pageOf(std::move(exchange), pageEncoding);
}

} // namespace tieba
