#pragma once

#include "web/web_exchange.h"

#include <string_view>

// What an answer to the post search is, read before anything is cut out of it. Since 2025 the
// forum answers programs with HTTP 403 and a security-verification page or a redirect to a
// captcha, and some of its pages are now built by script: none of those may look like a search
// that found nothing.
namespace tieba::forum {

enum class SearchPageClass {
    Results,      // the post-address cut finds at least one post
    NoResults,    // a result page the forum wrote, without posts
    Verification, // the forum asks for a security check (captcha) first
    Refused,      // HTTP status 400 or above, not a verification page
    Unrecognised, // a page that is none of these: the search page may have changed
    Failed,       // no answer, or an empty one
    TimedOut,
    Cancelled,
};

// The class of one exchange with the post search. Verification wins over every other answer:
// a redirect hop or the final address on the forum's captcha or login hosts counts whether or
// not that page could be fetched.
SearchPageClass classifySearchExchange(const WebExchange& exchange);

// An address on wappass.baidu.com, seccaptcha.baidu.com or passport.baidu.com (any letter
// case, any port), or with "/static/captcha/" in its path.
//   "https://wappass.baidu.com/static/captcha/tuxing.html?x=1" => true
bool isVerificationAddress(std::string_view address);

// A redirect hop, or the final address, is a verification address.
bool ledToVerification(const WebExchange& exchange);

// The verification page itself: its title "<title>百度安全验证</title>" (GBK or UTF-8), the
// captcha host seccaptcha.baidu.com, its plea "请完成下方验证后继续操作" (GBK or UTF-8), or that
// title written in any letter case and spacing over a body of nothing but white space. On a page
// without result markup also the 2025 page's scripts: their host captcha-1.baidu.com, or
// "bfe_captcha" in their names.
bool holdsVerificationPage(std::string_view body);

// The result markup (class="s_post"), the no-result block (class="search_noresult") or the
// navigation marker, in any letter case.
bool isRecognisedResultPage(std::string_view body);

} // namespace tieba::forum
