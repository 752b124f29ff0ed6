#include "cli/page_messages.h"

#include "cli/control_characters.h"
#include "cli/usage_error.h"

namespace tieba::cli {
namespace {

using forum::Reason;

std::string pagePrefix(MessageLanguage language, std::int64_t page) {
    return inLanguage(language, "page " + std::to_string(page) + ": ",
                      "第 " + std::to_string(page) + " 页：");
}

// Forum and library texts are shown without their control characters.
std::string shown(std::string_view text) {
    return withoutControlCharacters(text, ControlUse::Terminal);
}

std::string noAnswer(MessageLanguage language, const forum::RoadFailure& failure) {
    const std::string count = std::to_string(failure.tries);
    if (failure.reason == Reason::TimedOut) {
        return inLanguage(language, "no answer after " + count + " tries (timed out)",
                          "尝试 " + count + " 次均无回应（超时）");
    }
    const std::string why = failure.detail.empty()
                                ? std::string()
                                : inLanguage(language, ": ", "：") + shown(failure.detail);
    return inLanguage(language, "no answer after " + count + " tries" + why,
                      "尝试 " + count + " 次均无回应" + why);
}

std::string reason(MessageLanguage language, const forum::RoadFailure& failure) {
    const bool web = failure.road == forum::Road::Web;
    switch (failure.reason) {
    case Reason::Verification:
        return inLanguage(language,
                          "the forum asks for a security verification (百度安全验证) before it "
                          "searches; try later, or pass a browser's cookies with --cookie-file",
                          "论坛要求安全验证（百度安全验证），暂时不能搜索；请稍后再试，或用 "
                          "--cookie-file 带上浏览器的 cookie");
    case Reason::ClientError:
        return inLanguage(language, "the client interface refused the search (error ",
                          "客户端接口拒绝了搜索（错误 ") +
               std::to_string(failure.errorCode.value_or(0)) +
               (failure.detail.empty() ? "" : ": " + shown(failure.detail)) +
               inLanguage(language, ")", "）");
    case Reason::Refused:
    case Reason::ServerFailure:
        return inLanguage(language,
                          web ? "the forum refused the search (HTTP "
                              : "the client interface refused the search (HTTP ",
                          web ? "论坛拒绝了搜索请求（HTTP " : "客户端接口拒绝了搜索请求（HTTP ") +
               std::to_string(failure.status) + inLanguage(language, ")", "）");
    case Reason::Unrecognised:
        return web ? inLanguage(language,
                                "the answer is no result page this program knows; the forum's "
                                "search page may have changed",
                                "收到的网页无法识别，论坛的搜索页可能已改版")
                   : inLanguage(language,
                                "the client interface's answer is not the JSON this program knows",
                                "客户端接口的回答无法识别");
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::Cancelled:
        break;
    }
    return noAnswer(language, failure);
}

} // namespace

std::string pageFailureMessage(MessageLanguage language, std::int64_t page,
                               const forum::RoadFailure& failure) {
    return std::string(programName) + ": " + pagePrefix(language, page) + reason(language, failure);
}

std::string switchingRoadMessage(MessageLanguage language, std::int64_t page,
                                 const forum::RoadFailure& failed, forum::Road answeredBy) {
    const std::string status = std::to_string(failed.status);
    std::string why;
    switch (failed.reason) {
    case Reason::Verification:
        why = inLanguage(language, "the web search asks for a security verification",
                         "网页搜索要求安全验证");
        break;
    case Reason::Unrecognised:
        why = inLanguage(language, "the web search's answer is no page this program knows",
                         "网页搜索的回答无法识别");
        break;
    default:
        why = inLanguage(language, "the web search refused (HTTP " + status + ")",
                         "网页搜索被拒绝（HTTP " + status + "）");
        break;
    }
    const bool toClient = answeredBy == forum::Road::Client;
    return std::string(programName) + ": " + pagePrefix(language, page) + why +
           (toClient ? inLanguage(language, "; searching through the client interface instead",
                                  "，改用客户端接口搜索")
                     : std::string());
}

} // namespace tieba::cli
