/*
 * Wraps one SQLite connection as the post archive and turns every SQLite failure into an
 * ArchiveError of a kind the caller can word. Opening registers the short-gram tokenizer and
 * checks the file's schema state before writing anything. To collect, it also sets WAL, takes the
 * write lock once, and creates the schema in an empty file. storePage writes a page in one
 * transaction: it records the search once, finds or inserts each post by its (tid, pid, cid) key,
 * and links each post to the search. Search and count go through archive_search under the same
 * error mapping.
 */
#include "archive/post_archive.h"

#include "archive/archive_schema.h"
#include "archive/archive_search.h"
#include "archive/short_gram_tokenizer.h"
#include "forum/forum_time_point.h"
#include "platform/sqlite_error.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>

namespace tieba::archive {
namespace {

namespace sqlite = platform::sqlite;

// Extended result codes carry the primary code in their low byte. Masking with 0xff therefore
// groups, say, SQLITE_CANTOPEN_NOTEMPDIR with SQLITE_CANTOPEN. Busy and not-a-database are tested
// first, through the error's own checks.
ArchiveErrorKind kindOf(const sqlite::Error& error) {
    if (error.busy()) {
        return ArchiveErrorKind::Busy;
    }
    if (error.notADatabase()) {
        return ArchiveErrorKind::NotAnArchive;
    }
    if ((error.code() & 0xff) == SQLITE_CANTOPEN || (error.code() & 0xff) == SQLITE_PERM ||
        (error.code() & 0xff) == SQLITE_READONLY) {
        return ArchiveErrorKind::CannotOpen;
    }
    return ArchiveErrorKind::Failed;
}

// Runs `action`, giving SQLite's failures as ArchiveError.
template <typename Action>
auto asArchiveErrors(Action&& action) -> decltype(action()) {
    // Only sqlite::Error is caught. An ArchiveError thrown inside, as refuseForeign throws, passes
    // through unchanged.
    try {
        return action();
    } catch (const sqlite::Error& error) {
        throw ArchiveError(kindOf(error), error.what());
    }
}

// Empty and Ready pass; only the two foreign states throw, each with the path in its message.
void refuseForeign(SchemaState state, const std::string& path) {
    if (state == SchemaState::NotAnArchive) {
        throw ArchiveError(ArchiveErrorKind::NotAnArchive,
                           path + " is not an archive of this program");
    }
    if (state == SchemaState::NewerVersion) {
        throw ArchiveError(ArchiveErrorKind::NewerVersion,
                           path + " was made by a later version of this program");
    }
}

sqlite::Database openDatabase(const std::string& path, ArchiveAccess access,
                              std::chrono::milliseconds lockWait) {
    return asArchiveErrors([&] {
        const bool collect = access == ArchiveAccess::Collect;
        sqlite::Database database(
            path, collect ? sqlite::OpenMode::ReadWriteCreate : sqlite::OpenMode::ReadOnly,
            lockWait);
        registerShortGramTokenizer(database.handle());
        // Before anything is written: another program's file is left as it is.
        refuseForeign(schemaState(database), path);
        if (!collect) {
            return database;
        }
        // WAL: a search may read while a run writes, and a commit needs no sync of its own; a
        // run cut short (even by a power cut) loses at most its last pages, never the file.
        database.execute("PRAGMA journal_mode = WAL");
        database.execute("PRAGMA synchronous = NORMAL");
        // A checkpoint syncs twice; one every 40 MB of log rather than every 4 MB makes writing
        // pages of posts about a third faster on a slow disk.
        database.execute("PRAGMA wal_autocheckpoint = 10000");
        // The write lock, taken once now, so that an archive another run is writing is refused
        // before the first request rather than after it.
        sqlite::Transaction transaction(database);
        const SchemaState state = schemaState(database); // another run may have made it since
        refuseForeign(state, path);
        if (state == SchemaState::Empty) {
            // createSchema runs inside this transaction, so the tables, the application id and the
            // version are committed together.
            createSchema(database);
        }
        transaction.commit();
        return database;
    });
}

// INSERT OR IGNORE relies on the UNIQUE constraint on searches, so a repeated search adds no row.
// The SELECT then finds the id whether the row is new or old. Both statements take the same five
// values, bound in one loop.
std::int64_t searchId(sqlite::Database& database, const SearchDescription& search) {
    auto insert = database.prepare("INSERT OR IGNORE INTO searches "
                                   "(target, bar, source, options, threads_only) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5)");
    auto select = database.prepare("SELECT id FROM searches WHERE target = ?1 AND bar = ?2 "
                                   "AND source = ?3 AND options = ?4 AND threads_only = ?5");
    for (auto* statement : {&insert, &select}) {
        statement->bind(1, search.target);
        statement->bind(2, search.bar);
        statement->bind(3, search.source);
        statement->bind(4, search.options);
        statement->bind(5, std::int64_t{search.threadsOnly ? 1 : 0});
    }
    insert.step();
    select.step();
    return select.integer(0);
}

// The columns every statement below binds from a post, in this order from ?1.
void bindPostKey(sqlite::Statement& statement, const forum::Post& post) {
    statement.bind(1, post.tid);
    statement.bind(2, post.pid);
    statement.bind(3, post.cid);
}

// ifnull(…, -1) on both sides lets an absent number equal another absent number, using the same
// expressions as the posts_key unique index. A plain = would never match NULL.
constexpr const char* findPost = "SELECT id FROM posts WHERE ifnull(tid, -1) = ifnull(?1, -1) "
                                 "AND ifnull(pid, -1) = ifnull(?2, -1) "
                                 "AND ifnull(cid, -1) = ifnull(?3, -1)";

// Binds ?1 to ?13 exactly as both the insert and the update use them. posted is NULL when the
// post's time text does not parse, so such a post is left out of time ranges and sorted last.
void bindPostFields(sqlite::Statement& statement, const forum::Post& post, bool threadStart,
                    std::chrono::sys_seconds seenAt) {
    bindPostKey(statement, post);
    statement.bind(4, post.title);
    statement.bind(5, post.address);
    statement.bind(6, post.bar);
    statement.bind(7, post.author);
    statement.bind(8, post.time);
    statement.bind(9, post.snippet);
    statement.bind(10, std::int64_t{post.page});
    const auto posted = forum::timePointOfIsoTime(post.time);
    statement.bind(11, posted ? std::optional<std::int64_t>(posted->time_since_epoch().count())
                              : std::nullopt);
    statement.bind(12, std::int64_t{threadStart ? 1 : 0});
    statement.bind(13, std::int64_t{seenAt.time_since_epoch().count()});
}

} // namespace

PostArchive::PostArchive(const std::string& path, ArchiveAccess access,
                         std::chrono::milliseconds lockWait)
    : database_(openDatabase(path, access, lockWait)) {}

std::vector<bool> PostArchive::storePage(const std::vector<forum::Post>& posts,
                                         const SearchDescription& search,
                                         std::chrono::sys_seconds seenAt) {
    return asArchiveErrors([&] {
        std::vector<bool> added;
        added.reserve(posts.size());
        sqlite::Transaction transaction(database_);
        const std::int64_t searchRow = searchId(database_, search);
        auto find = database_.prepare(findPost);
        auto insert = database_.prepare(
            "INSERT INTO posts (tid, pid, cid, title, address, bar, author, time, snippet, page, "
            "posted, thread_start, first_seen, last_seen) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?13)");
        // thread_start only rises through max, so a later search that is not threads-only never
        // clears it. first_seen and last_seen only widen, so a page stored with an older seenAt
        // does not move last_seen back. In the insert, ?13 sets both from the one sighting.
        auto update = database_.prepare(
            "UPDATE posts SET title = ?4, address = ?5, bar = ?6, author = ?7, time = ?8, "
            "snippet = ?9, page = ?10, posted = ?11, thread_start = max(thread_start, ?12), "
            "first_seen = min(first_seen, ?13), last_seen = max(last_seen, ?13) WHERE id = ?14");
        auto link = database_.prepare(
            "INSERT OR IGNORE INTO post_searches (post_id, search_id) VALUES (?1, ?2)");
        // Each post is looked up just before it is written. A post that appears twice on one page
        // is therefore inserted the first time and found the second, giving true and then false.
        for (const forum::Post& post : posts) {
            find.reset();
            bindPostKey(find, post);
            std::int64_t id = 0;
            if (find.step()) {
                id = find.integer(0);
                update.reset();
                bindPostFields(update, post, search.threadsOnly, seenAt);
                update.bind(14, id);
                update.step();
                added.push_back(false);
            } else {
                insert.reset();
                bindPostFields(insert, post, search.threadsOnly, seenAt);
                insert.step();
                // The new row's id is needed for the link below; the update branch already has it
                // from find.
                id = database_.lastInsertRowId();
                added.push_back(true);
            }
            // Each reused statement is reset before it is rebound, since it is prepared once per
            // page and stepped once per post.
            link.reset();
            link.bind(1, id);
            link.bind(2, searchRow);
            // OR IGNORE because (post_id, search_id) is the primary key: a search that finds the
            // same post again adds no second link.
            link.step();
        }
        transaction.commit();
        return added;
    });
}

ArchivePage PostArchive::search(const ArchiveQuery& query) {
    return asArchiveErrors([&] { return searchArchive(database_, query); });
}

std::int64_t PostArchive::count(const ArchiveQuery& query) {
    return asArchiveErrors([&] { return countArchive(database_, query); });
}

// The rows come in search id order. A post the archive does not hold joins to nothing and gives an
// empty vector.
std::vector<SearchDescription> PostArchive::searchesThatFound(const forum::Post& post) {
    return asArchiveErrors([&] {
        auto statement = database_.prepare(
            "SELECT s.target, s.bar, s.source, s.options, s.threads_only "
            "FROM posts p JOIN post_searches ps ON ps.post_id = p.id "
            "JOIN searches s ON s.id = ps.search_id "
            "WHERE ifnull(p.tid, -1) = ifnull(?1, -1) AND ifnull(p.pid, -1) = ifnull(?2, -1) "
            "AND ifnull(p.cid, -1) = ifnull(?3, -1) ORDER BY s.id");
        bindPostKey(statement, post);
        std::vector<SearchDescription> searches;
        while (statement.step()) {
            searches.push_back({statement.text(0), statement.text(1), statement.text(2),
                                statement.text(3), statement.integer(4) != 0});
        }
        return searches;
    });
}

// Walks only as far as the shorter vector. A flags vector of a different length therefore drops
// the posts past its end instead of reading beyond it.
std::vector<forum::Post> newPostsOf(const std::vector<forum::Post>& page,
                                    const std::vector<bool>& added) {
    std::vector<forum::Post> fresh;
    for (std::size_t i = 0; i < page.size() && i < added.size(); ++i) {
        if (added[i]) {
            fresh.push_back(page[i]);
        }
    }
    return fresh;
}

// Copies each ArchivedPost's post unchanged. Its page field holds the archive's result page, set
// by searchArchive.
std::vector<forum::Post> postsOf(const ArchivePage& page) {
    std::vector<forum::Post> posts;
    posts.reserve(page.posts.size());
    for (const ArchivedPost& archived : page.posts) {
        posts.push_back(archived.post);
    }
    return posts;
}

} // namespace tieba::archive
