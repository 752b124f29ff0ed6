#include "forum/search_page_class.h"

#include "extract/extract_all_between.h"
#include "forum/result_page_cuts.h"
#include "platform/ascii_case.h"
#include "platform/curl_url.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tieba::forum {
namespace {

constexpr std::array<std::string_view, 3> kVerificationHosts = {
    "wappass.baidu.com", "seccaptcha.baidu.com", "passport.baidu.com"};
constexpr std::string_view kCaptchaPath = "/static/captcha/";

// 百度安全验证 and 请完成下方验证后继续操作, as GBK and as UTF-8.
constexpr std::array<std::string_view, 5> kVerificationMarks = {
    "<title>\xB0\xD9\xB6\xC8\xB0\xB2\xC8\xAB\xD1\xE9\xD6\xA4</title>",
    "<title>\xE7\x99\xBE\xE5\xBA\xA6\xE5\xAE\x89\xE5\x85\xA8\xE9\xAA\x8C\xE8\xAF\x81</title>",
    "seccaptcha.baidu.com",
    "\xC7\xEB\xCD\xEA\xB3\xC9\xCF\xC2\xB7\xBD\xD1\xE9\xD6\xA4\xBA\xF3\xBC\xCC\xD0\xF8\xB2\xD9\xD7"
    "\xF7",
    "\xE8\xAF\xB7\xE5\xAE\x8C\xE6\x88\x90\xE4\xB8\x8B\xE6\x96\xB9\xE9\xAA\x8C\xE8\xAF\x81\xE5\x90"
    "\x8E\xE7\xBB\xA7\xE7\xBB\xAD\xE6\x93\x8D\xE4\xBD\x9C",
};

// The verification page of 2025 (UTF-8, an empty body) loads its captcha by script from this host
// and by these scripts' names. A result page might load the same captcha for a log-in box of its
// own, so these count only on a page without result markup.
constexpr std::array<std::string_view, 2> kVerificationScriptMarks = {"captcha-1.baidu.com",
                                                                      "bfe_captcha"};

// 百度安全验证, as GBK and as UTF-8.
constexpr std::array<std::string_view, 2> kVerificationTitles = {
    "\xB0\xD9\xB6\xC8\xB0\xB2\xC8\xAB\xD1\xE9\xD6\xA4",
    "\xE7\x99\xBE\xE5\xBA\xA6\xE5\xAE\x89\xE5\x85\xA8\xE9\xAA\x8C\xE8\xAF\x81"};

constexpr std::array<std::string_view, 3> kResultPageMarks = {
    "class=\"s_post\"", "class=\"search_noresult\"", resultPage::kNavigationLeft};

using platform::findIgnoringAsciiCase;

bool containsIgnoringAsciiCase(std::string_view text, std::string_view sought) {
    return findIgnoringAsciiCase(text, sought) != std::string_view::npos;
}

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view withoutHtmlSpace(std::string_view text) {
    while (!text.empty() && isHtmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isHtmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// An element's start and end as they begin: "<title", "</title".
struct TagMarks {
    std::string_view open;
    std::string_view close;
};
constexpr TagMarks kTitleTag{"<title", "</title"};
constexpr TagMarks kBodyTag{"<body", "</body"};

// What an element holds between its start tag and its end tag, both found in any letter case:
//   contentOf("<TITLE lang=x> a </title>", kTitleTag) => " a "; nullopt without either tag.
std::optional<std::string_view> contentOf(std::string_view page, TagMarks tag) {
    for (std::size_t at = findIgnoringAsciiCase(page, tag.open); at != std::string_view::npos;
         at = findIgnoringAsciiCase(page, tag.open, at + 1)) {
        const std::size_t afterName = at + tag.open.size();
        if (afterName < page.size() && page[afterName] != '>' && !isHtmlSpace(page[afterName])) {
            continue; // <titles>, <bodyx>
        }
        const std::size_t start = page.find('>', afterName);
        if (start == std::string_view::npos) {
            return std::nullopt;
        }
        const std::size_t end = findIgnoringAsciiCase(page, tag.close, start + 1);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        return page.substr(start + 1, end - start - 1);
    }
    return std::nullopt;
}

// The verification title, written in any way, over a body that holds nothing but white space:
// the page of 2025 shows nothing until its scripts have run.
bool isVerificationTitleOverEmptyBody(std::string_view body) {
    const std::optional<std::string_view> title = contentOf(body, kTitleTag);
    if (!title || std::find(kVerificationTitles.begin(), kVerificationTitles.end(),
                            withoutHtmlSpace(*title)) == kVerificationTitles.end()) {
        return false;
    }
    const std::optional<std::string_view> content = contentOf(body, kBodyTag);
    return content && withoutHtmlSpace(*content).empty();
}

bool hasPosts(std::string_view body) {
    TextList links;
    extractAllBetween(textOf(body), resultPage::kLinkLeft, resultPage::kLinkRight, links);
    return !links.empty();
}

} // namespace

bool isVerificationAddress(std::string_view address) {
    if (const std::optional<platform::AddressParts> parts = platform::parseAddress(address)) {
        const std::string_view host = parts->host;
        if (std::find(kVerificationHosts.begin(), kVerificationHosts.end(), host) !=
                kVerificationHosts.end() ||
            parts->path.find(kCaptchaPath) != std::string::npos) {
            return true;
        }
    }
    // A Location that cannot be read as an address may still name the captcha's path.
    return containsIgnoringAsciiCase(address, kCaptchaPath);
}

bool ledToVerification(const WebExchange& exchange) {
    return std::any_of(exchange.redirects.begin(), exchange.redirects.end(),
                       [](const std::string& hop) { return isVerificationAddress(hop); }) ||
           (!exchange.finalAddress.empty() && isVerificationAddress(exchange.finalAddress));
}

bool holdsVerificationPage(std::string_view body) {
    const auto holds = [body](std::string_view mark) { return body.find(mark) != body.npos; };
    if (std::any_of(kVerificationMarks.begin(), kVerificationMarks.end(), holds) ||
        isVerificationTitleOverEmptyBody(body)) {
        return true;
    }
    return std::any_of(kVerificationScriptMarks.begin(), kVerificationScriptMarks.end(), holds) &&
           !isRecognisedResultPage(body);
}

bool isRecognisedResultPage(std::string_view body) {
    return std::any_of(
        kResultPageMarks.begin(), kResultPageMarks.end(),
        [body](std::string_view mark) { return containsIgnoringAsciiCase(body, mark); });
}

SearchPageClass classifySearchExchange(const WebExchange& exchange) {
    switch (exchange.outcome) {
    case ExchangeOutcome::Cancelled:
        return SearchPageClass::Cancelled;
    case ExchangeOutcome::TimedOut:
        return SearchPageClass::TimedOut;
    case ExchangeOutcome::Answered:
    case ExchangeOutcome::Failed:
        break;
    }
    if (ledToVerification(exchange)) {
        return SearchPageClass::Verification;
    }
    if (exchange.outcome == ExchangeOutcome::Failed) {
        return SearchPageClass::Failed;
    }
    if (holdsVerificationPage(exchange.body)) {
        return SearchPageClass::Verification;
    }
    if (exchange.status >= 400) {
        return SearchPageClass::Refused;
    }
    if (exchange.body.empty()) {
        return SearchPageClass::Failed;
    }
    if (hasPosts(exchange.body)) {
        return SearchPageClass::Results;
    }
    return isRecognisedResultPage(exchange.body) ? SearchPageClass::NoResults
                                                 : SearchPageClass::Unrecognised;
}

} // namespace tieba::forum
