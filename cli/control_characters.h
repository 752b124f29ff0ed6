#pragma once

#include <string>
#include <string_view>

// Forum text is anyone's text: before it reaches a file or a terminal, escape sequences and
// control characters go, so that a post cannot move the cursor, retitle the window or hide
// itself. The result is also always well-formed UTF-8 (ill-formed bytes become U+FFFD).
namespace tieba::cli {

enum class ControlUse {
    // CSV and TSV: tab, CR and LF are kept, the writer quotes or escapes them.
    Export,
    // One table cell: tab, CR, LF and the line and paragraph separators become spaces, and the
    // bidirectional embeddings, overrides and isolates go too, as they reorder the whole row.
    Terminal,
};

// Removed: escape sequences whole (CSI, OSC, DCS and the others, as
// platform::withoutEscapeSequences reads them as a terminal would), then every other C0 control,
// DEL and C1 control.
std::string withoutControlCharacters(std::string_view utf8, ControlUse use);

} // namespace tieba::cli
