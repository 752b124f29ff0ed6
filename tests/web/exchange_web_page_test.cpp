// The web call's record of an exchange: what it says for each way an exchange can end.
#include "platform/curl_cookie_store.h"
#include "tests/support/loopback_http_server.h"
#include "tests/web/scripted_event_pump.h"
#include "web/exchange_web_page.h"
#include "web/perform_web_exchange.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

namespace tieba {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::LoopbackHttpServer;
using testing::RecordedRequest;

class ExchangeWebPage : public ::testing::Test {
protected:
    void SetUp() override { platform::clearStoredCookies(); }
    void TearDown() override { platform::clearStoredCookies(); }
};

WebRequest requestFor(std::string address, std::chrono::milliseconds timeout = 10s) {
    WebRequest request;
    request.address = std::move(address);
    request.timeout = timeout;
    return request;
}

TEST_F(ExchangeWebPage, AnAnswerCarriesStatusHeadersCookiesAndBody) {
    LoopbackHttpServer server([](const RecordedRequest&) {
        return testing::textReply("<p>gone</p>", 403, "Set-Cookie: a=1; path=/\r\n");
    });
    const WebExchange exchange = exchangeWebPage(requestFor(server.url("/f?x=1")));
    EXPECT_EQ(exchange.outcome, ExchangeOutcome::Answered);
    EXPECT_EQ(exchange.status, 403);
    EXPECT_EQ(exchange.body, "<p>gone</p>");
    EXPECT_EQ(exchange.cookies, "a=1;");
    EXPECT_TRUE(exchange.rawHeaders.starts_with("HTTP/1.1 403 "));
    EXPECT_TRUE(exchange.redirects.empty());
    EXPECT_EQ(exchange.finalAddress, server.url("/f?x=1"));
    EXPECT_EQ(exchange.error, "");
}

// Every hop's Location in order, relative ones read against the hop; the final address is the
// last one asked. A redirect that is not followed still counts as one.
TEST_F(ExchangeWebPage, RedirectsAreListedInOrder) {
    LoopbackHttpServer server([&](const RecordedRequest& request) {
        if (request.target() == "/a") {
            return testing::redirectReply(302, "/b");
        }
        if (request.target() == "/b") {
            return testing::redirectReply(301, server.url("/static/captcha/c?x=1"));
        }
        return testing::textReply("captcha");
    });
    const WebExchange followed = exchangeWebPage(requestFor(server.url("/a")));
    EXPECT_EQ(followed.outcome, ExchangeOutcome::Answered);
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.redirects,
              (std::vector<std::string>{server.url("/b"), server.url("/static/captcha/c?x=1")}));
    EXPECT_EQ(followed.finalAddress, server.url("/static/captcha/c?x=1"));

    WebRequest kept = requestFor(server.url("/a"));
    kept.followRedirects = false;
    const WebExchange first = exchangeWebPage(kept);
    EXPECT_EQ(first.status, 302);
    EXPECT_EQ(first.redirects, std::vector<std::string>{server.url("/b")});
    EXPECT_EQ(first.finalAddress, server.url("/a"));
}

TEST_F(ExchangeWebPage, NoAnswerIsAFailureWithLibcurlsWords) {
    int closedPort = 0;
    {
        LoopbackHttpServer gone([](const RecordedRequest&) { return testing::textReply(""); });
        closedPort = gone.port();
    }
    const WebExchange refused =
        exchangeWebPage(requestFor("http://127.0.0.1:" + std::to_string(closedPort) + "/"));
    EXPECT_EQ(refused.outcome, ExchangeOutcome::Failed);
    EXPECT_TRUE(refused.sent);
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.error, "");

    const WebExchange unmade = exchangeWebPage(requestFor("http://127.0.0.1:70000/"));
    EXPECT_EQ(unmade.outcome, ExchangeOutcome::Failed);
    EXPECT_FALSE(unmade.sent);
}

