/*
 * Compiles, runs and reads prepared statements and turns SQLite result codes into readable text.
 */
#include "platform/store/sqlite_handles.h"

namespace vl::sqlite {

int Statement::prepare(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  // A failed compile leaves raw null, so the statement held before is finalized and isValid()
  // turns false.
  stmt_.reset(raw);
  return rc;
}

int Statement::run() {
  const int rc = step();
  reset();
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

std::string Statement::columnText(int column) const {
  // Text first, size second: fetching the text may convert the value, which changes its byte
  // count.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
  const int size = sqlite3_column_bytes(stmt_.get(), column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  // The message belongs to the connection's latest call, so it is added only while that call's
  // code is rc.
  if (db != nullptr && sqlite3_errcode(db) == rc) {
    const char* message = sqlite3_errmsg(db);
    if (message != nullptr && text != message) text.append(" (").append(message).append(")");
  }
  text.append(" [").append(std::to_string(rc)).append("]");
  return text;
}

}  // namespace vl::sqlite
