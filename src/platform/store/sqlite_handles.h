#pragma once
// RAII owners of SQLite connections and prepared statements (internal to the
// platform layer). Values always travel as bound parameters.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vl::sqlite {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// The primary result code: SQLITE_CORRUPT for every kind of corruption.
inline int primary(int rc) { return rc & 0xff; }
inline bool isCorruption(int rc) {
  return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
}

class Statement {
 public:
  Statement() = default;
  bool isValid() const { return stmt_ != nullptr; }

  // Compiles `sql` on `db`; returns the SQLite result code.
  int prepare(sqlite3* db, std::string_view sql);

  // Text is bound without a copy: it must outlive the next step().
  int bind(int index, int32_t value) { return sqlite3_bind_int(stmt_.get(), index, value); }
  int bind(int index, std::string_view text) {
    return sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
  }

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return sqlite3_step(stmt_.get()); }
  // Makes the statement ready to run again and drops its bindings.
  void reset() {
    sqlite3_reset(stmt_.get());
    sqlite3_clear_bindings(stmt_.get());
  }
  // Runs a statement that returns no rows, then resets it.
  int run();

  int columnType(int column) const { return sqlite3_column_type(stmt_.get(), column); }
  int64_t columnInt(int column) const { return sqlite3_column_int64(stmt_.get(), column); }
  double columnReal(int column) const { return sqlite3_column_double(stmt_.get(), column); }
  std::string columnText(int column) const;

 private:
  struct Finalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  std::unique_ptr<sqlite3_stmt, Finalizer> stmt_;
};

// The connection's newest error message, or the generic text for rc.
std::string describe(sqlite3* db, int rc);

}  // namespace vl::sqlite
