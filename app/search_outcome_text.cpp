/*
 * Turns a search outcome's failures into GBK status texts for the window. The failure list is read
 * with its first entry as the web search and its last as the client interface. searchNoteText
 * chooses among three phrasings: a full sentence when the web failed alone, a short web reason
 * joined to where the rows came from, or both short reasons joined. The helpers switch on the
 * reason and fill the HTTP status or error code into the window text.
 */
#include "app/search_outcome_text.h"

#include "app/window_texts.h"

#include <string>

namespace tieba {
namespace {

using forum::Reason;
using forum::RoadFailure;

// The HTTP status in decimal, as it fills a %1.
std::string statusOf(const RoadFailure& failure) {
    return std::to_string(failure.status);
}

// The whole reason when the web search is all there was.
Text webAloneText(const RoadFailure& failure) {
    switch (failure.reason) {
    case Reason::Verification:
        return windowText(WindowText::VerificationAsked);
    case Reason::Refused:
        return windowText(WindowText::Refused, statusOf(failure));
    case Reason::ServerFailure:
        return windowText(WindowText::ServerFailed, statusOf(failure));
    case Reason::Unrecognised:
        return windowText(WindowText::PageUnrecognised);
    case Reason::TimedOut:
        return windowText(WindowText::TimedOut);
    case Reason::NoAnswer:
    case Reason::ClientError:
    case Reason::ClientBusy:
    case Reason::Cancelled:
        break;
    }
    // NoAnswer and the reasons with no web text of their own end here.
    return windowText(WindowText::RequestFailed);
}

// The web search's reason, short, before what the client interface did.
Text webShortText(const RoadFailure& failure) {
    switch (failure.reason) {
    case Reason::Verification:
        return windowText(WindowText::WebVerification);
    case Reason::Refused:
        return windowText(WindowText::WebRefused, statusOf(failure));
    case Reason::ServerFailure:
        return windowText(WindowText::WebServerFailed, statusOf(failure));
    case Reason::Unrecognised:
    case Reason::NoAnswer:
    case Reason::TimedOut:
    case Reason::ClientError:
    case Reason::ClientBusy:
    case Reason::Cancelled:
        break;
    }
    // Every other reason, TimedOut included, reads as an unrecognised page.
    return windowText(WindowText::WebUnrecognised);
}

Text clientShortText(const RoadFailure& failure) {
    switch (failure.reason) {
    case Reason::Verification:
        return windowText(WindowText::ClientVerification);
    case Reason::Refused:
        return windowText(WindowText::ClientRefused, statusOf(failure));
    case Reason::ServerFailure:
        return windowText(WindowText::ClientServerFailed, statusOf(failure));
    case Reason::ClientError:
        // A missing error code shows as 0.
        return windowText(WindowText::ClientError, std::to_string(failure.errorCode.value_or(0)));
    case Reason::ClientBusy:
        return windowText(WindowText::ClientBusy, std::to_string(failure.errorCode.value_or(0)));
    case Reason::Unrecognised:
        return windowText(WindowText::ClientUnrecognised);
    case Reason::TimedOut:
        return windowText(WindowText::ClientTimedOut);
    case Reason::NoAnswer:
    case Reason::Cancelled:
        break;
    }
    return windowText(WindowText::ClientNoAnswer);
}

} // namespace

std::optional<Text> searchNoteText(const forum::SearchOutcome& outcome) {
    // No failures means the web search answered, so there is nothing to explain.
    if (outcome.cancelled() || outcome.failures.empty()) {
        return std::nullopt;
    }
    const RoadFailure& web = outcome.failures.front();
    // Failures plus an answer: the client interface listed the rows after the web search failed.
    if (outcome.answeredBy) {
        return windowText(WindowText::FromClient, webShortText(web));
    }
    if (outcome.failures.size() == 1) {
        return webAloneText(web);
    }
    // Example: web verification followed by a client timeout gives "网页搜索要求验证；客户端接口超时".
    return windowText(WindowText::BothFailed, webShortText(web),
                      clientShortText(outcome.failures.back()));
}

Text clientSummaryText(const forum::SearchOutcome& outcome) {
    const forum::PageFacts& facts = outcome.facts;
    // Both totals are needed; otherwise only this page's count shows, so 10 posts gives "客户端接口：本页
    // 10 帖".
    if (facts.totalHits && facts.lastPage) {
        return windowText(WindowText::ClientSummary, std::to_string(*facts.totalHits),
                          std::to_string(*facts.lastPage));
    }
    return windowText(WindowText::ClientPagePosts, std::to_string(outcome.posts.size()));
}

} // namespace tieba
