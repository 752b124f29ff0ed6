#include "archive/archive_schema.h"

#include <string>

namespace tieba::archive {
namespace {

// posts: one row per post, keyed by (tid, pid, cid) with an absent number as its own value;
//   posted is `time` as seconds since 1970 (NULL when the forum gave none), for ranges and order;
//   thread_start is 1 when a threads-only search found the post (the fields alone cannot tell).
// searches: each distinct search once; post_searches: which searches found which post.
// The two full-text indexes read their text from posts (external content) and are kept in step
// by the triggers: trigram for targets of three characters or more, short grams for one or two.
const char* const schema = R"sql(
CREATE TABLE posts (
    id INTEGER PRIMARY KEY,
    tid INTEGER,
    pid INTEGER,
    cid INTEGER,
    title TEXT NOT NULL,
    address TEXT NOT NULL,
    bar TEXT NOT NULL,
    author TEXT NOT NULL,
    time TEXT NOT NULL,
    snippet TEXT NOT NULL,
    page INTEGER NOT NULL,
    posted INTEGER,
    thread_start INTEGER NOT NULL DEFAULT 0,
    first_seen INTEGER NOT NULL,
    last_seen INTEGER NOT NULL
);
CREATE UNIQUE INDEX posts_key ON posts (ifnull(tid, -1), ifnull(pid, -1), ifnull(cid, -1));
CREATE INDEX posts_posted ON posts (posted);
CREATE INDEX posts_author ON posts (author, posted);
CREATE INDEX posts_bar ON posts (bar, posted);

CREATE TABLE searches (
    id INTEGER PRIMARY KEY,
    target TEXT NOT NULL,
    bar TEXT NOT NULL,
    source TEXT NOT NULL,
    options TEXT NOT NULL,
    threads_only INTEGER NOT NULL,
    UNIQUE (target, bar, source, options, threads_only)
);
CREATE TABLE post_searches (
    post_id INTEGER NOT NULL REFERENCES posts (id),
    search_id INTEGER NOT NULL REFERENCES searches (id),
    PRIMARY KEY (post_id, search_id)
) WITHOUT ROWID;

CREATE VIRTUAL TABLE post_text_trigram USING fts5 (
    title, snippet, content = 'posts', content_rowid = 'id', tokenize = 'trigram');
CREATE VIRTUAL TABLE post_text_short USING fts5 (
    title, snippet, content = 'posts', content_rowid = 'id', tokenize = 'tieba_short_grams',
    detail = 'none');

CREATE TRIGGER posts_text_added AFTER INSERT ON posts BEGIN
    INSERT INTO post_text_trigram (rowid, title, snippet) VALUES (new.id, new.title, new.snippet);
    INSERT INTO post_text_short (rowid, title, snippet) VALUES (new.id, new.title, new.snippet);
END;
CREATE TRIGGER posts_text_changed AFTER UPDATE OF title, snippet ON posts
WHEN old.title IS NOT new.title OR old.snippet IS NOT new.snippet BEGIN
    INSERT INTO post_text_trigram (post_text_trigram, rowid, title, snippet)
        VALUES ('delete', old.id, old.title, old.snippet);
    INSERT INTO post_text_short (post_text_short, rowid, title, snippet)
        VALUES ('delete', old.id, old.title, old.snippet);
    INSERT INTO post_text_trigram (rowid, title, snippet) VALUES (new.id, new.title, new.snippet);
    INSERT INTO post_text_short (rowid, title, snippet) VALUES (new.id, new.title, new.snippet);
END;
)sql";

int pragmaNumber(platform::sqlite::Database& database, const char* pragma) {
    auto statement = database.prepare(std::string("PRAGMA ") + pragma);
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

bool isEmpty(platform::sqlite::Database& database) {
    auto statement = database.prepare("SELECT count(*) FROM sqlite_schema");
    return statement.step() && statement.integer(0) == 0;
}

} // namespace

SchemaState schemaState(platform::sqlite::Database& database) {
    const int application = pragmaNumber(database, "application_id");
    if (application == 0 && isEmpty(database)) {
        return SchemaState::Empty;
    }
    if (application != archiveApplicationId) {
        return SchemaState::NotAnArchive;
    }
    if (pragmaNumber(database, "user_version") > archiveSchemaVersion) {
        return SchemaState::NewerVersion;
    }
    return SchemaState::Ready;
}

void createSchema(platform::sqlite::Database& database) {
    database.execute(schema);
    database.execute("PRAGMA application_id = " + std::to_string(archiveApplicationId));
    database.execute("PRAGMA user_version = " + std::to_string(archiveSchemaVersion));
}

} // namespace tieba::archive
