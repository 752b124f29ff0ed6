#pragma once

#include "cli/message_language.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// One line on stderr that tells how far a many-page search has come, rewritten in place.
namespace tieba::cli {

// "page 3/18, 27 posts" / "第 3/18 页，27 条"; without a known count "page 3, 27 posts".
std::string progressText(MessageLanguage language, std::int64_t page,
                         std::optional<std::int64_t> pageCount, std::int64_t posts);

class ProgressLine {
public:
    // `enabled` is the caller's choice: stderr a terminal, more than one page, not --quiet.
    // Disabled, nothing is ever written.
    ProgressLine(std::ostream& out, bool enabled, MessageLanguage language);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(std::int64_t page, std::optional<std::int64_t> pageCount, std::int64_t posts);
    // Clears the line, so that what is printed next starts clean. Also done on destruction.
    void finish();

private:
    std::ostream& out_;
    bool enabled_;
    MessageLanguage language_;
    bool shown_ = false;
};

} // namespace tieba::cli
