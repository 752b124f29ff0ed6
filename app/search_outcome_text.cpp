#include "app/search_outcome_text.h"

#include "app/window_texts.h"
#include "web/access_web_page.h"

#include <string>

namespace tieba {
namespace {

using forum::SearchPageClass;

// "论坛拒绝了搜索请求（HTTP " + status + "）。"
Text refusalFront() {
    return windowText(WindowText::RefusedBeforeStatus);
}
Text refusalBack() {
    return windowText(WindowText::RefusedAfterStatus);
}

} // namespace

std::optional<Text> searchOutcomeText(SearchPageClass pageClass, int status) {
    switch (pageClass) {
    case SearchPageClass::TimedOut:
        return Text(kTimeOutMessage);
    case SearchPageClass::Failed:
        return windowText(WindowText::RequestFailed);
    case SearchPageClass::Verification:
        return windowText(WindowText::VerificationAsked);
    case SearchPageClass::Refused:
        return refusalFront() + std::to_string(status) + refusalBack();
    case SearchPageClass::Unrecognised:
        return windowText(WindowText::PageUnrecognised);
    case SearchPageClass::Results:
    case SearchPageClass::NoResults:
    case SearchPageClass::Cancelled:
        return std::nullopt;
    }
    return std::nullopt;
}

bool isSearchOutcomeText(std::string_view text) {
    if (text == kTimeOutMessage || text == windowText(WindowText::RequestFailed) ||
        text == windowText(WindowText::VerificationAsked) ||
        text == windowText(WindowText::PageUnrecognised)) {
        return true;
    }
    const Text front = refusalFront();
    const Text back = refusalBack();
    if (text.size() <= front.size() + back.size() || !text.starts_with(front) ||
        !text.ends_with(back)) {
        return false;
    }
    const std::string_view digits =
        text.substr(front.size(), text.size() - front.size() - back.size());
    return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace tieba
