#include "cli/temporary_file_on_interrupt.h"

#include <atomic>

namespace tieba::cli {
namespace {

// What the handler must reach; a signal handler has no other way to it. Set while one
// TemporaryFileOnInterrupt lives.
std::atomic<const OutputFile*> fileToRemove{nullptr};
struct sigaction previousOf[2];

int slotOf(int signal) {
    return signal == SIGTERM ? 1 : 0;
}

// Only async-signal-safe calls: unlink (inside), sigaction, raise.
extern "C" void removeThenPassOn(int signal) {
    if (const OutputFile* file = fileToRemove.load()) {
        file->removeTemporaryFromSignalHandler();
    }
    ::sigaction(signal, &previousOf[slotOf(signal)], nullptr);
    ::raise(signal);
}

} // namespace

TemporaryFileOnInterrupt::TemporaryFileOnInterrupt(const OutputFile& file) {
    fileToRemove = &file;
    struct sigaction action {};
    action.sa_handler = removeThenPassOn;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousInterrupt_);
    ::sigaction(SIGTERM, &action, &previousTerminate_);
    previousOf[0] = previousInterrupt_;
    previousOf[1] = previousTerminate_;
}

TemporaryFileOnInterrupt::~TemporaryFileOnInterrupt() {
    ::sigaction(SIGINT, &previousInterrupt_, nullptr);
    ::sigaction(SIGTERM, &previousTerminate_, nullptr);
    fileToRemove = nullptr;
}

} // namespace tieba::cli
