/*
 * FakeForumServer wraps a LoopbackHttpServer whose handler calls Impl::answer on the server's
 * threads. Impl holds all state behind one mutex, and every setter takes it, so a test can
 * reconfigure the fake between requests. Each request is recorded, may be held until released,
 * then gets either the next queued misbehaviour or replyTo. replyTo routes by path prefix:
 * captcha, mobile search and client search come first, then the page variants, a fixed page, and
 * finally rich or classic GBK result pages. The destructor releases held answers before it stops
 * the server.
 */
#include "tests/fake_forum/fake_forum_server.h"

#include "tests/fake_forum/refusal_pages.h"
#include "tests/fake_forum/result_page_builder.h"
#include "tests/support/gbk_literal.h"
#include "tests/support/loopback_http_server.h"

#include <charconv>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace tieba::fakeforum {

using testing::LoopbackHttpServer;
using testing::Reply;
using HttpRequest = testing::RecordedRequest;

// Everything the handler and the test's setters share; each member is read or changed under mutex.
struct FakeForumServer::Impl {
    mutable std::mutex mutex;
    int resultCount = 10;
    int lastPage = 76;
    PageVariant variant = PageVariant::Normal;
    // Consumed one per request, front first. Each entry overrides answerTime for that one request.
    std::deque<std::chrono::milliseconds> delays;
    std::vector<RecordedRequest> requests;
    std::deque<Misbehaviour> misbehaviours;
    std::chrono::milliseconds answerTime{0};
    std::optional<RichPageShape> richShape;
    // Emptied by serveRichPages, so pages built from an older shape are never served.
    std::map<int, std::string> richPages; // built pages of richShape, by "pn"
    std::optional<FixedPage> fixedPage;
    std::optional<std::string> fixedClientAnswer;
    FakeClientSearchSettings clientSearch;
    FakeMobileSearchSettings mobileSearch;
    // Counts down once per mobile search until it reaches zero.
    int mobileBusyLeft = 0;
    std::optional<std::string> fixedMobileAnswer;
    // toHold counts the requests still to be held. released lets held requests go and stays true
    // until the next holdNextAnswers call.
    int toHold = 0;
    bool released = false;
    std::condition_variable releasedChanged;
    std::unique_ptr<LoopbackHttpServer> server;

    // The whole answer is built under the lock, so requests are answered one at a time. The
    // request is recorded before the hold, so requests() already lists a request that is being
    // held.
    Reply answer(const HttpRequest& request) {
        std::unique_lock lock(mutex);
        requests.push_back(
            {request.method(), request.target(), request.body(), request.headerLines()});
        if (toHold > 0) {
            --toHold;
            // The wait gives up the mutex while it blocks, so the test thread can call
            // releaseHeldAnswers. Once released is true, requests still counted in toHold pass
            // without waiting.
            releasedChanged.wait(lock, [this] { return released; });
        }
        // The misbehaviour queue applies to every path, the mobile and client searches included.
        Reply reply = misbehaviours.empty() ? replyTo(request) : misbehave(request);
        // The delay is set on the reply rather than waited out here, so the mutex is not held
        // through it.
        reply.delay = answerTime;
        if (!delays.empty()) {
            reply.delay = delays.front();
            delays.pop_front();
        }
        return reply;
    }

    // Each call spends one queue entry. Normal spends its entry on the real answer, so that a
    // later entry can misbehave.
    Reply misbehave(const HttpRequest& request) {
        const Misbehaviour next = misbehaviours.front();
        misbehaviours.pop_front();
        switch (next) {
        case Misbehaviour::Normal:
            return replyTo(request);
        case Misbehaviour::ServerError:
            return testing::textReply("<html><body>Internal Server Error</body></html>", 500);
        case Misbehaviour::Forbidden:
            return testing::textReply("<html><body>Forbidden</body></html>", 403);
        case Misbehaviour::Silence:
            break;
        }
        return testing::silentReply();
    }

