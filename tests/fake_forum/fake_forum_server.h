#pragma once

#include "tests/fake_forum/fake_client_search.h"
#include "tests/fake_forum/fake_mobile_search.h"
#include "tests/fake_forum/rich_result_page_builder.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A fake of the forum on 127.0.0.1: answers POST /f/search/res with a GBK result page for the
// requested "pn", POST /c/s/searchpost as the client interface does (the sign checked), GET
// /mo/q/search/thread as the mobile search does (the login, query and headers checked), and
// records every request. The window's and the command line's tests and the demo use it.
namespace tieba::fakeforum {

enum class PageVariant {
    Normal,
    CrLfLines,         // lines end in CR LF: nothing can be cut
    MarkupInTitles,    // <em> tags inside titles
    CapitalNavigation, // the navigation marker's letters in capitals
    NoLastPageLink,    // the pager lacks the link to the last page
    EmptyPage,         // 200 with an empty body
    // What the forum has answered programs with since 2025-2026:
    VerificationWith403, // 403 and the GBK "百度安全验证" page
    VerificationWith200, // 200 and the verification page in UTF-8
    RedirectToCaptcha,   // 302 to /static/captcha/ on this server, which answers it
    ServerError,         // 500
    ScriptShell,         // 200 and a page that scripts build, no result markup
    NoResultBlock,       // 200 and the forum's own "no result" block
};

struct RecordedRequest {
    std::string method;
    std::string target; // path and query, as sent
    std::string body;
    std::vector<std::string> headerLines; // as sent, each without CR LF
};

// Answers the next requests get instead of their page, in order, before the page comes back.
enum class Misbehaviour {
    Normal,      // the page itself, so that a later one can misbehave
    ServerError, // 500
    Forbidden,   // 403 with a plain page, no verification
    Silence,     // no answer at all; the client has to give up
};

// A page served as it stands for every search, whatever its "pn".
struct FixedPage {
    std::string body;
    std::string contentType = "text/html; charset=GBK"; // empty: no Content-Type header
    int status = 200;
};

class FakeForumServer {
public:
    // Listens on 127.0.0.1 at a port the system picks.
    FakeForumServer();
    ~FakeForumServer();
    FakeForumServer(const FakeForumServer&) = delete;
    FakeForumServer& operator=(const FakeForumServer&) = delete;

    int port() const;
    std::string baseAddress() const; // "http://127.0.0.1:PORT"

    void setResultCount(int count); // results on every page (default 10)
    void setLastPage(int lastPage); // "pn" of the last-page link (default 76)
    void setVariant(PageVariant variant);
    // Every answer waits this long first, as over a real network (default none).
    void setAnswerTime(std::chrono::milliseconds time);
    // The next requests wait this long each before they are answered, in order.
    void delayNextAnswers(std::vector<std::chrono::milliseconds> delays);
    // The next `count` requests are held unanswered until releaseHeldAnswers(), so a test can act
    // while a request surely waits, whatever the machine's load.
    void holdNextAnswers(int count);
    void releaseHeldAnswers();
    // The next requests get these answers first, one each.
    void misbehaveNext(std::vector<Misbehaviour> answers);

    // Result pages in the forum's full markup, every field on every hit, built from `shape` with
    // the requested "pn"; a page past shape.lastPage has no hits (the no-result block).
    // Without this the pages are the window's classic ones.
    void serveRichPages(std::optional<RichPageShape> shape);
    void setClientSearch(const FakeClientSearchSettings& settings);
    // Every search answered with this page; nullopt: the usual pages.
    void serveFixedPage(std::optional<FixedPage> page);
    // Every client search answered with this body (a refusal's JSON, or no JSON at all), the sign
    // unchecked; nullopt: the fake client interface's answers.
    void serveFixedClientAnswer(std::optional<std::string> body);
    void setMobileSearch(const FakeMobileSearchSettings& settings);
    // The next `count` mobile searches are answered "busy" (300003), whatever they ask.
    void answerMobileBusy(int count);
    // Every mobile search answered with this body as text/html, nothing checked; nullopt: the
    // fake mobile search's answers.
    void serveFixedMobileAnswer(std::optional<std::string> body);

    std::vector<RecordedRequest> requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Percent-decoding of a query value: "%D6%D0" => "\xD6\xD0".
std::string percentDecode(const std::string& value);

// The value of `key` in a query string ("a=1&pn=2", "pn" => "2"); empty when missing.
std::string queryValue(const std::string& target, const std::string& key);

} // namespace tieba::fakeforum
