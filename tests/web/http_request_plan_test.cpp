/*
 * Tests the request-planning functions by tables of inputs and expected outputs: requestFlagsFor
 * over cookie text, redirect choice and scheme; agentFor over the caller's header lines;
 * composeHeaderBlock over method, body, cookies and caller-named headers against one fixed
 * address; and planHttpRequest built both from a record and from an exact-address request. Each
 * parameterized suite compares the whole result exactly, so a flag, a line or an order that
 * changes fails the row that isolates it.
 */
#include "tests/support/case_name.h"
#include "tests/support/gbk_literal.h"
#include "web/http_request_plan.h"

#include <gtest/gtest.h>

#include <string>

namespace tieba {
namespace {

using testing::gbk;

// ---- Flags ----

struct FlagCase {
    std::string name;
    std::string cookies;
    bool follow;
    bool https;
    // The whole expected value, compared exactly, so any flag the function adds or drops fails
    // every row.
    std::uint32_t flags;
};

class RequestFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(RequestFlags, FollowTheCookiesRedirectsAndScheme) {
    const FlagCase& c = GetParam();
    // Cookie text goes in raw because the function trims it itself, which is why blankCookies
    // (spaces plus a two-byte blank) expects the same flags as the empty systemsOwn row.
    EXPECT_EQ(requestFlagsFor(c.cookies, c.follow, c.https), c.flags);
}

// Each row differs from systemsOwn only in the inputs that add a flag; the https row also drops
// the flag that plain http adds, and everything combines all three inputs.
INSTANTIATE_TEST_SUITE_P(
    Table, RequestFlags,
    ::testing::Values(FlagCase{"systemsOwn", "", true, false, 0x80004010u},
                      FlagCase{"callersCookies", "a=1", true, false, 0x80084010u},
                      FlagCase{"blankCookies", "  " + gbk("　"), true, false, 0x80004010u},
                      FlagCase{"noRedirects", "", false, false, 0x80204010u},
                      FlagCase{"https", "", true, true, 0x80800010u},
                      FlagCase{"everything", "a", false, true, 0x80A80010u}),
    testing::CaseName());

// ---- Agent ----

struct AgentCase {
    std::string name;
    std::string extraHeaders;
    std::string agent;
};

class Agent : public ::testing::TestWithParam<AgentCase> {};

TEST_P(Agent, ComesFromTheCallersUserAgentLine) {
    // agentFor finds the name in any case and cuts the value at the first CR LF after it, then
    // trims spaces and two-byte blanks.
    EXPECT_EQ(agentFor(GetParam().extraHeaders), GetParam().agent);
}

// Rows cover no User-Agent line (the default), trailing blanks trimmed, a lower-case name with no
// space, and a value framed by two-byte blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, Agent,
    ::testing::Values(AgentCase{"none", "A: 1\r\n", std::string(kDefaultAgent)},
                      AgentCase{"given", "A: 1\r\nUser-Agent: Mine 1.0 \r\n", "Mine 1.0"},
                      AgentCase{"anyCase", "user-agent:x\r\n", "x"},
                      AgentCase{"ideographicBlanks", "User-Agent:" + gbk("　代理　") + "\r\n",
                                gbk("代理")},
                      // The value ends at CR LF; a last line without one gives nothing.
                      AgentCase{"lastLineWithoutCrLf", "A: 1\r\nUser-Agent: x", ""}),
    testing::CaseName());

// ---- Header block ----

constexpr std::string_view kAddress = "http://h/f?x=1";

struct BlockCase {
    std::string name;
    std::string extraHeaders;
    std::string method;
    std::string body;
    std::string cookies;
    // The whole expected block, compared byte for byte, so the order in which the function appends
    // lines is part of what is tested.
    std::string block;
};

class HeaderBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(HeaderBlock, AddsTheWorkersLinesWhereTheCallerNamedNone) {
    const BlockCase& c = GetParam();
    // Every row uses kAddress, so any Referer line the function adds is always kReferer.
    EXPECT_EQ(composeHeaderBlock(c.extraHeaders, kAddress, c.method, c.body, c.cookies), c.block);
}

// Built from the header's own constants so each row spells out only which lines appear and in what
// order.
const std::string kAccept(kAcceptLine);
const std::string kReferer = "Referer: " + std::string(kAddress) + "\r\n";
const std::string kLanguage(kAcceptLanguageLine);
const std::string kType(kContentTypeLine);

// systemsOwnPost expects Content-Length: 15 because ie=utf-8&word=x is 15 bytes; postWithoutBody
// and getIgnoresTheBody show that the content lines need both POST and a non-empty body.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderBlock,
    ::testing::Values(
        BlockCase{"systemsOwnPost", "", "POST", "ie=utf-8&word=x", "",
                  kAccept + kReferer + kLanguage + kType + "Content-Length: 15\r\n"},
        BlockCase{"postWithoutBody", "", "POST", "", "", kAccept + kReferer + kLanguage},
        BlockCase{"getIgnoresTheBody", "", "GET", "abc", "", kAccept + kReferer + kLanguage},
        BlockCase{"cookiesEndTheBlockWithAnEmptyLine", "", "GET", "", "a=1",
                  kAccept + kReferer + kLanguage + "Cookie: a=1\r\n\r\n"},
        BlockCase{"blankCookiesStillMakeALine", "", "GET", "", "  ",
                  kAccept + kReferer + kLanguage + "Cookie:   \r\n\r\n"},
        BlockCase{"otherMethodsGetNoCookies", "", "PUT", "abc", "a=1",
                  kAccept + kReferer + kLanguage},
        // "Accept-Language" contains "Accept": both lines are left out.
        BlockCase{"acceptLanguageSuppressesAccept", "Accept-Language: en\r\n", "GET", "", "",
                  "Accept-Language: en\r\n" + kReferer},
        BlockCase{"anyNameWithAccept", "X-Accepted: 1\r\n", "GET", "", "",
                  "X-Accepted: 1\r\n" + kReferer + kLanguage},
        BlockCase{"refererNoIsRemoved", "RefererNo\r\nA: 1\r\n", "GET", "", "",
                  "\r\nA: 1\r\n" + kAccept + kLanguage},
        // The marker is found in any case but removed only when spelled exactly.
        BlockCase{"refererNoInOtherCase", "refererno\r\n", "GET", "", "",
                  "refererno\r\n" + kAccept + kLanguage},
        BlockCase{"ownReferer", "referer: r\r\n", "GET", "", "",
                  "referer: r\r\n" + kAccept + kLanguage},
        BlockCase{"ownContentType", "Content-Type: text/plain\r\n", "POST", "ab", "",
                  "Content-Type: text/plain\r\n" + kAccept + kReferer + kLanguage +
                      "Content-Length: 2\r\n"},
        BlockCase{"ownContentLength", "Content-Length: 9\r\n", "POST", "ab", "",
                  "Content-Length: 9\r\n" + kAccept + kReferer + kLanguage + kType}),
    testing::CaseName());

