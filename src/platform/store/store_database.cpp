/*
 * Opens the SQLite file of the preferences, rescues values from a damaged one and writes batches
 * as transactions. open() tries the file through tryOpen(); when that reports damage or a general
 * failure, it moves the file aside, merges the salvaged rows over the last good copy, opens a new
 * file at the same path and commits the merged values. A busy or read-only file stays where it is
 * and the caller gets an invalid database. commit() relies on the statements tryOpen() prepared,
 * so it needs a database for which isValid() is true.
 */
#include "platform/store/store_database.h"

#include "platform/os/log.h"
#include "platform/store/store_recovery.h"

#include <atomic>
#include <ctime>
#include <system_error>

namespace vl::store {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "PreferenceStore";

// The column has no declared type, so each value keeps the storage class it
// was written with: INTEGER for integers, TEXT for texts, which is how the
// kind of a key survives a restart.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view kUpsert =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr std::string_view kErase = "DELETE FROM preferences WHERE key = ?1";
constexpr std::string_view kSelectAll = "SELECT key, value FROM preferences";

std::atomic<int> gFailCommits{0};
std::atomic<bool> gOpenReadOnly{false};

bool consumeInjectedFailure() {
  int left = gFailCommits.load();
  while (left > 0) {
    // A failed exchange reloads left, so the loop checks the new count and never takes it below
    // zero.
    if (gFailCommits.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

// Compares primary codes because the connection reports extended ones: SQLITE_BUSY_SNAPSHOT is
// 517, and 517 & 0xff is 5, SQLITE_BUSY. Whatever is neither corruption nor a lock becomes failed,
// which open() handles like damage.
StoreDatabase::OpenStatus classify(int rc) {
  if (sqlite::isCorruption(rc)) return StoreDatabase::OpenStatus::damaged;
  if (sqlite::primary(rc) == SQLITE_BUSY || sqlite::primary(rc) == SQLITE_LOCKED) {
    return StoreDatabase::OpenStatus::busy;
  }
  return StoreDatabase::OpenStatus::failed;
}

// A connection to a file found damaged must not checkpoint or delete its
// WAL on close: the moved-aside set is kept as it was found, for recovery.
void leaveFilesAsTheyAre(sqlite3* db) {
  if (db == nullptr) return;
  int on = 1;
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &on);
}

std::string quoted(const fs::path& file) { return "'" + file.string() + "'"; }

// A leftover WAL counts even without its main file: SQLite finds it by name, so it has to be moved
// before a new database takes that name.
bool present(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec) || fs::exists(file.string() + "-wal", ec);
}

}  // namespace

namespace testing {
void failNextCommits(int count) { gFailCommits.store(count); }
void openReadOnly(bool on) { gOpenReadOnly.store(on); }
}  // namespace testing

// Returns ok only with the checks passed and the statements ready; any other status leaves out
// invalid and the reason in why. values may be null, as from reopenFresh(), and then no rows are
// read.
StoreDatabase::OpenStatus StoreDatabase::tryOpen(const fs::path& file, StoreDatabase& out,
                                                 ValueMap* values, std::string& why) {
  out = StoreDatabase();
  sqlite3* raw = nullptr;
  const int access = gOpenReadOnly.load() ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(file.c_str(), &raw, access | SQLITE_OPEN_NOMUTEX, nullptr);
  // The handle is taken over before rc is looked at, because SQLite usually returns one for a
  // failed open too: it carries the message and has to be closed.
  out.db_.reset(raw);
  auto fail = [&](std::string_view step, int code) {
    why = std::string(step) + ": " + sqlite::describe(out.db_.get(), code);
    leaveFilesAsTheyAre(out.db_.get());
    // Local statements may still be alive here; sqlite3_close_v2 puts off the real close until the
    // last of them is finalized.
    out = StoreDatabase();
    // A load that broke off midway leaves rows behind.
    if (values != nullptr) values->clear();
    return classify(code);
  };
  if (rc != SQLITE_OK) return fail("open", rc);
  sqlite3* db = out.db_.get();
  // SQLite falls back to reading when the file or its folder refuses
  // writes; such a connection must not try the writes below.
  if (sqlite3_db_readonly(db, "main") == 1) {
    why = "the file cannot be written";
    leaveFilesAsTheyAre(db);
    out = StoreDatabase();
    return OpenStatus::readOnly;
  }
  sqlite3_extended_result_codes(db, 1);
  // Another copy of the game holding the file briefly should not count as damage.
  sqlite3_busy_timeout(db, 1000);

  sqlite::Statement pragma;
  if ((rc = pragma.prepare(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail("journal mode", rc);
  // step() and not run(), as the row with the resulting mode has to be read before a reset.
  rc = pragma.step();
  if (rc != SQLITE_ROW) return fail("journal mode", rc);
  if (const std::string mode = pragma.columnText(0); mode != "wal") {
    log::warn(kTag, "journal mode is '" + mode + "' instead of wal for " + quoted(file));
  }
  // In WAL mode NORMAL syncs at checkpoints, not at each commit: a power cut may lose the latest
  // commits but does not corrupt the database.
  if ((rc = pragma.prepare(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK || (rc = pragma.run()) != SQLITE_OK) {
    return fail("synchronous", rc);
  }
  if ((rc = pragma.prepare(db, "PRAGMA quick_check")) != SQLITE_OK) return fail("quick_check", rc);
  rc = pragma.step();
  if (rc != SQLITE_ROW) return fail("quick_check", rc);
  if (const std::string verdict = pragma.columnText(0); verdict != "ok") {
    why = "quick_check: " + verdict;
    leaveFilesAsTheyAre(db);
    out = StoreDatabase();
    return OpenStatus::damaged;
  }
  // The check is still standing on its row, so it is finalized to end its read before the table is
  // created.
  pragma = sqlite::Statement();

  sqlite::Statement create;
  if ((rc = create.prepare(db, kCreateTable)) != SQLITE_OK || (rc = create.run()) != SQLITE_OK) {
    return fail("create table", rc);
  }
  struct Prepared {
    sqlite::Statement& statement;
    std::string_view sql;
  };
  // These compile only once the table exists. BEGIN IMMEDIATE takes the write lock at once, so a
  // lock held elsewhere stops commit() before it has written a row.
  const Prepared statements[] = {{out.begin_, "BEGIN IMMEDIATE"},
                                 {out.commit_, "COMMIT"},
                                 {out.rollback_, "ROLLBACK"},
                                 {out.upsert_, kUpsert},
                                 {out.erase_, kErase}};
  for (const Prepared& p : statements) {
    if ((rc = p.statement.prepare(db, p.sql)) != SQLITE_OK) return fail("prepare", rc);
  }

  if (values == nullptr) return OpenStatus::ok;
  values->clear();
  sqlite::Statement select;
  if ((rc = select.prepare(db, kSelectAll)) != SQLITE_OK) return fail("load", rc);
  while ((rc = select.step()) == SQLITE_ROW) takeRow(select, *values);
  if (rc != SQLITE_DONE) return fail("load", rc);
  return OpenStatus::ok;
}

StoreDatabase StoreDatabase::open(const fs::path& file, ValueMap& values, std::optional<StoreNotice>& notice) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  notice.reset();

  StoreDatabase db;
  std::string why;
  const OpenStatus status = tryOpen(file, db, &values, why);
  if (status == OpenStatus::ok) return db;
  // A lock says nothing about the file's health, so the file is neither moved nor replaced.
  if (status == OpenStatus::busy) {
    log::error(kTag, quoted(file) + " is in use elsewhere (" + why + "); values stay in memory this run");
    return StoreDatabase();
  }
  if (status == OpenStatus::readOnly) {
    // What is stored still shows; changes live in memory for this run.
    if (auto stored = readWhole(file, why)) {
      values = std::move(*stored);
      notice = StoreNotice::readOnly;
      log::warn(kTag, quoted(file) + " can only be read; " + std::to_string(values.size()) +
                          " values shown, changes stay in memory this run");
      return StoreDatabase();
    }
    log::error(kTag, quoted(file) + " can only be read and is unreadable too (" + why +
                         "); values stay in memory this run");
    return StoreDatabase();
  }

  // Damaged and failed both arrive here, with the connection already closed by tryOpen(), so the
  // files can be renamed.
  ValueMap salvaged;
  const bool wasThere = present(file);
  if (wasThere) {
    const std::string moved = moveAside(file);
    if (moved.empty()) {
      // A folder that refuses writes refuses the move too: what the file
      // holds still shows when it can be read.
      std::string readWhy;
      if (auto stored = readWhole(file, readWhy)) {
        values = std::move(*stored);
        notice = StoreNotice::readOnly;
      }
      log::error(kTag, quoted(file) + " cannot be used (" + why + ") nor moved aside; " +
                           std::to_string(values.size()) + " values shown, changes stay in memory this run");
      return StoreDatabase();
    }
    log::warn(kTag, quoted(file) + " cannot be used (" + why + "); moved to '" + moved + "'");
    salvaged = salvage(moved);
  }
  // The last good copy, with whatever newer the damaged file still gave laid over it.
  ValueMap restored;
  bool fromCopy = false;
  if (wasThere && fs::exists(copyName(file), ec)) {
    std::string copyWhy;
    if (auto copy = readWhole(copyName(file), copyWhy)) {
      restored = std::move(*copy);
      fromCopy = true;
    } else {
      const std::string movedCopy = moveAside(copyName(file));
      log::warn(kTag, "the last good copy is damaged too (" + copyWhy + "); moved to '" + movedCopy + "'");
    }
  }
  // Salvaged rows win: a copy with a=1, b=2 and a salvaged b=5 give a=1, b=5. Only the values are
  // moved out, so salvaged keeps its entries for the empty() and size() below.
  for (auto& [key, value] : salvaged) restored.insert_or_assign(key, std::move(value));

  if (tryOpen(file, db, &values, why) != OpenStatus::ok) {
    log::error(kTag, "cannot create " + quoted(file) + " (" + why + "); values stay in memory this run");
    values = std::move(restored);
    return StoreDatabase();
  }
  // With no earlier file nothing was lost, so notice stays unset.
  if (!wasThere) return db;
  // The copy decides first, whatever was salvaged. Without one, three salvaged rows give
  // restoredPartly and none gives restoreFailed.
  notice = fromCopy ? StoreNotice::restoredFromCopy
           : !salvaged.empty() ? StoreNotice::restoredPartly
                               : StoreNotice::restoreFailed;
  // Copied, not moved: restored still has to become values, whether the commit succeeds or not.
  // With nothing restored the batch is empty and commit() returns SQLITE_OK at once.
  Batch everything;
  for (const auto& [key, value] : restored) everything.emplace(key, value);
  if (const int rc = db.commit(everything); rc != SQLITE_OK) {
    log::error(kTag, "the restored values could not be written: " + db.describe(rc));
    values = std::move(restored);  // they still show, in memory
    return StoreDatabase();
  }
  values = std::move(restored);
  log::warn(kTag, "started afresh with " + std::to_string(values.size()) + " values (" +
                      std::to_string(salvaged.size()) + " read from the damaged file" +
                      (fromCopy ? ", the rest from the last good copy)" : ")"));
  return db;
}

// The store:: prefix picks the free function; the plain name would find this member.
int StoreDatabase::writeCopy(const fs::path& file, std::string& why) { return store::writeCopy(db_.get(), file, why); }

// Brings no values back: the new database has an empty table, and what belongs in it has to be
// committed by the caller.
StoreDatabase StoreDatabase::reopenFresh(const fs::path& file) {
  if (present(file)) {
    const std::string moved = moveAside(file);
    if (moved.empty()) {
      log::error(kTag, "damaged " + quoted(file) + " cannot be moved aside");
      return StoreDatabase();
    }
    log::warn(kTag, "damaged " + quoted(file) + " moved to '" + moved + "', starting afresh");
  }
  StoreDatabase db;
  std::string why;
  if (tryOpen(file, db, nullptr, why) == OpenStatus::ok) return db;
  log::error(kTag, "cannot create " + quoted(file) + " (" + why + ")");
  return StoreDatabase();
}

int StoreDatabase::commit(const Batch& batch) {
  if (batch.empty()) return SQLITE_OK;
  int rc = begin_.run();
  if (rc != SQLITE_OK) return rc;
  for (const auto& [key, value] : batch) {
    if (value) {
      upsert_.bind(1, key);
      // The type held by the value picks the bind overload and so the storage class: int32_t
      // becomes INTEGER, text becomes TEXT. Text is bound by pointer, which holds because batch
      // outlives the run() below.
      std::visit([&](const auto& v) { upsert_.bind(2, v); }, *value);
      rc = upsert_.run();
    } else {
      erase_.bind(1, key);
      rc = erase_.run();
    }
    if (rc != SQLITE_OK) {
      rollback_.run();
      return rc;
    }
  }
  // Placed after the rows are written, so an injected failure exercises the rollback of real
  // changes and looks like a full disk.
  if (consumeInjectedFailure()) {
    rollback_.run();
    return SQLITE_FULL;
  }
  rc = commit_.run();
  // A failed COMMIT may leave the transaction open; end it so the next
  // batch starts clean (an error here only means it had ended already).
  if (rc != SQLITE_OK) rollback_.run();
  return rc;
}

int StoreDatabase::checkpoint() {
  return sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::string moveAside(const fs::path& file) {
  char stamp[32] = "unknown";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  std::error_code ec;
  std::string target = file.string() + ".corrupt-" + stamp;
  // Two moves in the same second share a stamp: the second gets the ending -2, a third -3. A lone
  // -wal under the name counts as taken too, or the moved set would mix with it.
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
    target = file.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
  }
  // The main file goes first: if it cannot be renamed, nothing has moved yet and the set stays
  // together. When only companions exist, they are moved and the target is still returned.
  if (fs::exists(file, ec)) {
    fs::rename(file, target, ec);
    if (ec) return std::string();
  }
  // SQLite finds a database's WAL by name, so the companions keep the
  // suffixes that let the moved set be opened together.
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path companion = file.string() + suffix;
    if (fs::exists(companion, ec)) fs::rename(companion, target + suffix, ec);
  }
  return target;
}

}  // namespace vl::store