    Reply replyTo(const HttpRequest& request) {
        const std::string target = request.target();
        const std::string body = request.body();
        static const std::string kGbkPage = "Content-Type: text/html; charset=GBK\r\n";
        static const std::string kUtf8Page = "Content-Type: text/html; charset=UTF-8\r\n";
        // Comes before the variant switch, so RedirectToCaptcha's target is answered with the
        // verification page whatever the variant.
        if (target.rfind("/static/captcha/", 0) == 0) {
            return testing::textReply(verificationPage(), 200, kGbkPage);
        }
        if (target.rfind("/mo/q/search/thread", 0) == 0) {
            return mobileReply(request);
        }
        // Answered whatever the variant. A fixed answer skips the sign check and always comes back
        // with status 200.
        if (target.rfind("/c/s/searchpost", 0) == 0) {
            const ClientSearchAnswer answer = fixedClientAnswer
                                                  ? ClientSearchAnswer{200, *fixedClientAnswer}
                                                  : answerClientSearch(body, clientSearch);
            return testing::textReply(answer.body, answer.status,
                                      "Content-Type: application/json; charset=UTF-8\r\n");
        }
        // Normal, CrLfLines, MarkupInTitles, CapitalNavigation, NoLastPageLink and EmptyPage fall
        // through to the default case and are handled while pages are built.
        switch (variant) {
        case PageVariant::VerificationWith403:
            return testing::textReply(verificationPage(), 403, kGbkPage);
        case PageVariant::VerificationWith200:
            // The same page, converted from GBK, so it can be labelled UTF-8.
            return testing::textReply(testing::utf8FromGbk(verificationPage()), 200, kUtf8Page);
        case PageVariant::RedirectToCaptcha:
            return testing::redirectReply(
                302, "/static/captcha/tuxing.html?ak=c27bbc89afca0463650ac9bde68ebe06&backurl=x");
        case PageVariant::ServerError:
            return testing::textReply("<html><body>Internal Server Error</body></html>", 500);
        case PageVariant::ScriptShell:
            return testing::textReply(scriptShellPage(), 200, kUtf8Page);
        case PageVariant::NoResultBlock:
            return testing::textReply(noResultPage(), 200, kGbkPage);
        default:
            break;
        }
        // A fixed page replaces only search paths and yields to EmptyPage. An empty contentType
        // sends no header line at all.
        if (fixedPage && isSearch(target) && variant != PageVariant::EmptyPage) {
            const std::string contentType =
                fixedPage->contentType.empty() ? std::string()
                                               : "Content-Type: " + fixedPage->contentType + "\r\n";
            return testing::textReply(fixedPage->body, fixedPage->status, contentType);
        }
        // Paths other than searches get 200 with an empty body, because page() returns nothing for
        // them.
        return testing::textReply(page(target), 200, kGbkPage);
    }

    static bool isSearch(const std::string& target) {
        return target.rfind("/f/search/res", 0) == 0;
    }

    // Classic pages. A missing "pn" means page 1. kw and qw are percent-decoded into raw bytes,
    // GBK when the client sends GBK.
    std::string page(const std::string& target) {
        if (!isSearch(target) || variant == PageVariant::EmptyPage) {
            return {};
        }
        if (richShape) {
            return richPage(target);
        }
        ResultPageShape shape;
        shape.resultCount = resultCount;
        shape.lastPage = lastPage;
        const std::string pn = queryValue(target, "pn");
        int pageNumber = 1;
        std::from_chars(pn.data(), pn.data() + pn.size(), pageNumber);
        shape.pageNumber = pageNumber;
        shape.barName = percentDecode(queryValue(target, "kw"));
        shape.target = percentDecode(queryValue(target, "qw"));
        shape.crlfLines = variant == PageVariant::CrLfLines;
        shape.markupInTitles = variant == PageVariant::MarkupInTitles;
        shape.capitalNavigationMarker = variant == PageVariant::CapitalNavigation;
        shape.lastPageLink = variant != PageVariant::NoLastPageLink;
        return buildResultPage(shape);
    }

    std::string richPage(const std::string& target);

    // Order of precedence: a fixed body first, then the busy count, then the checked fake mobile
    // search.
    Reply mobileReply(const HttpRequest& request) {
        MobileSearchAnswer answer;
        if (fixedMobileAnswer) {
            answer = {200, "text/html; charset=UTF-8", *fixedMobileAnswer};
        } else if (mobileBusyLeft > 0) {
            --mobileBusyLeft;
            answer = busyMobileAnswer();
        } else {
            answer = answerMobileSearch(request.target(), request.headerLines(), mobileSearch);
        }
        return testing::textReply(answer.body, answer.status,
                                  "Content-Type: " + answer.contentType + "\r\n");
    }
};

// Works on a copy, so the stored shape stays as set. A missing "pn" keeps the shape's own
// pageNumber. A page past lastPage is built with no hits.
std::string FakeForumServer::Impl::richPage(const std::string& target) {
    RichPageShape shape = *richShape;
    const std::string pn = queryValue(target, "pn");
    std::from_chars(pn.data(), pn.data() + pn.size(), shape.pageNumber);
    if (shape.lastPage && shape.pageNumber > *shape.lastPage) {
        shape.hitCount = 0;
    }
    // Built once a page: the server's own work should not weigh in timings of its clients.
    auto [built, isNew] = richPages.try_emplace(shape.pageNumber);
    if (isNew) {
        built->second = buildRichResultPage(shape);
    }
    return built->second;
}

