/*
 * Turns an ArchiveQuery into one SQL statement over posts, giving either a page of rows or their
 * count, and runs it. composeQuery builds the SQL text and an ordered parameter list together, so
 * each clause stays matched to its `?`; preparedQuery then binds them from 1 in that order. When a
 * target is given, the statement joins the full-text index chosen by the target's character count
 * and matches the target as one quoted phrase. Every other filter is a plain AND on posts.
 * searchArchive asks for one row beyond the page size and uses that row only to set morePages.
 */
#include "archive/archive_search.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

namespace tieba::archive {
namespace {

namespace sqlite = platform::sqlite;

// Code points, counted by their first bytes; an ill-formed byte counts as one.
std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx, and every other byte starts a
        // character. So "é" (two bytes) counts 1, and "ab" counts 2.
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// The trigram index finds a target of three characters or more as a phrase of its trigrams;
// shorter ones are single terms of the short-gram index.
const char* indexFor(const std::string& target) {
    // Counting code points rather than bytes matters here: a two-character Chinese target of six
    // bytes counts 2 and goes to the short-gram index, while "abc" counts 3 and goes to trigram.
    return characterCount(target) >= 3 ? "post_text_trigram" : "post_text_short";
}

// A statement's text with its parameters in order, bound once it is prepared.
struct SqlWithParameters {
    std::string sql;
    std::vector<std::variant<std::string, std::int64_t>> parameters;
};

enum class Wanted { Page, Count };

// Count and Page share every WHERE clause, so a count matches the pages it describes. Count
// returns before ORDER BY and LIMIT, which a single count(*) row does not need.
SqlWithParameters composeQuery(const ArchiveQuery& query, Wanted wanted) {
    SqlWithParameters composed;
    std::string& sql = composed.sql;
    sql = wanted == Wanted::Count
              ? "SELECT count(*) FROM "
              : "SELECT p.tid, p.pid, p.cid, p.title, p.address, p.bar, p.author, p.time, "
                "p.snippet, p.page, p.first_seen, p.last_seen FROM ";
    const bool matched = !query.target.empty();
    std::string index;
    if (matched) {
        index = indexFor(query.target);
        // The index is aliased f so that Relevance can order by f.rank. The MATCH names the index
        // table itself, so it searches both title and snippet.
        sql += index + " f JOIN posts p ON p.id = f.rowid WHERE " + index + " MATCH ?";
        composed.parameters.emplace_back(fts5String(query.target));
    } else {
        // WHERE 1 lets every filter below begin with AND, whichever branch ran.
        sql += "posts p WHERE 1";
    }
    if (query.bar) {
        sql += " AND p.bar = ?";
        composed.parameters.emplace_back(*query.bar);
    }
    if (query.author) {
        sql += " AND p.author = ?";
        composed.parameters.emplace_back(*query.author);
    }
    if (query.since) {
        sql += " AND p.posted >= ?";
        // Bounds are compared as seconds since 1970, the unit stored in posted. A post with NULL
        // posted fails both comparisons, so either bound drops it.
        composed.parameters.emplace_back(std::int64_t{query.since->time_since_epoch().count()});
    }
    if (query.until) {
        sql += " AND p.posted <= ?";
        composed.parameters.emplace_back(std::int64_t{query.until->time_since_epoch().count()});
    }
    if (query.threadsOnly) {
        sql += " AND p.thread_start = 1";
    }
    if (wanted == Wanted::Count) {
        return composed;
    }
    switch (query.order) {
    case ArchiveOrder::Relevance:
        // f.rank is bm25, which is smaller for better matches, so ascending order puts the best
        // first. Ties, and a query without a target, fall back to newest first.
        sql += matched ? " ORDER BY f.rank, p.posted DESC, p.id DESC"
                       : " ORDER BY p.posted DESC, p.id DESC";
        break;
    case ArchiveOrder::Newest:
        // DESC puts NULL last in SQLite.
        sql += " ORDER BY p.posted DESC, p.id DESC";
        break;
    case ArchiveOrder::Oldest:
        // posted IS NULL is 0 for dated posts and 1 for undated ones, so ascending order puts
        // undated posts last, matching what DESC does for Newest.
        sql += " ORDER BY p.posted IS NULL, p.posted, p.id";
        break;
    }
    // One more than the page holds tells whether another page follows.
    const std::int64_t size = query.pageSize > 0 ? query.pageSize : 1;
    const std::int64_t page = query.page > 0 ? query.page : 1;
    sql += " LIMIT ? OFFSET ?";
    composed.parameters.emplace_back(size + 1);
    // For example, page 3 with size 50 asks for 51 rows starting at offset 100.
    composed.parameters.emplace_back((page - 1) * size);
    return composed;
}

// Columns 0 to 8 follow the Page SELECT list. Here page is the archive's result page; the stored
// forum page is column 9 and goes to ArchivedPost instead.
forum::Post postOf(const sqlite::Statement& row, int page) {
    forum::Post post;
    post.tid = row.optionalInteger(0);
    post.pid = row.optionalInteger(1);
    post.cid = row.optionalInteger(2);
    post.title = row.text(3);
    post.address = row.text(4);
    post.bar = row.text(5);
    post.author = row.text(6);
    post.time = row.text(7);
    post.snippet = row.text(8);
    post.page = page;
    return post;
}

// Binds parameters 1-based, in the order composeQuery appended them; std::visit picks the text or
// the integer bind for each.
sqlite::Statement preparedQuery(sqlite::Database& database, const ArchiveQuery& query,
                                Wanted wanted) {
    const SqlWithParameters composed = composeQuery(query, wanted);
    auto statement = database.prepare(composed.sql);
    int index = 0;
    for (const auto& parameter : composed.parameters) {
        ++index;
        std::visit([&](const auto& value) { statement.bind(index, value); }, parameter);
    }
    return statement;
}

} // namespace

// Wraps the target in double quotes and doubles any inner quote, so FTS5 reads operators, colons
// or brackets as plain text. For example, a"b becomes "a""b".
std::string fts5String(const std::string& target) {
    std::string quoted = "\"";
    for (const char c : target) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    quoted += '"';
    return quoted;
}

ArchivePage searchArchive(sqlite::Database& database, const ArchiveQuery& query) {
    auto statement = preparedQuery(database, query, Wanted::Page);
    const int resultPage = static_cast<int>(query.page > 0 ? query.page : 1);
    const std::size_t size = static_cast<std::size_t>(query.pageSize > 0 ? query.pageSize : 1);
    ArchivePage page;
    while (statement.step()) {
        // The row past the page size is not kept; it only shows that another page exists.
        if (page.posts.size() == size) {
            page.morePages = true;
            break;
        }
        page.posts.push_back(
            {postOf(statement, resultPage), static_cast<int>(statement.integer(9)),
             std::chrono::sys_seconds{std::chrono::seconds{statement.integer(10)}},
             std::chrono::sys_seconds{std::chrono::seconds{statement.integer(11)}}});
    }
    return page;
}

// count(*) always yields one row; the 0 only covers a step that yields none.
std::int64_t countArchive(sqlite::Database& database, const ArchiveQuery& query) {
    auto statement = preparedQuery(database, query, Wanted::Count);
    return statement.step() ? statement.integer(0) : 0;
}

} // namespace tieba::archive
