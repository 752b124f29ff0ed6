#pragma once

#include <csignal>

namespace tieba::cli {

// While it lives, Ctrl-C (SIGINT) first ends the line on stderr, so that a progress line left
// there is not followed by the shell's prompt on the same line; the program then ends as Ctrl-C
// ends it. Disabled, it changes nothing.
class LineEndOnInterrupt {
public:
    explicit LineEndOnInterrupt(bool enabled);
    ~LineEndOnInterrupt();
    LineEndOnInterrupt(const LineEndOnInterrupt&) = delete;
    LineEndOnInterrupt& operator=(const LineEndOnInterrupt&) = delete;

private:
    bool installed_ = false;
    struct sigaction previous_ {};
};

} // namespace tieba::cli