// Greets each connection with plain HTTP at once, without waiting for a request: what a TLS
// client meets at a port that speaks no TLS.
class PlainGreeter {
public:
    PlainGreeter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection >= 0) {
                const std::string_view greeting = "HTTP/1.1 400 Bad Request\r\n\r\n";
                [[maybe_unused]] const auto sent =
                    ::send(connection, greeting.data(), greeting.size(), MSG_NOSIGNAL);
                ::shutdown(connection, SHUT_RDWR);
                ::close(connection);
            }
        });
    }
    ~PlainGreeter() {
        ::shutdown(listener_, SHUT_RDWR); // ends an accept that nobody answered
        thread_.join();
        ::close(listener_);
    }
    PlainGreeter(const PlainGreeter&) = delete;
    PlainGreeter& operator=(const PlainGreeter&) = delete;
    int port() const { return port_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// What kind of failure libcurl's words tell of, so that each program can word it in its own
// language.
TEST_F(ExchangeWebPage, EachFailureHasItsKind) {
    using platform::TransferFailure;
    int closedPort = 0;
    {
        LoopbackHttpServer gone([](const RecordedRequest&) { return testing::textReply(""); });
        closedPort = gone.port();
    }
    LoopbackHttpServer hangsUp([](const RecordedRequest&) { return testing::rawReply(""); });
    LoopbackHttpServer plain([](const RecordedRequest&) { return testing::textReply("p"); });
    PlainGreeter noTls;
    struct Case {
        std::string address;
        TransferFailure failure;
    };
    const Case cases[] = {
        {plain.url("/"), TransferFailure::None},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/",
         TransferFailure::ConnectionRefused},
        {"http://forum.invalid/", TransferFailure::HostNotFound},
        {hangsUp.url("/"), TransferFailure::ConnectionLost},
        {"https://127.0.0.1:" + std::to_string(noTls.port()) + "/", TransferFailure::Tls},
    };
    for (const Case& c : cases) {
        WebRequest request = requestFor(c.address, 5s);
        request.exactAddress = true;
        const WebExchange exchange = exchangeWebPage(request);
        EXPECT_EQ(exchange.failure, c.failure) << c.address << ": " << exchange.error;
        EXPECT_EQ(exchange.outcome == ExchangeOutcome::Failed, c.failure != TransferFailure::None)
            << c.address;
    }
}

// A body cut at the size limit says so; one that ends within it does not.
TEST_F(ExchangeWebPage, ABodyCutAtTheLimitSaysSo) {
    const std::string huge(kMaxPageBytes + 1000, 'p');
    LoopbackHttpServer server([&](const RecordedRequest& request) {
        return testing::textReply(request.target() == "/huge" ? huge : "<p>small</p>");
    });
    const WebExchange cut = exchangeWebPage(requestFor(server.url("/huge")));
    EXPECT_EQ(cut.outcome, ExchangeOutcome::Answered);
    EXPECT_EQ(cut.body.size(), kMaxPageBytes);
    EXPECT_TRUE(cut.bodyCut);
    EXPECT_FALSE(exchangeWebPage(requestFor(server.url("/small"))).bodyCut);
}

TEST_F(ExchangeWebPage, TheDeadlineGivesTimedOutAndNothingElse) {
    LoopbackHttpServer server([](const RecordedRequest&) { return testing::silentReply(); });
    const WebExchange exchange = exchangeWebPage(requestFor(server.url("/"), 200ms));
    EXPECT_EQ(exchange.outcome, ExchangeOutcome::TimedOut);
    EXPECT_EQ(exchange.body, "");
    EXPECT_EQ(exchange.status, 0);
    EXPECT_TRUE(server.waitForHangups(1, 5s));
}

// A stop request from a handler that runs during the wait (the window closing) ends the call at
// once, long before its deadline, and cuts its transfer.
TEST_F(ExchangeWebPage, AStopRequestCancelsAtOnce) {
    testing::ScriptedEventPump pump;
    const testing::InstalledPump installed(pump);
    LoopbackHttpServer server([](const RecordedRequest&) { return testing::silentReply(); });
    std::stop_source closing;
    WebRequest request = requestFor(server.url("/"), 60s);
    request.stop = closing.get_token();
    std::thread window([&] {
        server.waitForRequests(1, 10s);
        pump.post([&] { closing.request_stop(); });
    });
    const auto start = Clock::now();
    const WebExchange exchange = exchangeWebPage(request);
    const auto elapsed = Clock::now() - start;
    window.join();
    EXPECT_EQ(exchange.outcome, ExchangeOutcome::Cancelled);
    EXPECT_LT(elapsed, 30s); // far below the deadline; the figure itself is the report's
    EXPECT_TRUE(server.waitForHangups(1, 5s));

    // Once stopped, a later call does not even start.
    EXPECT_EQ(exchangeWebPage(request).outcome, ExchangeOutcome::Cancelled);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Without a window each thread waits on a pump of its own: a call's wake is never taken by a call
// waiting on another thread, which would then sleep on to its deadline.
TEST_F(ExchangeWebPage, CallsOnTwoThreadsEachWakeOnTime) {
    LoopbackHttpServer server([](const RecordedRequest& request) {
        testing::Reply reply = testing::textReply(request.target());
        reply.delay = request.target() == "/slow" ? 200ms : 20ms;
        return reply;
    });
    constexpr auto kGenerousBound = 10s; // the deadlines are 30 s; the answers come within 200 ms
    for (int round = 0; round < 5; ++round) {
        Clock::duration fastTook{};
        std::thread fast([&] {
            const auto start = Clock::now();
            EXPECT_EQ(exchangeWebPage(requestFor(server.url("/fast"), 30s)).body, "/fast");
            fastTook = Clock::now() - start;
        });
        const auto start = Clock::now();
        EXPECT_EQ(exchangeWebPage(requestFor(server.url("/slow"), 30s)).body, "/slow");
        const auto slowTook = Clock::now() - start;
        fast.join();
        EXPECT_LT(fastTook, kGenerousBound) << round;
        EXPECT_LT(slowTook, kGenerousBound) << round;
    }
}

} // namespace
} // namespace tieba
