#include "platform/sqlite_database.h"

#include "platform/sqlite_error.h"

#include <algorithm>
#include <limits>

namespace tieba::platform::sqlite {
namespace {

int openFlags(OpenMode mode) {
    // Each connection is used from one thread at a time; FULLMUTEX would only add locking.
    const int common = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    switch (mode) {
    case OpenMode::ReadWriteCreate:
        return common | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case OpenMode::ReadWrite:
        return common | SQLITE_OPEN_READWRITE;
    case OpenMode::ReadOnly:
        return common | SQLITE_OPEN_READONLY;
    }
    return common | SQLITE_OPEN_READONLY;
}

} // namespace

Database::Database(const std::string& path, OpenMode mode, std::chrono::milliseconds busyTimeout) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &opened, openFlags(mode), nullptr);
    // Even a failed open may give a connection, which holds the message and must be closed.
    connection_.reset(opened);
    check(code, opened, "opening the database");
    check(sqlite3_extended_result_codes(opened, 1), opened, "asking for extended result codes");
    const auto milliseconds = std::min<std::chrono::milliseconds::rep>(
        busyTimeout.count(), std::numeric_limits<int>::max());
    check(sqlite3_busy_timeout(opened, static_cast<int>(milliseconds)), opened,
          "setting the busy time-out");
}

void Database::execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string.
    const std::string statements(sql);
    char* message = nullptr;
    const int code = sqlite3_exec(handle(), statements.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message); // the connection keeps the same message for check()
    check(code, handle(), "running SQL");
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        // Nothing to report from a destructor; a failed rollback leaves SQLite to roll back when
        // the connection closes.
        sqlite3_exec(database_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    database_.execute("COMMIT");
    open_ = false;
}

} // namespace tieba::platform::sqlite
