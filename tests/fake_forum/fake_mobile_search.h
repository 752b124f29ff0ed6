#pragma once

#include <optional>
#include <string>
#include <vector>

// A fake of the forum's mobile search, GET /mo/q/search/thread, as the app's logged-in web view
// asks it. It checks the login among the request's cookies, the query against the app's two
// forms (one bar, every bar) and the web view's headers, and answers JSON posts for the
// requested "pn". Pure functions, so tests can call them directly and a server can answer with
// them.
namespace tieba::fakeforum {

struct FakeMobileSearchSettings {
    std::string bduss = "fake-bduss-5c3e";   // the login it accepts; the values are never shown
    std::string stoken = "fake-stoken-9a1d"; // by the program, so tests look for them
    int totalPages = 3;                      // has_more is 0 on the last one
    bool numbersAsTexts = false;             // no, tid, pid, cid, time and the page figures
    int deregisteredEvery = 0;               // every Nth post's user has null names; 0: none
    int replyEvery = 0;                      // every Nth post is a reply inside a floor; 0: none
};

// The error the fake gives a query or headers that are not the app's.
inline constexpr long long kFakeMobileQueryError = 110003;
// What the forum answers now and then when its search is busy.
inline constexpr long long kFakeMobileBusy = 300003;

struct MobileSearchAnswer {
    int status = 200;
    std::string contentType; // the Content-Type line's value
    std::string body;
};

// The answer to `target` (path and query) with the request's header lines. Without the login
// (BDUSS and STOKEN as in `settings`) it is a login page in HTML, as the forum gives browsers;
// a query or headers the app would not send get kFakeMobileQueryError with the reason.
MobileSearchAnswer answerMobileSearch(const std::string& target,
                                      const std::vector<std::string>& headerLines,
                                      const FakeMobileSearchSettings& settings);

// The answer the forum gives when busy: {"no":300003,"error":"..."}.
MobileSearchAnswer busyMobileAnswer();

// Post `index` (from 0) of page `page` as a reader of the answer should show it; `barName` empty
// for the every-bar form, which lists posts of several bars.
struct FakeMobilePost {
    std::string title;   // markup-free, white space runs made one space
    std::string snippet; // likewise
    std::string bar;
    std::string author; // show_nickname, else user_name; empty for a deregistered user
    std::string time;   // ISO 8601 in UTC+8, from the C library's gmtime_r
    long long tid = 0;  // above 2^32, so that 32-bit readings fail
    long long pid = 0;
    std::optional<long long> cid; // a reply inside a floor; nullopt: the floor itself (cid 0)
    long long unixTime = 0;
};

FakeMobilePost fakeMobilePost(const std::string& barName, const std::string& target, int page,
                              int index, const FakeMobileSearchSettings& settings);

// The query value of `key` in `target`, percent-decoded; nullopt when the key is missing.
std::optional<std::string> decodedQueryValue(const std::string& target, const std::string& key);

} // namespace tieba::fakeforum
