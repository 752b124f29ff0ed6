#pragma once

#include "archive/archive_query.h"
#include "platform/sqlite_database.h"

// The offline search's SQL: the query's filters and order over the archive's tables, the target
// through the full-text index that suits its length.
namespace tieba::archive {

// Throws platform::sqlite::Error.
ArchivePage searchArchive(platform::sqlite::Database& database, const ArchiveQuery& query);

// How many posts the query finds on all its pages together.
std::int64_t countArchive(platform::sqlite::Database& database, const ArchiveQuery& query);

// The target as one FTS5 string (a phrase), whatever characters it holds.
std::string fts5String(const std::string& target);

} // namespace tieba::archive
