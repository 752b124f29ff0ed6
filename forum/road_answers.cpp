/*
 * Turns one finished exchange into a RoadAnswer for the road that made it: either posts and page
 * facts with no failure, or a Reason with the status, the transfer failure and the cut flag kept
 * for the report. Each road checks its signs in a fixed order: an ended transfer, then a
 * verification or an HTTP error, then the body's own content. The first check that matches
 * decides. readRoadAnswer only picks the reader by road, and searchPage reads the result to decide
 * whether to retry or move on.
 */
#include "forum/road_answers.h"

#include "forum/client_search_reply.h"
#include "forum/exchange_content_type.h"
#include "forum/mobile_search_reply.h"
#include "forum/result_page_cuts.h"
#include "forum/result_page_reader.h"
#include "forum/search_page_class.h"

#include <limits>

namespace tieba::forum {
namespace {

// Posts carry their page as an int; pages past that range never come back from the forum.
int postPage(std::int64_t page) {
    // Clamps rather than converting out of range, so a page above INT_MAX is stored as INT_MAX
    // instead of some other number.
    return page > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(page);
}

// The base of every failed answer: posts and facts stay empty, so a caller tells success only by
// failure being nullopt.
RoadAnswer failed(Reason reason, const WebExchange& exchange) {
    RoadAnswer answer;
    answer.failure = reason;
    answer.status = exchange.status;
    answer.transferFailure = exchange.failure;
    answer.cut = exchange.bodyCut;
    return answer;
}

// Nothing to read: the exchange itself ended without a page.
std::optional<Reason> unanswered(const WebExchange& exchange) {
    // Only an Answered exchange goes on to be read. The other three outcomes map one to one onto a
    // Reason, and a Failed transfer counts as NoAnswer, which worthRetrying retries.
    switch (exchange.outcome) {
    case ExchangeOutcome::Cancelled:
        return Reason::Cancelled;
    case ExchangeOutcome::TimedOut:
        return Reason::TimedOut;
    case ExchangeOutcome::Failed:
        return Reason::NoAnswer;
    case ExchangeOutcome::Answered:
        break;
    }
    return std::nullopt;
}

Reason refusalOf(int status) {
    // A status from 500 up is a server failure, which is retried. Anything lower, for example 403
    // or 404, is a plain refusal that is not retried but lets the next road be asked.
    return status >= 500 ? Reason::ServerFailure : Reason::Refused;
}

} // namespace

RoadAnswer readWebAnswer(const WebExchange& exchange, const SearchSettings& settings,
                         std::int64_t page) {
    // The classifier decides before any status is looked at, so a verification page is
    // Verification whatever its status. Results and NoResults both give a success; NoResults
    // simply leaves the posts empty.
    switch (classifySearchExchange(exchange)) {
    case SearchPageClass::Results:
    case SearchPageClass::NoResults: {
        RoadAnswer answer;
        answer.status = exchange.status;
        answer.cut = exchange.bodyCut;
        // As the window's texts see the page: up to its first zero byte.
        const std::string_view body = exchange.body;
        answer.facts.navigation = resultPage::navigationText(body.substr(0, body.find('\0')));
        // The navigation text is read even when the posts are not, so a caller that cuts the page
        // itself still gets it.
        if (!settings.readWebPosts) {
            return answer;
        }
        ResultPageReading reading =
            readResultPage(exchange.body, settings.webAddress, postPage(page),
                           contentTypeOf(exchange), exchange.bodyCut);
        answer.posts = std::move(reading.posts);
        answer.facts.lastPage = reading.lastPage;
        return answer;
    }
    case SearchPageClass::Verification:
        return failed(Reason::Verification, exchange);
    case SearchPageClass::Refused:
        return failed(refusalOf(exchange.status), exchange);
    case SearchPageClass::Unrecognised:
        return failed(Reason::Unrecognised, exchange);
    case SearchPageClass::TimedOut:
        return failed(Reason::TimedOut, exchange);
    case SearchPageClass::Cancelled:
        return failed(Reason::Cancelled, exchange);
    case SearchPageClass::Failed:
        // An empty 200 is an answer of sorts, but nothing to read: counted with no answer.
        break;
    }
    // Failed falls through to here; libcurl's words in exchange.error become the detail.
    RoadAnswer none = failed(Reason::NoAnswer, exchange);
    none.detail = exchange.error;
    return none;
}

RoadAnswer readClientAnswer(const WebExchange& exchange, const SearchSettings& settings,
                            std::int64_t page) {
    // An exchange that ended without a page is reported before its body or status is looked at.
    if (const std::optional<Reason> reason = unanswered(exchange)) {
        RoadAnswer none = failed(*reason, exchange);
        none.detail = exchange.error;
        return none;
    }
    // Checked before the status, so an exchange that led to a verification is reported as
    // Verification whatever its status.
    if (ledToVerification(exchange)) {
        return failed(Reason::Verification, exchange);
    }
    // An error status still has its body checked, since a verification page can come back with a
    // 4xx or 5xx status.
    if (exchange.status >= 400) {
        return failed(holdsVerificationPage(exchange.body) ? Reason::Verification
                                                           : refusalOf(exchange.status),
                      exchange);
    }
    ClientSearchReply reply =
        readClientSearchReply(exchange.body, settings.webAddress, postPage(page));
    // Busy becomes ClientBusy, which is retried and then ends the search; Refused becomes
    // ClientError, which lets the next road be asked. Both keep the interface's code and message.
    switch (reply.kind) {
    case ClientSearchReply::Kind::Posts: {
        RoadAnswer answer;
        answer.status = exchange.status;
        answer.cut = exchange.bodyCut; // JSON cut short does not parse: never here in practice
        answer.posts = std::move(reply.posts);
        answer.facts.lastPage = reply.page.totalPage;
        answer.facts.totalHits = reply.page.totalCount;
        answer.facts.hasMore = reply.page.hasMore;
        return answer;
    }
    case ClientSearchReply::Kind::Busy:
    case ClientSearchReply::Kind::Refused: {
        RoadAnswer refused = failed(
            reply.kind == ClientSearchReply::Kind::Busy ? Reason::ClientBusy : Reason::ClientError,
            exchange);
        refused.errorCode = reply.errorCode;
        refused.detail = std::move(reply.errorMessage);
        return refused;
    }
    case ClientSearchReply::Kind::Unrecognised:
        break;
    }
    // A body that is not the JSON we know may still be a verification page; anything else is
    // Unrecognised.
    return failed(holdsVerificationPage(exchange.body) ? Reason::Verification
                                                       : Reason::Unrecognised,
                  exchange);
}

RoadAnswer readMobileAnswer(const WebExchange& exchange, const SearchSettings& settings,
                            std::int64_t page) {
    if (const std::optional<Reason> reason = unanswered(exchange)) {
        RoadAnswer none = failed(*reason, exchange);
        none.detail = exchange.error;
        return none;
    }
    // Any status from 400 goes straight to Refused or ServerFailure without the body being read.
    if (exchange.status >= 400) {
        return failed(refusalOf(exchange.status), exchange);
    }
    MobileSearchReply reply =
        readMobileSearchReply(exchange.body, settings.webAddress, postPage(page));
    switch (reply.kind) {
    case MobileSearchReply::Kind::Posts: {
        RoadAnswer answer;
        answer.status = exchange.status;
        answer.posts = std::move(reply.posts);
        answer.facts.hasMore = reply.hasMore;
        return answer;
    }
    case MobileSearchReply::Kind::Refused: {
        // Only the one busy code becomes ClientBusy and is retried; every other code is
        // ClientError.
        RoadAnswer refused =
            failed(reply.errorCode == kMobileSearchBusy ? Reason::ClientBusy : Reason::ClientError,
                   exchange);
        refused.errorCode = reply.errorCode;
        refused.detail = std::move(reply.errorMessage);
        return refused;
    }
    case MobileSearchReply::Kind::Unrecognised:
        break;
    }
    return failed(Reason::Unrecognised, exchange);
}

RoadAnswer readRoadAnswer(Road road, const WebExchange& exchange, const SearchSettings& settings,
                          std::int64_t page) {
    // Road::Web, and any value outside the three named ones, falls through to the web reader.
    switch (road) {
    case Road::Web:
        break;
    case Road::Client:
        return readClientAnswer(exchange, settings, page);
    case Road::Mobile:
        return readMobileAnswer(exchange, settings, page);
    }
    return readWebAnswer(exchange, settings, page);
}

} // namespace tieba::forum
