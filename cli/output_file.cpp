/*
 * Sends -o output to a uniquely named temporary file beside the target through a stream buffer
 * that drains its 64 KiB array with write(2) and remembers the errno of the first failed write.
 * commit() flushes, checks that memory of failure, fsyncs, closes and renames the temporary file
 * onto the target. Until commit has succeeded, the destructor unlinks the temporary file, and the
 * signal-handler method does the same unlink while touching only the atomic flag and the path.
 */
#include "cli/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace tieba::cli {
namespace {

// A stream buffer over a file descriptor that remembers whether a write failed, so that the
// error shows on the stream (badbit) and again in commit().
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    int failedErrno() const { return failedErrno_; }

protected:
    // Called when the array is full: drains it, then puts c first in the emptied array; an eof c
    // only asks for the drain.
    int_type overflow(int_type c) override {
        if (!drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        const char* at = pbase();
        while (at < pptr()) {
            // write may take fewer bytes than offered, so the loop advances by what was written;
            // an EINTR retries the same bytes.
            const ssize_t written = ::write(descriptor_, at, static_cast<std::size_t>(pptr() - at));
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                // A zero-byte write counts as EIO, so the loop cannot spin without progress.
                failedErrno_ = written < 0 ? errno : EIO;
                // The array is emptied even on failure, so later output can still be buffered and
                // drained.
                setp(buffer_.data(), buffer_.data() + buffer_.size());
                return false;
            }
            at += written;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        // Once any write has failed, each later drain returns false even if its own writes
        // succeed, so the lost bytes are never hidden.
        return failedErrno_ == 0;
    }

    int descriptor_;
    int failedErrno_ = 0;
    std::array<char, 64 * 1024> buffer_{};
};

std::string failure(const std::string& what, const std::string& path, int errorNumber) {
    std::string text = what;
    text += ' ';
    text += path;
    text += ": ";
    text += std::strerror(errorNumber);
    return text;
}

// ".NAME.XXXXXXXX.tmp" beside FILE: hidden, and clearly not the finished file.
std::string temporaryNameBeside(const std::string& path, std::mt19937_64& random) {
    const std::filesystem::path target(path);
    char suffix[17];
    // Sixteen hex digits of a 64-bit random number fill the 17-byte array with its NUL, giving
    // names like ".report.csv.<16 hex>.tmp".
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += suffix;
    name += ".tmp";
    return (target.parent_path() / name).string();
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    std::mt19937_64 random(std::random_device{}());
    // O_EXCL makes open fail with EEXIST when the name is taken, and a new name is drawn; any
    // other error throws at once, and EEXIST does so at attempt 100, after 101 tries.
    for (int attempt = 0; descriptor_ < 0; ++attempt) {
        temporaryPath_ = temporaryNameBeside(path, random);
        // 0666 as any new file: the umask decides, as for a shell's redirection.
        descriptor_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || attempt == 100)) {
            throw OutputFileError(failure("cannot write beside", path, errno), errno);
        }
    }
    // The stream is built only once a descriptor is open, so stream() never writes to -1.
    buffer_ = std::make_unique<DescriptorBuffer>(descriptor_);
    stream_ = std::make_unique<std::ostream>(buffer_.get());
}

// commit() sets descriptor_ to -1 once it has closed it, so the file is not closed twice here.
OutputFile::~OutputFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (!committed_) {
        ::unlink(temporaryPath_.c_str());
    }
}

void OutputFile::commit() {
    stream_->flush();
    const int writeErrno = static_cast<DescriptorBuffer&>(*buffer_).failedErrno();
    // !*stream_ catches a badbit from the flush even when no errno was recorded; EIO stands in for
    // it.
    if (writeErrno != 0 || !*stream_) {
        throw OutputFileError(failure("cannot write", path_, writeErrno != 0 ? writeErrno : EIO),
                              writeErrno != 0 ? writeErrno : EIO);
    }
    // On disk before the rename, so that a crash after it cannot leave FILE empty.
    if (::fsync(descriptor_) != 0) {
        throw OutputFileError(failure("cannot write", path_, errno), errno);
    }
    const int closed = ::close(descriptor_);
    // Reset before the result is looked at: after close the descriptor is gone whether or not
    // close succeeded.
    descriptor_ = -1;
    if (closed != 0) {
        throw OutputFileError(failure("cannot write", path_, errno), errno);
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        throw OutputFileError(failure("cannot replace", path_, errno), errno);
    }
    // Set only after the rename; any throw above leaves it false, so the destructor removes the
    // temporary file.
    committed_ = true;
}

void OutputFile::removeTemporaryFromSignalHandler() const noexcept {
    if (!committed_.load()) {
        ::unlink(temporaryPath_.c_str());
    }
}

} // namespace tieba::cli
