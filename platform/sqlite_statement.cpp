/*
 * Wraps one prepared statement. The constructor prepares it on the given connection, bind calls
 * fill its parameters, step walks its rows, the column readers read the current row and reset
 * readies it for another run. Every failing call goes through check(), which reads the message
 * from the same connection and throws.
 */
#include "platform/sqlite_statement.h"

#include "platform/sqlite_error.h"

#include <limits>

namespace tieba::platform::sqlite {

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
    // sqlite3_prepare_v2 takes the length as an int, so longer text is refused before the cast to
    // int could misstate it.
    if (sql.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw Error(SQLITE_TOOBIG, "an SQL statement too long to prepare");
    }
    sqlite3_stmt* prepared = nullptr;
    const int code =
        sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &prepared, nullptr);
    // The statement is owned before check() can throw, so one that was made is still finalized.
    statement_.reset(prepared);
    check(code, database_, "preparing a statement");
}

void Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement_.get(), index, value), database_, "binding a number");
}

void Statement::bind(int index, std::string_view text) {
    // sqlite3_bind_text64 takes the length as a 64-bit count, so no text is cut short.
    check(sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          database_, "binding a text");
}

void Statement::bind(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        bind(index, *value);
    } else {
        bindNull(index);
    }
}

void Statement::bindNull(int index) {
    check(sqlite3_bind_null(statement_.get(), index), database_, "binding NULL");
}

bool Statement::step() {
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    // A failed step leaves the statement needing a reset before it can run again.
    sqlite3_reset(statement_.get());
    // check() throws for every code but SQLITE_OK, so an error never comes back as false.
    check(code, database_, "running a statement");
    return false;
}

void Statement::reset() {
    sqlite3_reset(statement_.get());
    // Without this clearing, a parameter that is not bound again would keep its old value.
    sqlite3_clear_bindings(statement_.get());
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    // A NULL becomes nullopt, where integer() alone would read it as 0.
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_.get(), column);
}

std::string Statement::text(int column) const {
    // The text first, then its length: asking for the text may convert it and change the length.
    const auto* bytes = sqlite3_column_text(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    // A NULL column gives a null pointer and comes back as an empty string; isNull() tells it
    // apart from empty text.
    if (bytes == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

} // namespace tieba::platform::sqlite
