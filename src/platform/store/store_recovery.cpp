#include "platform/store/store_recovery.h"

#include "platform/os/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace vl::store {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTag = "PreferenceStore";
constexpr std::string_view kSelectAll = "SELECT key, value FROM preferences";

// An SQLite file name as a URI, so options can follow it; every byte that
// could be read as part of the URI's syntax is escaped.
std::string uriOf(const fs::path& file, std::string_view options) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    const bool plain = std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri.append("?").append(options);
}

// A read-only connection that changes nothing on disk, even on close.
// "mode=ro" still reads a WAL; "immutable=1" is the way in when the folder
// does not even let SQLite create the WAL's index.
sqlite::Connection openForReading(const fs::path& file, bool immutable) {
  sqlite3* raw = nullptr;
  const std::string uri = uriOf(file, immutable ? "immutable=1" : "mode=ro");
  const int rc =
      sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite::Connection db(raw);
  if (rc != SQLITE_OK) return sqlite::Connection();
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return db;
}

void fsyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Reads rows of `sql` into `values` until the end or the first error;
// returns the last result code (SQLITE_DONE when every row was read).
int readRows(sqlite3* db, std::string_view sql, ValueMap& values, bool stopAtKnownKey) {
  sqlite::Statement select;
  int rc = select.prepare(db, sql);
  if (rc != SQLITE_OK) return rc;
  while ((rc = select.step()) == SQLITE_ROW) {
    if (stopAtKnownKey && values.contains(select.columnText(0))) return SQLITE_DONE;
    takeRow(select, values);
  }
  return rc;
}

}  // namespace

fs::path copyName(const fs::path& file) { return file.string() + ".bak"; }

int writeCopy(sqlite3* db, const fs::path& file, std::string& why) {
  const fs::path copy = copyName(file);
  const std::string temporary = copy.string() + ".tmp";
  std::error_code ec;
  fs::remove(temporary, ec);  // VACUUM INTO wants a target that is not there
  sqlite::Statement vacuum;
  int rc = vacuum.prepare(db, "VACUUM INTO ?1");
  if (rc == SQLITE_OK) {
    vacuum.bind(1, std::string_view(temporary));
    rc = vacuum.run();
  }
  if (rc != SQLITE_OK) {
    why = sqlite::describe(db, rc);
    fs::remove(temporary, ec);
    return rc;
  }
  fsyncPath(temporary, O_RDONLY);
  fs::rename(temporary, copy, ec);
  if (ec) {
    why = "rename: " + ec.message();
    fs::remove(temporary, ec);
    return SQLITE_IOERR;
  }
  fsyncPath(copy.parent_path().empty() ? fs::path(".") : copy.parent_path(), O_RDONLY | O_DIRECTORY);
  return SQLITE_OK;
}

std::optional<ValueMap> readWhole(const fs::path& file, std::string& why) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    why = "not a file";
    return std::nullopt;
  }
  for (const bool immutable : {false, true}) {
    sqlite::Connection db = openForReading(file, immutable);
    if (!db) continue;
    sqlite::Statement check;
    int rc = check.prepare(db.get(), "PRAGMA quick_check");
    if (rc == SQLITE_OK) rc = check.step();
    if (rc != SQLITE_ROW) {
      why = "quick_check: " + sqlite::describe(db.get(), rc);
      continue;
    }
    if (const std::string verdict = check.columnText(0); verdict != "ok") {
      why = "quick_check: " + verdict;
      return std::nullopt;  // damaged either way
    }
    check = sqlite::Statement();
    ValueMap values;
    rc = readRows(db.get(), kSelectAll, values, false);
    if (rc == SQLITE_DONE) return values;
    why = "load: " + sqlite::describe(db.get(), rc);
  }
  return std::nullopt;
}

ValueMap salvage(const fs::path& file) {
  ValueMap values;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return values;
  for (const bool immutable : {false, true}) {
    sqlite::Connection db = openForReading(file, immutable);
    if (!db) continue;
    // Rows come in key order; the damage stops the walk from the front, the
    // walk from the back gets the rows beyond it.
    if (readRows(db.get(), "SELECT key, value FROM preferences ORDER BY key", values, false) == SQLITE_DONE)
      break;
    readRows(db.get(), "SELECT key, value FROM preferences ORDER BY key DESC", values, true);
    if (!values.empty()) break;
  }
  return values;
}

void takeRow(const sqlite::Statement& select, ValueMap& values) {
  std::string key = select.columnText(0);
  switch (select.columnType(1)) {
    case SQLITE_INTEGER: {
      const int64_t number = select.columnInt(1);
      if (number >= INT32_MIN && number <= INT32_MAX) {
        values.insert_or_assign(std::move(key), static_cast<int32_t>(number));
      } else {
        log::warn(kTag, "key '" + key + "' holds an integer out of range; ignored");
      }
      return;
    }
    case SQLITE_FLOAT: {
      // An edited file may hold 3.0 where 3 was written.
      const double number = select.columnReal(1);
      if (std::trunc(number) == number && number >= INT32_MIN && number <= INT32_MAX) {
        values.insert_or_assign(std::move(key), static_cast<int32_t>(number));
      } else {
        log::warn(kTag, "key '" + key + "' holds a fraction; ignored");
      }
      return;
    }
    case SQLITE_TEXT: values.insert_or_assign(std::move(key), select.columnText(1)); return;
    default: log::warn(kTag, "key '" + key + "' holds neither an integer nor a text; ignored");
  }
}

}  // namespace vl::store
