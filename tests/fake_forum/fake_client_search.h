#pragma once

#include <optional>
#include <string>

// A fake of the forum's client search, POST /c/s/searchpost: it reads the form body, checks the
// sign by its own reckoning and answers JSON posts for the requested "pn", or an error code when
// the sign is wrong or missing. Pure functions, so tests can call them directly and a server can
// answer with them.
namespace tieba::fakeforum {

struct FakeClientSearchSettings {
    int postsPerPage = 20; // when the request names no "rn"
    int totalPages = 3;
    bool numbersAsTexts = false; // error_code, tid, pid, time and the page figures as "123"
    bool markupInTexts = false;  // <em> around the target, tags and runs of white space
};

// The error the fake refuses a bad sign with.
inline constexpr long long kFakeSignErrorCode = 340006;

struct ClientSearchAnswer {
    int status = 200; // the interface reports failures in the JSON, not in the status
    std::string body; // JSON, UTF-8
};

ClientSearchAnswer answerClientSearch(const std::string& formBody,
                                      const FakeClientSearchSettings& settings);

// Post `index` (from 0) of page `page` as a reader of the answer should show it. Its raw form in
// the answer escapes these texts as HTML, and with markupInTexts wraps them in tags.
struct FakeClientPost {
    std::string title;   // the target, then the page and index; white space runs made one space
    std::string snippet; // likewise
    std::string bar;     // the requested bar name
    std::string author;
    std::string time;  // ISO 8601 in UTC+8, from the C library's gmtime_r
    long long tid = 0; // above 2^32, so that 32-bit readings fail
    long long pid = 0;
    // Every fourth post (index 3, 7, ...) is a reply inside a floor; the others' answers say
    // "cid" 0 (index 1, 5, ...) or nothing.
    std::optional<long long> cid;
    long long unixTime = 0;
};

FakeClientPost fakeClientPost(const std::string& barName, const std::string& target, int page,
                              int index);

} // namespace tieba::fakeforum
