/*
 * Decides, without side effects, whether a response leads to another request, and builds that
 * request's address and method and what it must drop. The Location is read against the asked
 * address, and both are parsed before any scheme rule applies.
 */
#include "platform/redirect_policy.h"

#include "platform/curl_url.h"
#include "platform/request_flags.h"

namespace tieba::platform {
namespace {

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool allowed(std::uint32_t flags, std::uint32_t flag) {
    return (flags & flag) != 0;
}

} // namespace

std::optional<RedirectStep> nextRedirect(const RedirectQuestion& question) {
    // When 20 redirects have already been followed, the 21st is not taken and that response is the
    // answer.
    if (allowed(question.flags, request_flags::kNoAutoRedirect) ||
        !isRedirectStatus(question.status) || question.redirectsSoFar >= kMaxRedirects ||
        !question.location || question.location->empty()) {
        return std::nullopt;
    }
    const std::optional<AddressParts> here = parseAddress(question.address);
    const std::optional<AddressParts> there =
        here ? parseAddress(question.address, *question.location) : std::nullopt;
    if (!there || (there->scheme != "http" && there->scheme != "https")) {
        return std::nullopt;
    }
    const bool upgrade = here->scheme == "http" && there->scheme == "https";
    const bool downgrade = here->scheme == "https" && there->scheme == "http";
    if ((upgrade && !allowed(question.flags, request_flags::kIgnoreRedirectToHttps)) ||
        (downgrade && !allowed(question.flags, request_flags::kIgnoreRedirectToHttp))) {
        return std::nullopt;
    }
    // Credentials survive only a same-origin step. The method and body carry over unless the rule
    // below changes them.
    RedirectStep step{there->url, question.method, false, !here->sameOrigin(*there)};
    // A 303 turns any method but HEAD into GET, while a 301 or 302 changes only a POST. A 307 or
    // 308 keeps both method and body.
    if ((question.status == 303 && question.method != "HEAD") ||
        ((question.status == 301 || question.status == 302) && question.method == "POST")) {
        step.method = "GET";
        step.dropBody = true;
    }
    return step;
}

} // namespace tieba::platform
