#pragma once

#include <stdexcept>
#include <string>

// What can go wrong with an archive, by kind, so that the caller words the message its user
// reads; what() holds SQLite's own words for a log.
namespace tieba::archive {

enum class ArchiveErrorKind {
    Busy,         // another process holds the write lock, and the wait for it ran out
    CannotOpen,   // no such file (for a search), or no right to open or make it
    NotAnArchive, // not an SQLite file, damaged, or another program's database
    NewerVersion, // made by a later version of this program
    Failed,       // anything else: a full disk, an I/O error
};

class ArchiveError : public std::runtime_error {
public:
    ArchiveError(ArchiveErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    ArchiveErrorKind kind() const { return kind_; }

private:
    ArchiveErrorKind kind_;
};

} // namespace tieba::archive
