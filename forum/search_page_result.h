#pragma once

#include "forum/post.h"
#include "forum/search_request.h"
#include "web/web_exchange.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One result page asked of either of the forum's search interfaces, and what it came to: the
// shape the command line reads every page in, whatever its source.
namespace tieba::forum {

// What to search; texts in UTF-8.
struct SearchQuery {
    std::string barName; // empty: every bar (the web search only)
    std::string target;
    SortOrder sort = SortOrder::Newest;
    bool threadsOnly = false;
};

// Where and how to ask.
struct SearchConnection {
    std::string baseAddress;   // the forum's web address: "http://tieba.baidu.com"
    std::string clientAddress; // the client interface's address: "http://tiebac.baidu.com"
    std::string proxy;         // "host:port"; empty: direct
    std::string webCookies;    // Cookie line text for the web search; empty: none
    std::string clientCookies; // and for the client interface
    std::string cookieJar;     // a Netscape cookies.txt for both, in place of the two lines
    std::chrono::milliseconds timeout{60000};
};

enum class PageVerdict {
    Posts,        // a result page; `posts` may still be empty
    Verification, // the forum asks for a security check
    Refused,      // an HTTP error status, or the client interface's error code
    Unrecognised, // an answer that is no result page we know
    NoAnswer,     // timed out, or no response at all
};

struct SearchPageResult {
    PageVerdict verdict = PageVerdict::NoAnswer;
    std::vector<Post> posts;
    std::optional<int> lastPage;        // the last result page, when the page tells it
    std::optional<bool> hasMore;        // whether a later page exists, when the page tells it
    int status = 0;                     // the HTTP status; 0 without a response
    bool timedOut = false;              // NoAnswer because the time-out passed
    std::optional<long long> errorCode; // the client interface's, when it refused
    std::string detail;                 // the client interface's error message, or libcurl's words
};

enum class SearchSourceKind { Web, Client };

// The exchange for page `page` (from 1), on the calling thread until its answer or the time-out:
// the web post search with the window's request (the command line's sort and threads-only
// added), or the client interface (one bar only, kClientPostsPerPage posts a page).
WebExchange fetchSearchPage(SearchSourceKind source, const SearchQuery& query,
                            const SearchConnection& connection, int page);

// What that exchange came to: a web page is classified, then read by the HTML reader (a CR LF
// page lists its posts here); a client answer is read as its JSON.
SearchPageResult readSearchPage(SearchSourceKind source, const WebExchange& exchange,
                                const SearchConnection& connection, int page);

} // namespace tieba::forum
