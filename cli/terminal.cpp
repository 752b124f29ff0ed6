/*
 * Answers two terminal questions for a descriptor: whether it is a tty, and its width from the
 * window-size ioctl, else a wholly numeric positive COLUMNS, else 80.
 */
#include "cli/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tieba::cli {

bool isTerminal(int fileDescriptor) {
    return ::isatty(fileDescriptor) == 1;
}

int terminalWidth(int fileDescriptor) {
    winsize size{};
    if (::ioctl(fileDescriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    if (const char* columns = std::getenv("COLUMNS")) {
        const std::string_view text(columns);
        int width = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), width);
        // Trailing text such as "80x", zero or a negative number is refused and falls through to
        // 80.
        if (error == std::errc() && end == text.data() + text.size() && width > 0) {
            return width;
        }
    }
    return 80;
}

} // namespace tieba::cli
