#pragma once

#include <stdexcept>
#include <string>

struct sqlite3;

// A failed SQLite call as an exception: every call of the layer either does what it says or
// throws this, so a caller cannot go on past a half-done write without noticing.
namespace tieba::platform::sqlite {

class Error : public std::runtime_error {
public:
    Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

    // SQLite's extended result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
    int code() const { return code_; }
    // Another connection holds the lock we asked for, and the busy time-out ran out.
    bool busy() const;
    // The file is not an SQLite database, or is damaged.
    bool notADatabase() const;

private:
    int code_;
};

// Throws Error for `code` when it is not SQLITE_OK, with the connection's message (which names
// what went wrong better than the code alone) and `what` in front of it.
void check(int code, sqlite3* database, const char* what);

} // namespace tieba::platform::sqlite
