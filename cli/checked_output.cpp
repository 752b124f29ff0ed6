/*
 * A stream buffer collects output in a 64 KiB array and passes it to the descriptor with write(2).
 * drain loops over short writes and EINTR, and records the first error number in failure_. After
 * that, drain writes nothing and xsputn accepts nothing. overflow, xsputn and sync all go through
 * drain, and CheckedOutput::flush reports failure from the recorded error, not from the stream's
 * state.
 */
#include "cli/checked_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tieba::cli {

CheckedOutput::Buffer::Buffer(int fileDescriptor) : fileDescriptor_(fileDescriptor) {
    // The put area is the whole array; drain resets it to this after each pass.
    setp(space_.data(), space_.data() + space_.size());
}

// Everything buffered out to the descriptor, short writes and interruptions included.
bool CheckedOutput::Buffer::drain() {
    const char* next = pbase();
    while (!failure_ && next < pptr()) {
        const ssize_t written =
            ::write(fileDescriptor_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
            next += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that returns 0 would otherwise loop forever, so it is recorded as EIO.
            failure_ = written < 0 ? errno : EIO;
        }
    }
    // The buffer is emptied even after a failure, so bytes that were not written are dropped, not
    // retried.
    setp(space_.data(), space_.data() + space_.size());
    return !failure_;
}

CheckedOutput::Buffer::int_type CheckedOutput::Buffer::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    // overflow is called when the buffer is full. Once drain succeeds, the buffer has room again
    // for the character that did not fit.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize CheckedOutput::Buffer::xsputn(const char* text, std::streamsize count) {
    std::streamsize done = 0;
    while (done < count) {
        if (failure_) {
            return done;
        }
        // Text is copied in pieces as large as the free room: 100000 bytes into an empty buffer
        // fill 65536, drain them, then copy the other 34464.
        if (pptr() == epptr() && !drain()) {
            return done;
        }
        const auto room = static_cast<std::streamsize>(epptr() - pptr());
        const std::streamsize taken = std::min(room, count - done);
        std::memcpy(pptr(), text + done, static_cast<std::size_t>(taken));
        pbump(static_cast<int>(taken));
        done += taken;
    }
    return done;
}

int CheckedOutput::Buffer::sync() {
    return drain() ? 0 : -1;
}

CheckedOutput::CheckedOutput(int fileDescriptor) : buffer_(fileDescriptor), stream_(&buffer_) {}

// stream_.flush calls sync, which drains. A failure recorded by any earlier write also makes this
// false.
bool CheckedOutput::flush() {
    stream_.flush();
    return !buffer_.failure();
}

} // namespace tieba::cli