// ---- The whole plan ----

WebAccessRecord recordOf(std::string address, std::string follow = std::string(kTrueText)) {
    WebAccessRecord record;
    // Only the address and follow slots vary; the method slot is GET and the other slots are
    // empty.
    record.slots = {address, "GET", "", "", "", "", follow};
    return record;
}

TEST(RequestPlan, AnHttpsAnywhereInTheAddressMeansPort443) {
    const HttpRequestPlan plan = planHttpRequest(recordOf("http://x.y:81/r?u=HTTPS://o/p"));
    EXPECT_TRUE(plan.https);
    EXPECT_EQ(plan.port, 443);
    EXPECT_EQ(plan.host, "x.y");
    EXPECT_EQ(plan.path, "/r?u=HTTPS://o/p");
    // The same flags as the https row of the flag table: no caller cookies and redirects followed.
    EXPECT_EQ(plan.flags, 0x80800010u);
}

TEST(RequestPlan, ReadsPortProxyAndRedirectChoiceFromTheRecord) {
    WebAccessRecord record = recordOf("http://x.y:81/r", std::string(kFalseText));
    // An eight-byte proxy with a zero byte inside; the test expects the plan to keep only the part
    // before it.
    record.slots[record_slot::kProxy] = std::string("p:8\0junk", 8);
    const HttpRequestPlan plan = planHttpRequest(record);
    EXPECT_FALSE(plan.https);
    // Not https, so the port written in the address is used.
    EXPECT_EQ(plan.port, 81);
    EXPECT_EQ(plan.proxy, "p:8");
    EXPECT_EQ(plan.flags, 0x80204010u);
    // Anything but 真 means no redirects.
    record.slots[record_slot::kFollowRedirects] = "true";
    // The follow slot is compared with kTrueText only, so the English word still gives the
    // no-redirect flags.
    EXPECT_EQ(planHttpRequest(record).flags, 0x80204010u);
}

// The command line's requests read the address as a URL parser does: the old reading dropped the
// port of an https address and knew only a lower-case scheme.
TEST(RequestPlan, AnExactAddressKeepsItsSchemePortAndHostInAnyCase) {
    struct Case {
        std::string address;
        bool https;
        std::string host;
        int port;
        std::string path;
    };
    // Upper-case scheme and host are read, with the host coming back lower case; a bracketed IPv6
    // host loses its brackets; a query right after the port gets a leading slash (?a=b becomes
    // /?a=b); and a missing path becomes /.
    const Case cases[] = {
        {"https://x.y:8443/r?u=1", true, "x.y", 8443, "/r?u=1"},
        {"https://x.y/r", true, "x.y", 443, "/r"},
        {"HTTP://X.Y:81/Mirror/f?kw=%D6%D0", false, "x.y", 81, "/Mirror/f?kw=%D6%D0"},
        {"http://[::1]:8080?a=b", false, "::1", 8080, "/?a=b"},
        {"http://h", false, "h", 80, "/"},
        {"http://", false, "", 80, "/"},
    };
    for (const Case& c : cases) {
        WebRequest request;
        request.address = c.address;
        // exactAddress makes planHttpRequest use placeExactly instead of the loose host, path and
        // port helpers.
        request.exactAddress = true;
        const HttpRequestPlan plan = planHttpRequest(request);
        EXPECT_EQ(plan.host, c.host) << c.address;
        // An address that yields no host only has to give an empty host; its other fields are not
        // checked.
        if (c.host.empty()) {
            continue;
        }
        EXPECT_EQ(plan.https, c.https) << c.address;
        EXPECT_EQ(plan.port, c.port) << c.address;
        EXPECT_EQ(plan.path, c.path) << c.address;
    }
}

} // namespace
} // namespace tieba
