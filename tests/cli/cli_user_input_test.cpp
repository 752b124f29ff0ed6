// What a user gives tieba-search-cli (arguments in the locale's charset, page numbers, addresses,
// a proxy, a cookie file), against servers on 127.0.0.1: where it connects, what it sends, what
// it refuses before any request, and that no password reaches a message.
#include "tests/fake_forum/rich_result_page_builder.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/run_command.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tieba {
namespace {

using testing::CommandRun;
using testing::LoopbackHttpServer;
using testing::RecordedRequest;
using testing::Reply;

Reply resultPage(const RecordedRequest&) {
    fakeforum::RichPageShape shape;
    shape.hitCount = 2;
    shape.lastPage = 1;
    return testing::textReply(fakeforum::buildRichResultPage(shape));
}

CommandRun runProgram(std::vector<std::string> arguments, const std::string& locale = "C.UTF-8") {
    arguments.insert(arguments.begin(), {TIEBA_CLI_PROGRAM, "--delay", "0", "--retries", "0"});
    return testing::runCommand(arguments, {"LANG=" + locale, "LC_ALL=", "LC_CTYPE="});
}

// A name that is not the machine itself, reached through the test's server as an HTTP proxy:
// libcurl counts plain http to 127.0.0.1 as secure, as browsers do.
const std::string forumThroughProxy = "http://forum.test";

std::string writtenFile(const std::string& name, const std::string& text) {
    const std::string path =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), 0600);
    return path;
}

// Typed on a GBK or GB18030 terminal, TARGET and the bar were read as UTF-8 and searched as "??".
TEST(Arguments, ComeInTheLocalesCharset) {
    LoopbackHttpServer server(resultPage);
    struct Case {
        const char* locale;
        std::vector<std::string> arguments;
        std::string query; // in the request's address
        std::string body;
        int exitStatus;
    };
    const Case cases[] = {
        // The web search sends the window's GBK bytes, and the bar again as UTF-8.
        {"zh_CN.GBK",
         {"--source", "web", "-b", "\xB1\xE0\xB3\xCC", "\xC4\xDA\xB4\xE6"},
         "kw=%B1%E0%B3%CC&qw=%C4%DA%B4%E6",
         "word=%E7%BC%96%E7%A8%8B",
         0},
        {"zh_CN.UTF-8",
         {"--source", "web", "-b", "编程", "x"},
         "kw=%B1%E0%B3%CC",
         "word=%E7%BC%96%E7%A8%8B",
         0},
        // The client interface sends UTF-8, so a character GBK lacks shows whole (U+20000);
        // this server's answer is no JSON.
        {"zh_CN.GB18030",
         {"--source", "client", "-b", "\xB1\xE0\x95\x32\x82\x36", "x"},
         "/c/s/searchpost",
         "kw=%E7%BC%96%F0%A0%80%80",
         5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--base-address", server.url(""), "--client-address",
                                           server.url("")};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const std::size_t before = server.requests().size();
        const CommandRun result = runProgram(arguments, c.locale);
        EXPECT_EQ(result.exitStatus, c.exitStatus) << c.locale << ": " << result.err;
        ASSERT_EQ(server.requests().size(), before + 1) << c.locale;
        const RecordedRequest sent = server.requests().back();
        EXPECT_NE(sent.target().find(c.query), std::string::npos) << sent.target();
        EXPECT_NE(sent.body().find(c.body), std::string::npos) << sent.body();
    }
    // Bytes that are no text in the locale's charset: exit 2 before any request.
    const std::size_t before = server.requests().size();
    for (const auto& [locale, target] :
         {std::pair<std::string, std::string>{"C.UTF-8", "\xC4\xDA"}, {"zh_CN.GBK", "\xC4\x7F"}}) {
        const CommandRun result = runProgram({"--base-address", server.url(""), target}, locale);
        EXPECT_EQ(result.exitStatus, 2) << locale << ": " << result.err;
        EXPECT_NE(result.err.find("TARGET"), std::string::npos) << result.err;
    }
    EXPECT_EQ(server.requests().size(), before);
}

// The last page asked for went past the largest int: page -2147483648 was asked and written.
TEST(Arguments, PageNumbersThatWouldOverflowAreRefused) {
    LoopbackHttpServer server(resultPage);
    const CommandRun result =
        runProgram({"--base-address", server.url(""), "--page", "2147483646", "-n", "5", "x"});
    EXPECT_EQ(result.exitStatus, 2) << result.err;
    EXPECT_NE(result.err.find("goes past page 2147483647"), std::string::npos) << result.err;
    EXPECT_TRUE(server.requests().empty());
}

