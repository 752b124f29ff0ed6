/*
 * Builds the one-line stderr messages about a single result page, each in English or Chinese
 * through inLanguage and each led by messagePrefix and the page number. pageFailureMessage hands a
 * RoadFailure to reason, which picks its text by the failure's Reason and falls through to
 * noAnswer for connection failures; the client kinds go to interfaceError. switchingRoadMessage
 * joins a short whyLeft for each failed road, names the road that answered and adds how that road
 * differs. Text that comes from the forum or the transfer passes through shown before it enters a
 * message.
 */
#include "cli/page_messages.h"

#include "cli/control_characters.h"
#include "cli/transfer_failure_text.h"
#include "cli/usage_error.h"
#include "forum/client_search_reply.h"
#include "web/perform_web_exchange.h"

namespace tieba::cli {
namespace {

using forum::Reason;
using forum::Road;

// The page number is shown as the search asked for it: page 3 gives "page 3: " in English and "第 3
// 页：" in Chinese.
std::string pagePrefix(MessageLanguage language, std::int64_t page) {
    return inLanguage(language, "page " + std::to_string(page) + ": ",
                      "第 " + std::to_string(page) + " 页：");
}

// Forum and library texts are shown without their control characters.
std::string shown(std::string_view text) {
    return withoutControlCharacters(text, ControlUse::Terminal);
}

// Road::Web breaks out instead of returning, so it shares the final return with any Road value the
// switch does not list.
std::string roadName(MessageLanguage language, Road road) {
    switch (road) {
    case Road::Web:
        break;
    case Road::Client:
        return inLanguage(language, "the client interface", "客户端接口");
    case Road::Mobile:
        return inLanguage(language, "the mobile search", "移动版搜索");
    }
    return inLanguage(language, "the web search", "网页搜索");
}

// What the mobile road's refusals and unknown answers most often mean.
std::string loginHint(MessageLanguage language) {
    // The hint starts with its own separator so callers can append it straight after a closing
    // bracket, as in "(HTTP 403)" + hint; reason adds it only for the mobile road.
    return inLanguage(language,
                      "; the login cookies may have expired, or the forum asks for a "
                      "verification: log in again in the browser and export them anew",
                      "；登录 Cookie 可能已过期，或论坛要求验证：请在浏览器中重新登录并重新导出");
}

//   "after 1 try", "after 3 tries" / "尝试 3 次"
std::string afterTries(MessageLanguage language, int tries) {
    // Only the English changes with the count: 1 gives "after 1 try" and 3 gives "after 3 tries",
    // while the Chinese reads the same for any count.
    const std::string count = std::to_string(tries);
    return inLanguage(language, "after " + count + (tries == 1 ? " try" : " tries"),
                      "已尝试 " + count + " 次");
}

// "64 MiB"
std::string sizeLimit() {
    // Shifting right by 20 divides by 1,048,576 and drops the remainder, so a limit that is not a
    // whole number of MiB is shown rounded down.
    return std::to_string(kMaxPageBytes >> 20) + " MiB";
}

// The kind of failure in the message language; libcurl's own words only where no kind fits.
std::string whyNoAnswer(MessageLanguage language, const forum::RoadFailure& failure,
                        std::string_view host, bool hostIsProxy) {
    // A classified transfer failure takes precedence; the raw detail is used only when no kind
    // applies, and then only after its control characters are removed.
    if (failure.transferFailure != platform::TransferFailure::None) {
        return transferFailureText(language, failure.transferFailure, host, failure.detail,
                                   hostIsProxy);
    }
    if (!failure.detail.empty()) {
        return shown(failure.detail);
    }
    // With no transfer failure and no detail, a nonzero status means an HTTP answer did arrive,
    // just without a body; status 0 gives an empty string, which noAnswer treats as nothing to
    // add.
    return failure.status != 0 ? inLanguage(language, "the answer was empty", "回答是空的")
                               : std::string();
}

std::string noAnswer(MessageLanguage language, const forum::RoadFailure& failure,
                     std::string_view host, bool hostIsProxy) {
    // Both language variants are built before the cause is known, because each must still take the
    // timeout note or a cause after it.
    const std::string count = std::to_string(failure.tries);
    const std::string english =
        "no answer after " + count + (failure.tries == 1 ? " try" : " tries");
    const std::string chinese =
        "尝试 " + count + (failure.tries == 1 ? " 次无回应" : " 次均无回应");
    // A timeout is reported on its own, so whyNoAnswer is never asked and no transfer detail
    // appears in that message.
    if (failure.reason == Reason::TimedOut) {
        return inLanguage(language, english + " (timed out)", chinese + "（超时）");
    }
    const std::string why = whyNoAnswer(language, failure, host, hostIsProxy);
    // An empty cause drops the separator, so the message stays "no answer after 3 tries" instead
    // of ending in a colon.
    if (why.empty()) {
        return inLanguage(language, english, chinese);
    }
    return inLanguage(language, english + ": " + why, chinese + "：" + why);
}

// An interface's error code, with its meaning where this program knows more than the message.
std::string interfaceError(MessageLanguage language, const forum::RoadFailure& failure) {
    const std::string road = roadName(language, failure.road);
    // A failure without an error code shows code 0.
    const long long code = failure.errorCode.value_or(0);
    const std::string detail =
        failure.detail.empty() ? "" : inLanguage(language, ": ", "：") + shown(failure.detail);
    const std::string codeText = std::to_string(code) + detail;
    // A signature rejection is recognised only on the client road; the same code from another road
    // gets the busy or refused wording below.
    if (failure.road == Road::Client &&
        forum::clientErrorMeaning(code) == forum::ClientErrorMeaning::SignRejected) {
        return inLanguage(language,
                          "the client interface did not accept the request's signature (error " +
                              codeText + ")",
                          "客户端接口不接受请求的签名（错误 " + codeText + "）");
    }
    // Busy is tested after the signature case, so a busy failure whose code means a rejected
    // signature on the client road still reads as a signature message.
    if (failure.reason == Reason::ClientBusy) {
        // The mobile road's name already names a search, so "'s search" is left out for it: "the
        // mobile search is busy (error 1) after 2 tries" against "the client interface's search is
        // busy (error 1) after 2 tries".
        const bool mobile = failure.road == Road::Mobile;
        return inLanguage(language,
                          road + (mobile ? " is busy" : "'s search is busy") + " (error " +
                              codeText + ") " + afterTries(language, failure.tries),
                          road + (mobile ? "" : "的搜索") + "繁忙（错误 " + codeText + "），" +
                              afterTries(language, failure.tries));
    }
    return inLanguage(language, road + " refused the search (error " + codeText + ")",
                      road + "拒绝了搜索（错误 " + codeText + "）");
}

std::string reason(MessageLanguage language, const forum::RoadFailure& failure,
                   std::string_view host, bool hostIsProxy) {
    // These flags pick the wording below: the web road is called the forum in refusal and server
    // texts, and only the mobile road gets the login hint.
    const bool web = failure.road == Road::Web;
    const bool mobile = failure.road == Road::Mobile;
    const std::string road = roadName(language, failure.road);
    const std::string status = std::to_string(failure.status);
    switch (failure.reason) {
    case Reason::Verification:
        return inLanguage(language,
                          "the forum asks for a security verification (百度安全验证) before it "
                          "searches; try later, or pass a browser's cookies with --cookie-file",
                          "论坛要求安全验证（百度安全验证），暂时不能搜索；请稍后再试，或用 "
                          "--cookie-file 带上浏览器的 cookie");
    case Reason::ClientError:
    case Reason::ClientBusy:
        return interfaceError(language, failure);
    // The message is pieced together from several inLanguage calls joined with +; a web refusal
    // with status 403 gives "the forum refused the search (HTTP 403)".
    case Reason::Refused:
        return inLanguage(language,
                          web ? "the forum refused the search (HTTP "
                              : road + " refused the search (HTTP ",
                          web ? "论坛拒绝了搜索请求（HTTP " : road + "拒绝了搜索请求（HTTP ") +
               status + inLanguage(language, ")", "）") + (mobile ? loginHint(language) : "");
    case Reason::ServerFailure:
        return inLanguage(
            language,
            (web ? "the forum's server failed (HTTP " : road + "'s server failed (HTTP ") + status +
                ") " + afterTries(language, failure.tries),
            (web ? "论坛的服务器出错（HTTP " : road + "的服务器出错（HTTP ") + status + "），" +
                afterTries(language, failure.tries));
    // A cut answer is reported before the road is considered, because the size limit is then the
    // known reason the answer could not be read.
    case Reason::Unrecognised:
        if (failure.answerCut) {
            return inLanguage(language,
                              "the answer was cut at " + sizeLimit() + " before it could be read",
                              "回答在 " + sizeLimit() + " 处被截断，无法读取");
        }
        if (web) {
            return inLanguage(language,
                              "the answer is no result page this program knows; the forum's "
                              "search page may have changed",
                              "收到的网页无法识别，论坛的搜索页可能已改版");
        }
        return inLanguage(language, road + "'s answer is not the JSON this program knows",
                          road + "的回答无法识别") +
               (mobile ? loginHint(language) : "");
    // These kinds leave the switch and end in noAnswer, together with any Reason value the switch
    // does not list.
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::Cancelled:
        break;
    }
    return noAnswer(language, failure, host, hostIsProxy);
}

// Why a road was left for the next one, in a few words.
std::string whyLeft(MessageLanguage language, const forum::RoadFailure& failed) {
    // Kept short because switchingRoadMessage joins several of these on one line: no host, hint or
    // HTTP wording that is specific to the forum.
    const std::string road = roadName(language, failed.road);
    const std::string status = std::to_string(failed.status);
    switch (failed.reason) {
    case Reason::Verification:
        return inLanguage(language, road + " asks for a security verification",
                          road + "要求安全验证");
    case Reason::Unrecognised:
        return inLanguage(language, road + "'s answer is no page this program knows",
                          road + "的回答无法识别");
    case Reason::ServerFailure:
        return inLanguage(
            language,
            road + "'s server failed (HTTP " + status + ") " + afterTries(language, failed.tries),
            road + "的服务器出错（HTTP " + status + "），" + afterTries(language, failed.tries));
    case Reason::ClientError:
    case Reason::ClientBusy:
        return interfaceError(language, failed);
    // The refusal kind and the no-answer kinds share the final text after the switch.
    case Reason::Refused:
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::Cancelled:
        break;
    }
    return inLanguage(language, road + " refused (HTTP " + status + ")",
                      road + "被拒绝（HTTP " + status + "）");
}

} // namespace

// The host and proxy flag matter only when the failure ends in noAnswer with a classified transfer
// failure.
std::string pageFailureMessage(MessageLanguage language, std::int64_t page,
                               const forum::RoadFailure& failure, std::string_view host,
                               bool hostIsProxy) {
    return messagePrefix(language) + pagePrefix(language, page) +
           reason(language, failure, host, hostIsProxy);
}

std::string pageCutMessage(MessageLanguage language, std::int64_t page) {
    return messagePrefix(language) + pagePrefix(language, page) +
           inLanguage(language,
                      "the answer was cut at " + sizeLimit() +
                          "; the posts after the cut are missing",
                      "回答在 " + sizeLimit() + " 处被截断，截断之后的帖子缺失");
}

std::string repeatedPageMessage(MessageLanguage language, std::int64_t page) {
    return messagePrefix(language) + pagePrefix(language, page) +
           inLanguage(language,
                      "only posts already written; the forum repeats itself, so the search ends "
                      "here",
                      "只有已经写出的帖子，论坛在重复回答，搜索到此结束");
}

std::string switchingRoadMessage(MessageLanguage language, std::int64_t page,
                                 const std::vector<forum::RoadFailure>& failed, Road answeredBy,
                                 RoadDifference difference) {
    // Failed roads are joined in the order given, with a comma suited to the language; for example
    // "the web search asks for a security verification, the client interface refused (HTTP 403);
    // searching through the mobile search instead".
    std::string why;
    for (const forum::RoadFailure& failure : failed) {
        why += (why.empty() ? "" : inLanguage(language, ", ", "，")) + whyLeft(language, failure);
    }
    const std::string road = roadName(language, answeredBy);
    std::string message =
        messagePrefix(language) + pagePrefix(language, page) + why +
        inLanguage(language, "; searching through " + road + " instead", "，改用" + road + "搜索");
    // Each difference adds one clause after the road's name; None adds nothing.
    switch (difference) {
    case RoadDifference::OwnOrder:
        message += inLanguage(language, "; it has no oldest-first order, so its own order is used",
                              "；该接口没有从旧到新的排序，改用它自己的顺序");
        break;
    case RoadDifference::ThreadStartsOnly:
        message += inLanguage(language, "; in every bar it lists thread starts only",
                              "；它在所有贴吧中只搜主题帖");
        break;
    case RoadDifference::None:
        break;
    }
    return message;
}

} // namespace tieba::cli
