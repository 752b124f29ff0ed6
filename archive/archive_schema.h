#pragma once

#include "platform/sqlite_database.h"

// The archive's tables, made once in a new file and checked in an existing one.
namespace tieba::archive {

// "TbAr": marks the file as ours, so that another program's SQLite file is refused, not changed.
inline constexpr int archiveApplicationId = 0x54624172;
inline constexpr int archiveSchemaVersion = 1;

enum class SchemaState { Empty, Ready, NotAnArchive, NewerVersion };

// Whether the database is new, an archive this program can use, or neither. Reads only.
SchemaState schemaState(platform::sqlite::Database& database);

// The tables, indexes and triggers of an empty database, inside the caller's transaction.
void createSchema(platform::sqlite::Database& database);

} // namespace tieba::archive
