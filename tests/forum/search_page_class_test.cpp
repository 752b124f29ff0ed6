/*
 * Checks classifySearchExchange, which turns one WebExchange (its outcome, status, body, redirect
 * chain and final address) into a SearchPageClass. Two helpers build exchanges that were answered
 * or that ended without an answer. Tables pair each exchange with its expected class, from result
 * pages built by the fake forum and from verification pages in both GBK and UTF-8. gbk()
 * re-encodes literals, so each mark is tried in both encodings.
 */
#include "forum/search_page_class.h"
#include "tests/fake_forum/refusal_pages.h"
#include "tests/fake_forum/result_page_builder.h"
#include "tests/support/gbk_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tieba::forum {
namespace {

using testing::gbk;

// Builds an exchange that got a reply and was sent. Unless told otherwise, its final address is
// the page-1 search-results address with no redirects.
WebExchange answer(int status, std::string body, std::vector<std::string> redirects = {},
                   std::string finalAddress = "http://tieba.baidu.com/f/search/res?pn=1") {
    WebExchange exchange;
    exchange.outcome = ExchangeOutcome::Answered;
    exchange.status = status;
    exchange.body = std::move(body);
    exchange.redirects = std::move(redirects);
    exchange.finalAddress = std::move(finalAddress);
    exchange.sent = true;
    return exchange;
}

// Builds an exchange with no reply, so status and body keep their defaults. The redirects are kept
// so that a chain which failed part-way can still be judged by where it led.
WebExchange ended(ExchangeOutcome outcome, std::vector<std::string> redirects = {}) {
    WebExchange exchange;
    exchange.outcome = outcome;
    exchange.redirects = std::move(redirects);
    return exchange;
}

std::string resultPage(fakeforum::ResultPageShape shape = {}) {
    return fakeforum::buildResultPage(shape);
}

// The verification title in the UTF-8 bytes of the source, as against the GBK forms built with
// gbk().
const std::string kUtf8Title = "<html><head><title>百度安全验证</title></head><body></body></html>";

struct ClassCase {
    const char* name;
    WebExchange exchange;
    SearchPageClass expected;
};

// Traced: a 403 is Verification when the body carries the verification title and Refused when it
// does not, so the verification marks outrank the status. An empty 200 is Failed, whereas an empty
// 404 is Refused. An uppercase captcha host with a port still counts as a captcha host, but
// "wappass.baidu.com.example" does not, so the whole host must match.
TEST(SearchPageClass, EachExchangeGetsItsClass) {
    fakeforum::ResultPageShape crlf;
    crlf.crlfLines = true;
    fakeforum::ResultPageShape pastTheLast;
    pastTheLast.resultCount = 0;
    pastTheLast.pageNumber = 80;
    fakeforum::ResultPageShape capitalNavigation;
    capitalNavigation.resultCount = 0;
    capitalNavigation.capitalNavigationMarker = true;
    // Used as both the last redirect and the final address of the 302 chain case.
    const std::string captcha = "https://wappass.baidu.com/static/captcha/tuxing.html?ak=1";

    const ClassCase cases[] = {
        {"results", answer(200, resultPage()), SearchPageClass::Results},
        {"past the last page: navigation, no posts", answer(200, resultPage(pastTheLast)),
         SearchPageClass::NoResults},
        {"navigation marker in capitals", answer(200, resultPage(capitalNavigation)),
         SearchPageClass::NoResults},
        {"CR LF page: recognised, nothing cut", answer(200, resultPage(crlf)),
         SearchPageClass::NoResults},
        {"the no-result block",
         answer(200, "<div class=\"search_noresult\">" + gbk("抱歉，没有找到") + "</div>"),
         SearchPageClass::NoResults},
        {"GBK verification title, 403", answer(403, "<title>" + gbk("百度安全验证") + "</title>"),
         SearchPageClass::Verification},
        {"UTF-8 verification title, 200", answer(200, kUtf8Title), SearchPageClass::Verification},
        {"captcha host in the page",
         answer(200, "<script src=\"https://seccaptcha.baidu.com/v1/x.js\">"),
         SearchPageClass::Verification},
        {"the plea, GBK", answer(200, "<p>" + gbk("请完成下方验证后继续操作") + "</p>"),
         SearchPageClass::Verification},
        {"the plea, UTF-8", answer(200, "<p>请完成下方验证后继续操作</p>"),
         SearchPageClass::Verification},
        {"302 chain ending at the captcha host",
         answer(200, "<html>captcha</html>", {"http://tieba.baidu.com/f/other", captcha}, captcha),
         SearchPageClass::Verification},
        {"redirect to the captcha host that could not be fetched",
         ended(ExchangeOutcome::Failed, {"https://WAPPASS.baidu.com:443/x"}),
         SearchPageClass::Verification},
        {"redirect to passport, not followed",
         answer(302, "moved", {"https://passport.baidu.com/v2/?login"}),
         SearchPageClass::Verification},
        {"captcha path on another host",
         answer(200, "<html></html>", {"http://127.0.0.1:8080/static/captcha/a"},
                "http://127.0.0.1:8080/static/captcha/a"),
         SearchPageClass::Verification},
        {"403 without verification", answer(403, "<html>Forbidden</html>"),
         SearchPageClass::Refused},
        {"500", answer(500, "<html>Internal Server Error</html>"), SearchPageClass::Refused},
        {"404 with an empty body", answer(404, ""), SearchPageClass::Refused},
        {"a script-built shell",
         answer(200, "<!DOCTYPE html><html><head><script src=\"/static/app.js\"></script></head>"
                     "<body><div id=\"app\"></div></body></html>"),
         SearchPageClass::Unrecognised},
        {"an empty 200", answer(200, ""), SearchPageClass::Failed},
        {"no answer", ended(ExchangeOutcome::Failed), SearchPageClass::Failed},
        {"timed out", ended(ExchangeOutcome::TimedOut), SearchPageClass::TimedOut},
        {"cancelled", ended(ExchangeOutcome::Cancelled), SearchPageClass::Cancelled},
        {"a lookalike host is no captcha host",
         answer(200, "<html></html>", {"http://wappass.baidu.com.example/"},
                "http://wappass.baidu.com.example/"),
         SearchPageClass::Unrecognised},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(classifySearchExchange(c.exchange), c.expected) << c.name;
    }
}

// The verification page of 2025: UTF-8, an empty body, scripts from captcha-1.baidu.com. Each of
// its marks is enough alone; its scripts' marks do not turn a result page into one.
TEST(SearchPageClass, TheVerificationPageOf2025) {
    // A page whose title is not the verification title and whose body is not empty, so that only
    // the single mark appended to it can make it Verification.
    const std::string noTitle = "<html><head><title>x</title></head><body><div id=\"app\"></div>";
    // Traced: the verification title makes a page Verification only over an empty body, even with
    // uppercase tags, an attribute and whitespace around the words. The same title over a body
    // with content is Unrecognised. A real result page that loads the captcha scripts stays
    // Results.
    const ClassCase cases[] = {
        {"the whole page, 403", answer(403, fakeforum::verificationPage2025()),
         SearchPageClass::Verification},
        {"the whole page, 200", answer(200, fakeforum::verificationPage2025()),
         SearchPageClass::Verification},
        {"its captcha host alone",
         answer(200, noTitle + "<script src=\"https://captcha-1.baidu.com/v1/x.js\"></script>"),
         SearchPageClass::Verification},
        {"its bootstrap script alone",
         answer(403, noTitle + "<script>var start='/pages/bfe_captcha.js'</script>"),
         SearchPageClass::Verification},
        {"its title written otherwise, over an empty body",
         answer(403, "<HTML><HEAD><TITLE lang=\"zh\">\n 百度安全验证 </TITLE></HEAD><BODY>\n</BODY>"
                     "<script src=\"/a.js\"></script></HTML>"),
         SearchPageClass::Verification},
        {"the same title in GBK, over an empty body",
         answer(200, gbk("<title> 百度安全验证</title><body class=\"x\"></body>")),
         SearchPageClass::Verification},
        {"that title over a body with something in it",
         answer(200, "<title> 百度安全验证 </title><body><p>文章</p></body>"),
         SearchPageClass::Unrecognised},
        {"another title over an empty body", answer(200, "<title>百度贴吧</title><body></body>"),
         SearchPageClass::Unrecognised},
        {"a result page that loads the captcha's scripts",
         answer(200,
                resultPage() +
                    "<script src=\"https://captcha-1.baidu.com/pages/bfe_captcha.js\"></script>"),
         SearchPageClass::Results},
    };
    for (const ClassCase& c : cases) {
        EXPECT_EQ(classifySearchExchange(c.exchange), c.expected) << c.name;
    }
}

// The posts count only where the window's cut finds them: a zero byte ends the page it cuts.
TEST(SearchPageClass, PostsAfterAZeroByteDoNotCount) {
    // The page opens with an s_post div, then a zero byte, then a whole result page. The posts
    // after the zero byte are not counted, so the class is NoResults instead of Results.
    const std::string page = "<div class=\"s_post\">" + std::string(1, '\0') + resultPage();
    EXPECT_EQ(classifySearchExchange(answer(200, page)), SearchPageClass::NoResults);
}

} // namespace
} // namespace tieba::forum
