/*
 * Runs one page of a search across the query's roads. searchPage asks each road in order through
 * askRoad, which rebuilds the request, exchanges it through the caller's SearchWaiting and reads
 * the answer, retrying while the Reason says waiting may help. The first road with a result page
 * ends the search. Each failing road is recorded and either hands on to the next road or stops the
 * search. The helpers after it let a caller plan the next page from the outcome.
 */
#include "forum/search_engine.h"

#include "forum/login_cookies.h"
#include "forum/retry_policy.h"
#include "forum/road_answers.h"
#include "forum/road_requests.h"
#include "platform/curl_transfer_cancel.h"
#include "web/perform_web_exchange.h"

#include <algorithm>
#include <thread>

namespace tieba::forum {
namespace {

// The body is kept apart from the answer because searchPage hands the web road's page back to the
// caller as webPage.
struct RoadResult {
    RoadAnswer answer;
    ByteSequence body;
    int tries = 0;
};

RoadResult askRoad(Road road, const SearchQuery& query, const SearchSettings& settings,
                   const SearchWaiting& waiting) {
    RoadResult result;
    for (;;) {
        ++result.tries;
        WebExchange exchange = waiting.exchange(road, roadRequest(road, query, settings));
        result.answer = readRoadAnswer(road, exchange, settings, query.page);
        result.body = std::move(exchange.body);
        const std::optional<Reason> failure = result.answer.failure;
        // retries counts further tries: with retries 2 a road is tried at most three times,
        // pausing 1 s and then 2 s between tries; with 0 it is tried once.
        if (!failure || !worthRetrying(*failure) || result.tries > settings.retries) {
            return result;
        }
        waiting.pause(retryPause(result.tries));
    }
}

bool roadCanSearch(Road road, const SearchQuery& query, const SearchSettings& settings) {
    switch (road) {
    case Road::Web:
        break;
    case Road::Client: // one bar, pages from 1
        return !query.barName.empty() && query.page >= 1;
    case Road::Mobile: // a login, and a safe way to send it
        return query.page >= 1 && hasMobileLogin(settings) &&
               loginMayTravelTo(settings.mobileAddress);
    }
    return true;
}

} // namespace

bool SearchOutcome::cancelled() const {
    return std::any_of(failures.begin(), failures.end(),
                       [](const RoadFailure& f) { return f.reason == Reason::Cancelled; });
}

// A failure is final only when no road answered. When every road was skipped the list is empty and
// this is nullptr too.
const RoadFailure* SearchOutcome::finalFailure() const {
    return answeredBy || failures.empty() ? nullptr : &failures.back();
}

SearchOutcome searchPage(const SearchQuery& query, const SearchSettings& settings,
                         const SearchWaiting& waiting) {
    SearchOutcome outcome;
    for (const Road road : query.roads) {
        if (!roadCanSearch(road, query, settings)) {
            continue;
        }
        RoadResult result = askRoad(road, query, settings, waiting);
        // The web page is kept even when its answer failed, so the caller still has what came
        // back.
        if (road == Road::Web) {
            outcome.webPage = std::move(result.body);
        }
        RoadAnswer& answer = result.answer;
        if (!answer.failure) {
            outcome.answeredBy = road;
            outcome.posts = std::move(answer.posts);
            outcome.facts = std::move(answer.facts);
            outcome.pageCut = answer.cut;
            return outcome;
        }
        outcome.failures.push_back(RoadFailure{road, *answer.failure, answer.status,
                                               answer.errorCode, std::move(answer.detail),
                                               result.tries, answer.transferFailure, answer.cut});
        // Cancelled, TimedOut, NoAnswer and ClientBusy stop the search here, leaving the later
        // roads unasked.
        if (!leavesRoomForAnotherRoad(*answer.failure)) {
            break;
        }
    }
    return outcome;
}

bool hasMobileLogin(const SearchSettings& settings) {
    return hasLogin(settings.mobileCookies) || cookiesTxtHasLogin(settings.cookieJar);
}

std::vector<Road> roadsForNextPage(const std::vector<Road>& roads, const SearchOutcome& outcome) {
    if (!outcome.answeredBy) {
        return roads;
    }
    // With roads Web, Client, Mobile and Client answering, the next page asks Client then Mobile;
    // a road missing from the list keeps the whole list.
    const auto answered = std::find(roads.begin(), roads.end(), *outcome.answeredBy);
    return answered == roads.end() ? roads : std::vector<Road>(answered, roads.end());
}

bool isLastPage(const PageFacts& facts, std::int64_t page) {
    // has_more, where given, wins over the pager: false means the last page even if lastPage is
    // larger. Without either fact no page is the last.
    if (facts.hasMore) {
        return !*facts.hasMore;
    }
    return facts.lastPage && page >= *facts.lastPage;
}

bool tellsOfLaterPages(const PageFacts& facts, std::int64_t page) {
    // With lastPage 5, page 3 tells of later pages and page 5 does not; with neither fact, none is
    // told of.
    return (facts.hasMore || facts.lastPage) && !isLastPage(facts, page);
}

SearchWaiting blockingWaiting() {
    return {
        [](Road, WebRequest request) {
            // The deadline is set for each exchange, so every retry gets the full time-out again.
            platform::TransferCancel deadline(platform::TransferCancel::Clock::now() +
                                              request.timeout);
            return performWebExchange(request, deadline);
        },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
    };
}

} // namespace tieba::forum
