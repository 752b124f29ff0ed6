#pragma once

#include "forum/post.h"
#include "forum/search_request.h"
#include "text/gbk_text.h"
#include "web/web_exchange.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one way both programs search the forum: one result page asked of one road after another,
// each answer classified once, retried where waiting may help, and one value back that says what
// was found or why nothing was.
namespace tieba::forum {

// Where a search can be asked.
enum class Road {
    Web,    // the forum's post-search page, POST /f/search/res, GBK HTML
    Client, // the interface of the forum's mobile client, POST /c/s/searchpost, JSON; one bar
    Mobile, // the mobile app's search with the user's login, GET /mo/q/search/thread, JSON; one
            // bar or every bar
};

// The window's own texts for the web road, so that its request stays byte for byte what it is:
// GBK bar name and target, and the page number as the window writes it (" 3" and "-1" included).
struct WindowWebForm {
    Text barName;
    Text target;
    Text pageText;
};

// What to search. Texts are UTF-8.
struct SearchQuery {
    std::string barName; // empty: every bar (the web and the mobile road)
    std::string target;
    std::int64_t page = 1; // from 1; a road that needs a page number skips anything below
    SortOrder sort = SortOrder::Newest;
    bool threadsOnly = false;
    std::string author; // empty: every author; the web road asks for this author's posts only
    std::vector<Road> roads{Road::Web};      // asked in this order until one gives a result page
    std::optional<WindowWebForm> windowForm; // given: the web road sends these bytes instead
};

// Where and how to ask.
struct SearchSettings {
    std::string webAddress;    // "http://tieba.baidu.com"
    std::string clientAddress; // "http://tiebac.baidu.com"
    std::string proxy;         // "host:port"; empty: direct
    std::string webCookies;    // the text of a Cookie line for the web road; empty: none
    std::string clientCookies; // and for the client road
    std::string mobileAddress; // "https://tieba.baidu.com"
    std::string mobileCookies; // for the mobile road: the login, BDUSS at least (login_cookies.h)
    // A Netscape cookies.txt in place of the three lines: the login's cookies from it for the
    // mobile road only, the others for the web and client roads.
    std::string cookieJar;
    std::chrono::milliseconds timeout{60000};
    int retries = 0;                       // further tries where waiting may help
    std::optional<int> clientPostsPerPage; // nullopt: the client's usual page size
    bool readWebPosts = true; // false: a caller that cuts the web page itself skips the HTML reader
};

// How the caller waits: the window keeps its events running and may cancel; the command line
// simply blocks. Both may be called from several threads at once by a caller that searches ahead.
struct SearchWaiting {
    // Performs one exchange of `road` and returns once it has ended.
    std::function<WebExchange(Road road, WebRequest request)> exchange;
    // Waits before a retry.
    std::function<void(std::chrono::milliseconds pause)> pause;
};

// Why a road gave no result page. One list that each program words in its own way.
enum class Reason {
    Verification,  // the forum asks for a security check first
    Refused,       // an HTTP status from 400 to 499 (not verification)
    ServerFailure, // an HTTP status of 500 or above, after the retries
    Unrecognised,  // an answer that is no result page or interface answer we know
    NoAnswer,      // no response, or an empty one, after the retries (detail: libcurl's words)
    TimedOut,      // no response within the time-out, after the retries
    Cancelled,     // the caller stopped the wait (the window is closing)
    ClientError,   // the client interface or the mobile search answered with an error code
    ClientBusy,    // the client interface or the mobile search was busy (its code kept), after
                   // the retries
};

struct RoadFailure {
    Road road = Road::Web;
    Reason reason = Reason::NoAnswer;
    int status = 0;                     // the HTTP status; 0 without a response
    std::optional<long long> errorCode; // the interface's, with ClientError and ClientBusy
    std::string detail;                 // the interface's error text, or libcurl's words
    int tries = 1;
    // With NoAnswer: what kind of failure libcurl's words tell of.
    platform::TransferFailure transferFailure = platform::TransferFailure::None;
    bool answerCut = false; // the answer stopped at the size limit (kMaxPageBytes)
};

// What a result page says about the search as a whole, where it says it.
struct PageFacts {
    std::optional<std::int64_t> lastPage;
    std::optional<std::int64_t> totalHits;
    std::optional<bool> hasMore;
    Text navigation; // the web page's navigation text, GBK as cut; empty elsewhere
};

struct SearchOutcome {
    std::optional<Road> answeredBy; // the road whose result page was read; nullopt: none
    std::vector<Post> posts;        // every hit of that page, every field
    PageFacts facts;
    std::vector<RoadFailure> failures; // each road that gave no result page, in the order asked
    // The page that answered stopped at the size limit (kMaxPageBytes): the posts after the cut
    // are missing, and a post the cut went through is left out.
    bool pageCut = false;
    ByteSequence
        webPage; // the web road's answer as it came (empty without one): the window cuts it

    bool cancelled() const;
    // The failure that ended the search when no road answered; nullptr when one did.
    const RoadFailure* finalFailure() const;
};

// Asks query.page of each road in query.roads in turn. A road is left for the next one only
// when its answer is a refusal, a verification, a server failure, an error code or an unknown
// page; no answer, a time-out and a busy interface end the search there, since another road
// would fare no better. The client road is skipped without a bar name or a page number from 1;
// the mobile road without a page number from 1, without a login (hasMobileLogin) or
// when mobileAddress is no place to send it (loginMayTravelTo). Where the mobile search lacks the
// query's combination of bar, sort and threads only it is asked the nearest it has
// (mobileSearchGap says which). The login cookies go to the mobile road alone: the other roads'
// cookies are sent without them.
SearchOutcome searchPage(const SearchQuery& query, const SearchSettings& settings,
                         const SearchWaiting& waiting);

// A login for the mobile road: a BDUSS with a value in mobileCookies or in the cookies.txt.
bool hasMobileLogin(const SearchSettings& settings);

// The roads to ask for the next page: once a later road has answered, the search stays on it.
std::vector<Road> roadsForNextPage(const std::vector<Road>& roads, const SearchOutcome& outcome);

// The page says it is the last one: its pager's last page, or the interface's has_more.
bool isLastPage(const PageFacts& facts, std::int64_t page);

// A page after `page` is known to exist: only one the page tells of.
bool tellsOfLaterPages(const PageFacts& facts, std::int64_t page);

// Waiting on the calling thread, ended at the request's time-out; pauses sleep.
SearchWaiting blockingWaiting();

} // namespace tieba::forum
