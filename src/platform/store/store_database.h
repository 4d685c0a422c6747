#pragma once
// The preference store's database file (internal): opening with the damage
// checks, moving a damaged file aside, and committing one batch as one
// transaction. Owned by one thread at a time.
#include "platform/store/preference_store.h"
#include "platform/store/preference_store_internal.h"
#include "platform/store/sqlite_handles.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vl::store {

class StoreDatabase {
 public:
  enum class OpenStatus { ok, damaged, failed, busy, readOnly };

  StoreDatabase() = default;
  StoreDatabase(StoreDatabase&&) = default;
  StoreDatabase& operator=(StoreDatabase&&) = default;

  // Opens `file` and loads its values. A damaged or unopenable file is moved
  // aside and a fresh database started with what can be restored: the last
  // good copy (copyName), overlaid with what the damaged file still gives.
  // A file that can only be read gives its values and an invalid database.
  // Returns an invalid database (and logs) when no database can be used at
  // all. `notice` tells what the player should hear of, if anything.
  static StoreDatabase open(const std::filesystem::path& file, ValueMap& values,
                            std::optional<StoreNotice>& notice);

  // Writes the last good copy beside `file` (see store_recovery.h).
  int writeCopy(const std::filesystem::path& file, std::string& why);

  // Moves the file aside whatever its state and starts a fresh database
  // (used when a commit reports damage).
  static StoreDatabase reopenFresh(const std::filesystem::path& file);

  bool isValid() const { return db_ != nullptr; }

  // One transaction for the whole batch; SQLITE_OK or the failing code.
  // On failure nothing of the batch is in the database.
  int commit(const Batch& batch);

  // Folds the WAL into the database file and truncates it.
  int checkpoint();

  std::string describe(int rc) const { return sqlite::describe(db_.get(), rc); }

 private:
  static OpenStatus tryOpen(const std::filesystem::path& file, StoreDatabase& out, ValueMap* values,
                            std::string& why);

  sqlite::Connection db_;
  sqlite::Statement begin_, commit_, rollback_, upsert_, erase_;
};

// Renames `file` (and its -wal and -shm) to "<file>.corrupt-<time>[-n]".
// Returns the new name, or empty when the main file could not be moved.
std::string moveAside(const std::filesystem::path& file);

}  // namespace vl::store
