/*
 * Runs the sqlite wrapper against a file in a scratch folder. Values come back exactly as bound,
 * and a Transaction left without commit rolls back, whether an exception or a failed statement
 * ends its scope. An Error reports the failing step and SQLite's result code. Every database here
 * is opened with a zero wait.
 */
#include "platform/sqlite_database.h"
#include "platform/sqlite_error.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace tieba::platform::sqlite {
namespace {

using namespace std::string_literals;
constexpr std::chrono::milliseconds noWait{0};

// Reads the one row that count(*) returns. Table t must already exist.
std::int64_t count(Database& database) {
    auto statement = database.prepare("SELECT count(*) FROM t");
    statement.step();
    return statement.integer(0);
}

TEST(SqliteDatabase, ValuesComeBackAsBound) {
    tieba::testing::ScratchFolder folder;
    Database database(folder.file("d.sqlite"), OpenMode::ReadWriteCreate, noWait);
    database.execute("CREATE TABLE t (n INTEGER, s TEXT, o INTEGER)");
    auto insert = database.prepare("INSERT INTO t VALUES (?1, ?2, ?3)");
    // Holds a zero byte and UTF-8 text. It is bound as a string_view with its length, so the zero
    // byte does not cut the text short.
    const std::string withZero = "a\0b 中文"s;
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold exactly. It comes back
    // unchanged only if the value stays an integer all the way through.
    insert.bind(1, std::int64_t{-9007199254740993});
    insert.bind(2, std::string_view(withZero));
    insert.bind(3, std::optional<std::int64_t>{});
    // An INSERT yields no row, so step returns false.
    EXPECT_FALSE(insert.step());
    EXPECT_EQ(database.lastInsertRowId(), 1);

    auto select = database.prepare("SELECT n, s, o FROM t");
    ASSERT_TRUE(select.step());
    EXPECT_EQ(select.integer(0), -9007199254740993);
    EXPECT_EQ(select.text(1), withZero);
    EXPECT_EQ(select.optionalInteger(2), std::nullopt);
    EXPECT_TRUE(select.isNull(2));
    EXPECT_FALSE(select.step());
}

TEST(SqliteDatabase, ATransactionLeftWithoutCommitIsRolledBack) {
    tieba::testing::ScratchFolder folder;
    Database database(folder.file("d.sqlite"), OpenMode::ReadWriteCreate, noWait);
    database.execute("CREATE TABLE t (n INTEGER)");
    {
        Transaction kept(database);
        database.execute("INSERT INTO t VALUES (1)");
        kept.commit();
    }
    try {
        // The throw destroys the Transaction before commit, so row 2 is rolled back and only row 1
        // remains.
        Transaction dropped(database);
        database.execute("INSERT INTO t VALUES (2)");
        throw std::runtime_error("a failure half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(count(database), 1);
    // A failed statement inside a transaction: the transaction can still be rolled back.
    {
        Transaction failing(database);
        database.execute("INSERT INTO t VALUES (3)");
        // After this Error, leaving the scope still rolls back row 3.
        EXPECT_THROW(database.execute("INSERT INTO missing VALUES (1)"), Error);
    }
    EXPECT_EQ(count(database), 1);
}

TEST(SqliteDatabase, FailuresSayWhatAndWhy) {
    tieba::testing::ScratchFolder folder;
    const std::string text = folder.file("text");
    // A 4096-byte file of 'x', which is not a database. The failure may come at open or at the
    // first statement, and both are inside the try.
    std::ofstream(text) << std::string(4096, 'x');
    try {
        Database database(text, OpenMode::ReadWrite, noWait);
        database.execute("SELECT * FROM sqlite_schema");
        ADD_FAILURE() << "a text file read as a database";
    } catch (const Error& error) {
        EXPECT_TRUE(error.notADatabase()) << error.what();
        EXPECT_FALSE(error.busy());
    }
    try {
        Database database(folder.file("missing"), OpenMode::ReadOnly, noWait);
        ADD_FAILURE() << "a missing file opened";
    } catch (const Error& error) {
        // Masking with 0xff reduces an extended result code to its primary code.
        EXPECT_EQ(error.code() & 0xff, SQLITE_CANTOPEN) << error.what();
        EXPECT_NE(std::string(error.what()).find("opening the database"), std::string::npos);
    }
    Database database(folder.file("d.sqlite"), OpenMode::ReadWriteCreate, noWait);
    try {
        // Preparing alone is enough to reject bad SQL, and the message carries SQLite's own
        // wording.
        database.prepare("SELEC 1");
        ADD_FAILURE() << "bad SQL prepared";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("syntax error"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace tieba::platform::sqlite
