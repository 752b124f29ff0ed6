#include "cli/line_end_on_interrupt.h"

#include <unistd.h>

namespace tieba::cli {
namespace {

// Only async-signal-safe calls. SA_RESETHAND has put the default action back, so the signal
// raised again ends the program once this returns.
extern "C" void endLineThenStop(int signal) {
    const char newline = '\n';
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, &newline, 1);
    ::raise(signal);
}

} // namespace

LineEndOnInterrupt::LineEndOnInterrupt(bool enabled) {
    if (!enabled) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = endLineThenStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
}

LineEndOnInterrupt::~LineEndOnInterrupt() {
    if (installed_) {
        ::sigaction(SIGINT, &previous_, nullptr);
    }
}

} // namespace tieba::cli