// The lambda holds a raw Impl pointer. It stays valid because the destructor resets the server
// before impl_ is destroyed.
FakeForumServer::FakeForumServer() : impl_(std::make_unique<Impl>()) {
    impl_->server = std::make_unique<LoopbackHttpServer>(
        [impl = impl_.get()](const HttpRequest& request) { return impl->answer(request); });
}

// The server goes first: its threads call into the state. Held answers must let go of them.
FakeForumServer::~FakeForumServer() {
    // Handler threads blocked in answer() return with their replies. Because released stays true,
    // any later request passes too.
    releaseHeldAnswers();
    impl_->server.reset();
}

// Replaces any earlier count rather than adding to it, and re-arms the hold by clearing released.
void FakeForumServer::holdNextAnswers(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->toHold = count;
    impl_->released = false;
}

void FakeForumServer::releaseHeldAnswers() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->released = true;
    }
    // Notified after the lock is dropped, so woken handlers do not block on it straight away.
    impl_->releasedChanged.notify_all();
}

int FakeForumServer::port() const {
    return impl_->server->port();
}

std::string FakeForumServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(port());
}

void FakeForumServer::setResultCount(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->resultCount = count;
}

void FakeForumServer::setLastPage(int lastPage) {
    std::lock_guard lock(impl_->mutex);
    impl_->lastPage = lastPage;
}

void FakeForumServer::setVariant(PageVariant variant) {
    std::lock_guard lock(impl_->mutex);
    impl_->variant = variant;
}

// Replaces the pending delays rather than appending to them. misbehaveNext does the same with its
// queue.
void FakeForumServer::delayNextAnswers(std::vector<std::chrono::milliseconds> delays) {
    std::lock_guard lock(impl_->mutex);
    impl_->delays.assign(delays.begin(), delays.end());
}

void FakeForumServer::setAnswerTime(std::chrono::milliseconds time) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerTime = time;
}

void FakeForumServer::misbehaveNext(std::vector<Misbehaviour> answers) {
    std::lock_guard lock(impl_->mutex);
    impl_->misbehaviours.assign(answers.begin(), answers.end());
}

// The cache is cleared along with the shape. nullopt goes back to the classic pages.
void FakeForumServer::serveRichPages(std::optional<RichPageShape> shape) {
    std::lock_guard lock(impl_->mutex);
    impl_->richShape = std::move(shape);
    impl_->richPages.clear();
}

void FakeForumServer::serveFixedPage(std::optional<FixedPage> page) {
    std::lock_guard lock(impl_->mutex);
    impl_->fixedPage = std::move(page);
}

void FakeForumServer::serveFixedClientAnswer(std::optional<std::string> body) {
    std::lock_guard lock(impl_->mutex);
    impl_->fixedClientAnswer = std::move(body);
}

void FakeForumServer::setClientSearch(const FakeClientSearchSettings& settings) {
    std::lock_guard lock(impl_->mutex);
    impl_->clientSearch = settings;
}

void FakeForumServer::setMobileSearch(const FakeMobileSearchSettings& settings) {
    std::lock_guard lock(impl_->mutex);
    impl_->mobileSearch = settings;
}

void FakeForumServer::answerMobileBusy(int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->mobileBusyLeft = count;
}

void FakeForumServer::serveFixedMobileAnswer(std::optional<std::string> body) {
    std::lock_guard lock(impl_->mutex);
    impl_->fixedMobileAnswer = std::move(body);
}

// Returns a copy taken under the lock, so the caller can read it while requests keep arriving.
std::vector<RecordedRequest> FakeForumServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// Needs two hex digits after '%', in either case: "a%2Fb" becomes "a/b". "%4" at the end or "%zz"
// stays literal. '+' is left as it is; form bodies turn it into a space beforehand.
std::string percentDecode(const std::string& value) {
    std::string decoded;
    for (std::size_t i = 0; i < value.size(); ++i) {
        unsigned byte = 0;
        if (value[i] == '%' && i + 2 < value.size() &&
            std::from_chars(value.data() + i + 1, value.data() + i + 3, byte, 16).ptr ==
                value.data() + i + 3) {
            decoded += static_cast<char>(byte);
            i += 2;
        } else {
            decoded += value[i];
        }
    }
    return decoded;
}

// Returns the raw, undecoded value of the first pair whose text starts with key and '=', so "pnx="
// does not match "pn". No '?' gives an empty string, as does a missing key or an empty value. The
// `<=` bound also visits the empty pair after a trailing '&'.
std::string queryValue(const std::string& target, const std::string& key) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    std::size_t at = query + 1;
    while (at <= target.size()) {
        const std::size_t end = std::min(target.find('&', at), target.size());
        const std::string pair = target.substr(at, end - at);
        if (pair.rfind(key + "=", 0) == 0) {
            return pair.substr(key.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

} // namespace tieba::fakeforum
