#include "cli/progress_line.h"

namespace tieba::cli {
namespace {

// Back to the line's start, and after the text erase what a longer earlier text left there.
constexpr const char* toLineStart = "\r";
constexpr const char* clearToLineEnd = "\x1b[K";

} // namespace

std::string progressText(MessageLanguage language, std::int64_t page,
                         std::optional<std::int64_t> pageCount, std::int64_t posts) {
    // Appended piece by piece: gcc 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    std::string pages = std::to_string(page);
    if (pageCount) {
        pages.append("/").append(std::to_string(*pageCount));
    }
    std::string text = language == MessageLanguage::Chinese ? "第 " : "page ";
    text.append(pages);
    if (language == MessageLanguage::Chinese) {
        return text.append(" 页，").append(std::to_string(posts)).append(" 条");
    }
    return text.append(", ").append(std::to_string(posts)).append(posts == 1 ? " post" : " posts");
}

ProgressLine::ProgressLine(std::ostream& out, bool enabled, MessageLanguage language)
    : out_(out), enabled_(enabled), language_(language) {}

ProgressLine::~ProgressLine() {
    finish();
}

void ProgressLine::show(std::int64_t page, std::optional<std::int64_t> pageCount,
                        std::int64_t posts) {
    if (!enabled_) {
        return;
    }
    out_ << toLineStart << progressText(language_, page, pageCount, posts) << clearToLineEnd
         << std::flush;
    shown_ = true;
}

void ProgressLine::finish() {
    if (!shown_) {
        return;
    }
    out_ << toLineStart << clearToLineEnd << std::flush;
    shown_ = false;
}

} // namespace tieba::cli
