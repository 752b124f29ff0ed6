/*
 * Turns SQLite result codes into Error exceptions and classifies them by primary code, for callers
 * that react to lock or damage failures.
 */
#include "platform/sqlite_error.h"

#include <sqlite3.h>

namespace tieba::platform::sqlite {

bool Error::busy() const {
    // The low byte of an extended code is its primary code, so every busy or locked variant
    // counts.
    const int primary = code_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Error::notADatabase() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void check(int code, sqlite3* database, const char* what) {
    if (code == SQLITE_OK) {
        return;
    }
    // The connection's message belongs to its last call, which is this one.
    const char* message = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    const int extended = database != nullptr ? sqlite3_extended_errcode(database) : code;
    throw Error(extended, std::string(what) + ": " + message);
}

} // namespace tieba::platform::sqlite
