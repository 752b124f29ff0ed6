/*
 * Turns one page request into an exchange and then into a SearchPageResult, along two paths chosen
 * by SearchSourceKind. fetchSearchPage builds a POST through postRequest, either the web search's
 * GBK address or the client interface's body, and runs it on the calling thread until a deadline.
 * readSearchPage reads that exchange along the matching path. The web path trusts
 * classifySearchExchange and hands only result pages to the HTML reader. The client path makes its
 * own checks of outcome, redirects and status before it parses the JSON. Fetch and read should be
 * given the same source and page.
 */
#include "forum/search_page_result.h"

#include "forum/client_search_reply.h"
#include "forum/client_search_request.h"
#include "forum/exchange_content_type.h"
#include "forum/result_page_reader.h"
#include "forum/search_page_class.h"
#include "text/codepage_conversion.h"
#include "text/percent_encoding.h"
#include "web/perform_web_exchange.h"

#include <string>

namespace tieba::forum {
namespace {

// How the mobile client names itself.
const std::string kClientAgentLine =
    "User-Agent: bdtb for Android " + std::string(kClientVersion) + "\r\n";

WebRequest postRequest(std::string address, std::string body, std::string cookies,
                       const SearchConnection& connection) {
    WebRequest request;
    request.address = std::move(address);
    request.method = "POST";
    request.body = std::move(body);
    request.cookies = std::move(cookies);
    request.proxy = connection.proxy;
    request.timeout = connection.timeout;
    return request;
}

// The exchange on this thread, ended at the time-out: no event loop to keep answering here.
WebExchange exchangeHere(const WebRequest& request) {
    // The deadline is fixed once, before the transfer starts, as now plus the request's time-out:
    // 60000 ms unless the connection sets another.
    platform::TransferCancel deadline(platform::TransferCancel::Clock::now() + request.timeout);
    return performWebExchange(request, deadline);
}

// A result for an exchange that brought no page to read.
SearchPageResult unanswered(const WebExchange& exchange) {
    SearchPageResult result;
    result.verdict = PageVerdict::NoAnswer;
    // Only a TimedOut outcome sets this; Failed and Cancelled give NoAnswer with timedOut false.
    result.timedOut = exchange.outcome == ExchangeOutcome::TimedOut;
    result.detail = exchange.error;
    return result;
}

WebExchange fetchWebPage(const SearchQuery& query, const SearchConnection& connection, int page) {
    // The window's bytes: GBK texts, every byte percent-encoded, the bar name again as UTF-8.
    const Text barName = utf8ToGbk(query.barName);
    const Text target = utf8ToGbk(query.target);
    // The options carry no author, so "un=" stays empty in the address.
    const Text address =
        searchAddress(connection.baseAddress, percentEncode(barName), percentEncode(target),
                      std::to_string(page), SearchOptions{query.sort, query.threadsOnly});
    return exchangeHere(postRequest(address, searchBody(percentEncodeUtf8(barName)),
                                    connection.webCookies, connection));
}

WebExchange fetchClientPage(const SearchQuery& query, const SearchConnection& connection,
                            int page) {
    // The client query takes the UTF-8 texts as they stand; only the web path converts them to
    // GBK.
    const ClientSearchQuery asked{query.barName, query.target, page, query.sort, query.threadsOnly};
    WebRequest request = postRequest(clientSearchAddress(connection.clientAddress),
                                     clientSearchBody(asked), connection.clientCookies, connection);
    // These headers hold just the client's User-Agent line, ended by CR LF.
    request.extraHeaders = kClientAgentLine;
    return exchangeHere(request);
}

SearchPageResult readWebPage(const WebExchange& exchange, const SearchConnection& connection,
                             int page) {
    SearchPageResult result;
    // The status is copied first so every verdict below keeps it, including an error status that
    // came back with a verification page.
    result.status = exchange.status;
    switch (classifySearchExchange(exchange)) {
    case SearchPageClass::Results:
    // NoResults is read too and gives the verdict Posts with an empty list, so a search that found
    // nothing stays distinct from a page that was not understood.
    case SearchPageClass::NoResults: {
        ResultPageReading reading =
            readResultPage(exchange.body, connection.baseAddress, page, contentTypeOf(exchange));
        result.verdict = PageVerdict::Posts;
        result.posts = std::move(reading.posts);
        result.lastPage = reading.lastPage;
        return result;
    }
    case SearchPageClass::Verification:
        result.verdict = PageVerdict::Verification;
        return result;
    case SearchPageClass::Refused:
        result.verdict = PageVerdict::Refused;
        return result;
    case SearchPageClass::Unrecognised:
        result.verdict = PageVerdict::Unrecognised;
        return result;
    // Failed also covers a failed transfer, unless one of its redirects already pointed at
    // verification.
    case SearchPageClass::Failed:
        // An empty 200 is an answer of sorts, but nothing to read: counted with no answer.
    case SearchPageClass::TimedOut:
    case SearchPageClass::Cancelled:
        break;
    }
    SearchPageResult none = unanswered(exchange);
    // unanswered leaves status at 0, so the exchange's status is put back here.
    none.status = exchange.status;
    return none;
}

SearchPageResult readClientPage(const WebExchange& exchange, const SearchConnection& connection,
                                int page) {
    // Unlike the web path, a failed transfer is NoAnswer here even when its redirects led to
    // verification.
    if (exchange.outcome != ExchangeOutcome::Answered) {
        return unanswered(exchange);
    }
    SearchPageResult result;
    result.status = exchange.status;
    // Checked before the status, so a redirect to the captcha counts as Verification even when the
    // final status is 400 or above.
    if (ledToVerification(exchange)) {
        result.verdict = PageVerdict::Verification;
        return result;
    }
    if (exchange.status >= 400) {
        result.verdict =
            holdsVerificationPage(exchange.body) ? PageVerdict::Verification : PageVerdict::Refused;
        return result;
    }
    // Only answers with a status below 400 reach the JSON reader.
    ClientSearchReply reply = readClientSearchReply(exchange.body, connection.baseAddress, page);
    switch (reply.kind) {
    case ClientSearchReply::Kind::Posts:
        result.verdict = PageVerdict::Posts;
        result.posts = std::move(reply.posts);
        // Only the client path fills hasMore; the web path leaves it empty.
        result.lastPage = reply.page.totalPage;
        result.hasMore = reply.page.hasMore;
        return result;
    case ClientSearchReply::Kind::Busy: // still a refusal here, its code kept
    case ClientSearchReply::Kind::Refused:
        result.verdict = PageVerdict::Refused;
        result.errorCode = reply.errorCode;
        result.detail = std::move(reply.errorMessage);
        return result;
    case ClientSearchReply::Kind::Unrecognised:
        break;
    }
    // An answer the JSON reader cannot place may be the HTML verification page.
    result.verdict = holdsVerificationPage(exchange.body) ? PageVerdict::Verification
                                                          : PageVerdict::Unrecognised;
    return result;
}

} // namespace

WebExchange fetchSearchPage(SearchSourceKind source, const SearchQuery& query,
                            const SearchConnection& connection, int page) {
    // Every source other than Web takes the client path.
    return source == SearchSourceKind::Web ? fetchWebPage(query, connection, page)
                                           : fetchClientPage(query, connection, page);
}

SearchPageResult readSearchPage(SearchSourceKind source, const WebExchange& exchange,
                                const SearchConnection& connection, int page) {
    return source == SearchSourceKind::Web ? readWebPage(exchange, connection, page)
                                           : readClientPage(exchange, connection, page);
}

} // namespace tieba::forum
