#pragma once
// The preference store's second chances (internal): the last good copy
// written beside the database ("<file>.bak"), reading a file that must not
// be written to, and getting back what a damaged file still holds.
#include "platform/store/preference_store_internal.h"
#include "platform/store/sqlite_handles.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vl::store {

// The last good copy's name for the database `file`.
std::filesystem::path copyName(const std::filesystem::path& file);

// Writes a consistent copy of `db` to copyName(file): into a temporary file
// first, synced, then renamed over the old copy, so a crash leaves either the
// old copy or the new one. SQLITE_OK or the failing code (`why` says more).
int writeCopy(sqlite3* db, const std::filesystem::path& file, std::string& why);

// Every value of a healthy database file, opened read-only (never creating,
// changing or checkpointing anything); nothing when it cannot be read whole.
std::optional<ValueMap> readWhole(const std::filesystem::path& file, std::string& why);

// What a damaged database file still gives: its key-value rows read one by
// one from both ends of the table, stopping at the damage. Empty when
// nothing can be read.
ValueMap salvage(const std::filesystem::path& file);

// Takes the row under `select` (key in column 0, value in column 1) into
// `values`: integers within 32 bits and texts; a whole-numbered real counts
// as an integer; anything else is left out with a log line.
void takeRow(const sqlite::Statement& select, ValueMap& values);

}  // namespace vl::store