// Which cookie goes where is libcurl's engine's choice now; the hand-written reader sent secure
// cookies over plain http and expired ones at all.
TEST(CookieFileCookies, GoWhereTheirDomainPathSchemeAndExpiryAllow) {
    LoopbackHttpServer proxy(resultPage);
    const std::string path = writtenFile("tieba-netscape-cookies",
                                         "# Netscape HTTP Cookie File\n"
                                         "forum.test\tFALSE\t/\tFALSE\t0\tPLAIN\tp\n"
                                         "#HttpOnly_forum.test\tFALSE\t/\tFALSE\t0\tHIDDEN\th\n"
                                         ".forum.test\tTRUE\t/\tFALSE\t4102444800\tLATER\tl\n"
                                         "forum.test\tFALSE\t/\tTRUE\t0\tSECURE\ts\n"
                                         "forum.test\tFALSE\t/\tFALSE\t1\tEXPIRED\te\n"
                                         "forum.test\tFALSE\t/elsewhere\tFALSE\t0\tPATHED\tx\n"
                                         "other.test\tFALSE\t/\tFALSE\t0\tOTHER\to\n");
    const CommandRun result =
        runProgram({"--proxy", "127.0.0.1:" + std::to_string(proxy.port()), "--base-address",
                    forumThroughProxy, "--source", "web", "--cookie-file", path, "x"});
    std::filesystem::remove(path);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].target().starts_with("http://forum.test:80/f/search/res"))
        << requests[0].target();
    const std::string cookies = requests[0].header("Cookie").value_or("");
    for (const char* sent : {"PLAIN=p", "HIDDEN=h", "LATER=l"}) {
        EXPECT_NE(cookies.find(sent), std::string::npos) << cookies;
    }
    for (const char* kept : {"SECURE", "EXPIRED", "PATHED", "OTHER"}) {
        EXPECT_EQ(cookies.find(kept), std::string::npos) << cookies;
    }
}

// /dev/zero used to be read until memory ran out, a FIFO waited for a writer for ever.
TEST(CookieFileCookies, OnlyARegularFileIsRead) {
    LoopbackHttpServer server(resultPage);
    const std::string fifo = std::filesystem::temp_directory_path() /
                             ("tieba-cookie-fifo-" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo}) {
        const CommandRun result =
            runProgram({"--base-address", server.url(""), "--cookie-file", path, "x"});
        EXPECT_EQ(result.exitStatus, 2) << path << ": " << result.err;
        EXPECT_NE(result.err.find("is not a regular file"), std::string::npos) << result.err;
    }
    std::filesystem::remove(fifo);
    EXPECT_TRUE(server.requests().empty());
}

// The port of an https address used to be dropped for 443.
TEST(Addresses, AnHttpsAddressKeepsItsPort) {
    LoopbackHttpServer server(resultPage);
    const CommandRun result =
        runProgram({"--base-address", "https://127.0.0.1:" + std::to_string(server.port()),
                    "--source", "web", "--timeout", "2", "x"});
    EXPECT_EQ(result.exitStatus, 4) << result.err;
    // The TLS handshake came to the server's port; this server speaks no TLS.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.requests()[0].raw.substr(0, 1), "\x16");
    EXPECT_EQ(result.err.find("443"), std::string::npos) << result.err;
}

// "HTTP://" passed the check and then failed as an unknown host named "http".
TEST(Addresses, SchemeAndHostInAnyLetterCase) {
    LoopbackHttpServer server(resultPage);
    const CommandRun result =
        runProgram({"--base-address", "HTTP://LOCALHOST:" + std::to_string(server.port()), "-f",
                    "jsonl", "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(result.out.find("\"address\":\"http://localhost:"), std::string::npos) << result.out;
}

// The proxy's user name and password go to the proxy, and into no message.
TEST(Addresses, ProxyCredentialsGoToTheProxyAlone) {
    LoopbackHttpServer proxy(resultPage);
    const std::string port = std::to_string(proxy.port());
    const CommandRun result = runProgram(
        {"--proxy", "me:p%40ss@127.0.0.1:" + port, "--base-address", forumThroughProxy, "x"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_EQ(proxy.requests().size(), 1u);
    // base64("me:p@ss")
    EXPECT_EQ(proxy.requests()[0].header("Proxy-Authorization"), "Basic bWU6cEBzcw==");

    // A proxy that is not there: the message does not repeat the password.
    const CommandRun failed =
        runProgram({"--proxy", "me:secret@127.0.0.1:1", "--base-address", forumThroughProxy, "x"});
    EXPECT_EQ(failed.exitStatus, 4) << failed.err;
    EXPECT_EQ(failed.err.find("secret"), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find("the proxy 127.0.0.1:1 refused the connection"), std::string::npos)
        << failed.err;
    for (const char* option : {"--base-address", "--client-address"}) {
        const CommandRun refused = runProgram({option, "http://me:secret@127.0.0.1:" + port, "x"});
        EXPECT_EQ(refused.exitStatus, 2) << refused.err;
        EXPECT_EQ(refused.err.find("secret"), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("me:***@"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(proxy.requests().size(), 1u);
}

} // namespace
} // namespace tieba
