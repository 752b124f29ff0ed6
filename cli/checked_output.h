#pragma once

#include <array>
#include <optional>
#include <ostream>
#include <streambuf>

// Standard output as the writers see it: a stream over a file descriptor that remembers its
// first failed write (a full disk, a closed descriptor, a pipe whose reader has gone while
// SIGPIPE is ignored), so that the search can stop at once and say so, rather than write on into
// nothing and report success.
namespace tieba::cli {

class CheckedOutput {
public:
    explicit CheckedOutput(int fileDescriptor);
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // What the writers write to. After a failed write it takes nothing more.
    std::ostream& stream() { return stream_; }

    // Writes out what is buffered; false when this or any earlier write failed.
    bool flush();

    // The error number of the first failed write (ENOSPC, EBADF, EPIPE, ...); nothing while every
    // write went out.
    std::optional<int> failure() const { return buffer_.failure(); }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int fileDescriptor);
        std::optional<int> failure() const { return failure_; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        bool drain();

        int fileDescriptor_;
        std::array<char, 1 << 16> space_{};
        std::optional<int> failure_;
    };

    Buffer buffer_;
    std::ostream stream_;
};

} // namespace tieba::cli
