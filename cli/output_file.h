#pragma once

#include <atomic>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

// -o FILE: the output goes to a temporary file beside FILE and is renamed onto FILE only when
// the run ends well, so that no reader ever sees half a file and a failed or interrupted run
// leaves an existing FILE whole.
namespace tieba::cli {

class OutputFileError : public std::runtime_error {
public:
    OutputFileError(const std::string& what, int errorNumber)
        : std::runtime_error(what), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; } // errno of the failed call
private:
    int errorNumber_;
};

class OutputFile {
public:
    // Makes the temporary file in FILE's folder (a rename within one file system is atomic),
    // with the permissions a new file gets there. Throws OutputFileError (no such folder, no
    // right to write there).
    explicit OutputFile(const std::string& path);
    // Without commit(): the temporary file is removed and FILE stays as it was.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Writes to the temporary file. A failed write sets badbit, as on any stream.
    std::ostream& stream() { return *stream_; }
    // For writers that open the file by name themselves (xlsx); they must be done before
    // commit().
    const std::string& temporaryPath() const { return temporaryPath_; }
    // The temporary file's descriptor, for an output that writes to it directly.
    int descriptor() const { return descriptor_; }

    // Flushes the stream, syncs the file to disk and renames it onto FILE. Throws
    // OutputFileError when any of it fails (an earlier failed write included); the temporary
    // file is then removed and FILE stays as it was.
    void commit();

    // Removes the temporary file. Only unlink(2) and a lock-free atomic: safe to call from a
    // SIGINT or SIGTERM handler while the run is writing.
    void removeTemporaryFromSignalHandler() const noexcept;

private:
    std::string path_;
    std::string temporaryPath_;
    int descriptor_ = -1;
    std::unique_ptr<std::streambuf> buffer_;
    std::unique_ptr<std::ostream> stream_;
    std::atomic<bool> committed_{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
};

} // namespace tieba::cli
