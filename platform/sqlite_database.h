#pragma once

#include "platform/sqlite_statement.h"

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

// One connection to an SQLite database file, closed when it goes out of scope.
namespace tieba::platform::sqlite {

enum class OpenMode {
    ReadWriteCreate, // made when missing
    ReadWrite,       // must exist
    ReadOnly,        // must exist
};

class Database {
public:
    // Throws Error when the file cannot be opened. `busyTimeout` is how long a statement waits
    // for a lock another connection holds before it fails with SQLITE_BUSY.
    Database(const std::string& path, OpenMode mode, std::chrono::milliseconds busyTimeout);

    // Runs statements that take no parameters and give no rows (schema, pragmas).
    void execute(std::string_view sql);
    Statement prepare(std::string_view sql) { return Statement(handle(), sql); }

    std::int64_t lastInsertRowId() const { return sqlite3_last_insert_rowid(handle()); }
    // For what only the C interface offers, such as registering an FTS5 tokenizer.
    sqlite3* handle() const { return connection_.get(); }

private:
    struct Close {
        // _v2: statements not yet finalized keep the connection until they are.
        void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
    };
    std::unique_ptr<sqlite3, Close> connection_;
};

// BEGIN IMMEDIATE at construction, so that the write lock is taken (or waited for) before the
// first change rather than half-way; ROLLBACK at destruction unless commit() ran, so that an
// exception between the two leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Database& database_;
    bool open_ = true;
};

} // namespace tieba::platform::sqlite
