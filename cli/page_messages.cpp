#include "cli/page_messages.h"

#include "cli/control_characters.h"
#include "cli/usage_error.h"

namespace tieba::cli {
namespace {

using forum::PageVerdict;

std::string pagePrefix(MessageLanguage language, int page) {
    return inLanguage(language, "page " + std::to_string(page) + ": ",
                      "第 " + std::to_string(page) + " 页：");
}

// Forum and library texts are shown without their control characters.
std::string shown(std::string_view text) {
    return withoutControlCharacters(text, ControlUse::Terminal);
}

std::string reason(MessageLanguage language, forum::SearchSourceKind source,
                   const forum::SearchPageResult& result, int tries) {
    const bool web = source == forum::SearchSourceKind::Web;
    switch (result.verdict) {
    case PageVerdict::Verification:
        return inLanguage(language,
                          "the forum asks for a security verification (百度安全验证) before it "
                          "searches; try later, or pass a browser's cookies with --cookie-file",
                          "论坛要求安全验证（百度安全验证），暂时不能搜索；请稍后再试，或用 "
                          "--cookie-file 带上浏览器的 cookie");
    case PageVerdict::Refused:
        if (result.errorCode) {
            return inLanguage(language, "the client interface refused the search (error ",
                              "客户端接口拒绝了搜索（错误 ") +
                   std::to_string(*result.errorCode) +
                   (result.detail.empty() ? "" : ": " + shown(result.detail)) +
                   inLanguage(language, ")", "）");
        }
        return inLanguage(language,
                          web ? "the forum refused the search (HTTP "
                              : "the client interface refused the search (HTTP ",
                          web ? "论坛拒绝了搜索请求（HTTP " : "客户端接口拒绝了搜索请求（HTTP ") +
               std::to_string(result.status) + inLanguage(language, ")", "）");
    case PageVerdict::Unrecognised:
        return web ? inLanguage(language,
                                "the answer is no result page this program knows; the forum's "
                                "search page may have changed",
                                "收到的网页无法识别，论坛的搜索页可能已改版")
                   : inLanguage(language,
                                "the client interface's answer is not the JSON this program knows",
                                "客户端接口的回答无法识别");
    case PageVerdict::NoAnswer: {
        const std::string count = std::to_string(tries);
        if (result.timedOut) {
            return inLanguage(language, "no answer after " + count + " tries (timed out)",
                              "尝试 " + count + " 次均无回应（超时）");
        }
        const std::string why = result.detail.empty()
                                    ? std::string()
                                    : inLanguage(language, ": ", "：") + shown(result.detail);
        return inLanguage(language, "no answer after " + count + " tries" + why,
                          "尝试 " + count + " 次均无回应" + why);
    }
    case PageVerdict::Posts:
        break;
    }
    return {};
}

} // namespace

std::string pageFailureMessage(MessageLanguage language, forum::SearchSourceKind source, int page,
                               const forum::SearchPageResult& result, int tries) {
    return std::string(programName) + ": " + pagePrefix(language, page) +
           reason(language, source, result, tries);
}

std::string switchingToClientMessage(MessageLanguage language, int page,
                                     const forum::SearchPageResult& webResult) {
    const std::string why =
        webResult.verdict == PageVerdict::Verification
            ? inLanguage(language, "the web search asks for a security verification",
                         "网页搜索要求安全验证")
            : inLanguage(language,
                         "the web search refused (HTTP " + std::to_string(webResult.status) + ")",
                         "网页搜索被拒绝（HTTP " + std::to_string(webResult.status) + "）");
    return std::string(programName) + ": " + pagePrefix(language, page) + why +
           inLanguage(language, "; searching through the client interface instead",
                      "，改用客户端接口搜索");
}

} // namespace tieba::cli
