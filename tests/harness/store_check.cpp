/*
 * Inspects the data folder of a stopped game and gathers what is wrong in one FolderCheck, as
 * counters plus one line of text for each problem. Three passes fill it in turn: the database, the
 * pictures, then the ring's folder. The database pass opens a copy in the scratch folder and loads
 * the preferences table into a map, which the record and ring checks then read, so they judge one
 * snapshot and run no queries. A database that cannot be read ends its own pass with a problem,
 * and the other two passes still run.
 */
#include "harness/store_check.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "platform/gfx/image.h"
#include "platform/store/sqlite_handles.h"
#include "shell/preference_keys.h"
#include "studio3d/color_text.h"
#include "studio3d/stored_design.h"

namespace vl::harness {
namespace fs = std::filesystem;
namespace {

// A stored value as text, with its SQLite type kept beside it, so that the integer 3 and the text
// "3" can be told apart.
struct Value {
  bool isInt = false;
  std::string text;
};

// The design index of a record key ("Part2/4" -> 4), or -1 for other keys.
int recordIndex(const std::string& key) {
  static const char* const kPrefixes[] = {"PartColor", "Part", "PatternNum/", "PatternColor/", "Diamond/",
                                          "DiamondColor/"};
  const auto slash = key.find('/');
  if (slash == std::string::npos) return -1;
  bool recordKey = false;
  for (const char* p : kPrefixes)
    if (key.rfind(p, 0) == 0) recordKey = true;
  if (!recordKey) return -1;
  // The whole rest of the key has to be a number: "Part2/4" gives 4, but "Part2/4x" stops at the x
  // and gives -1. A negative number is returned as it is, and the caller drops it along with -1.
  int n = -1;
  const char* begin = key.data() + slash + 1;
  const char* end = key.data() + key.size();
  const auto r = std::from_chars(begin, end, n);
  return (r.ec == std::errc() && r.ptr == end) ? n : -1;
}

// Called for a design whose PatternNum key is present. Bad keys are collected first, so a design
// adds one problem line and counts once in partialRecords, however many keys it lacks.
void checkRecord(const std::map<std::string, Value>& values, int n, FolderCheck& out) {
  std::vector<std::string> missing;
  auto need = [&](const std::string& key, bool isInt) {
    const auto it = values.find(key);
    if (it == values.end() || it->second.isInt != isInt ||
        (!isInt && !parseColorText(it->second.text)))
      missing.push_back(key);
  };
  for (int k = 0; k < kPartCount; ++k) {
    need(keys::Part(k, n), true);
    for (int i = 0; i < kStoredSubMeshes; ++i) need(keys::PartColor(k, i, n), false);
  }
  need(keys::PatternNum(n), true);
  need(keys::PatternColor(n), false);
  // The gem is optional but its two keys are a pair: when either is present, both are required.
  const bool gem = values.count(keys::Diamond(n)), gemColor = values.count(keys::DiamondColor(n));
  if (gem || gemColor) {
    need(keys::Diamond(n), true);
    need(keys::DiamondColor(n), false);
  }
  if (!missing.empty()) {
    ++out.partialRecords;
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    out.problems.push_back("design " + std::to_string(n) + " is partial: missing or malformed " + list);
  }
}

constexpr int kRingSlots = 9;  // studio2d/snapshot_ring.h

// "3.png" -> 3; -1 for any name outside the ring.
int ringSlot(const std::string& name) {
  int n = -1;
  const auto r = std::from_chars(name.data(), name.data() + name.size(), n);
  const bool png = r.ec == std::errc() && std::string_view(r.ptr) == ".png" && r.ptr != name.data();
  // Building the name again from the number rejects other spellings of a slot: "03.png" parses as
  // 3 but is not "3.png".
  return png && n >= 0 && n < kRingSlots && std::to_string(n) + ".png" == name ? n : -1;
}

void checkRing(const std::map<std::string, Value>& values, const fs::path& dataDir, FolderCheck& out) {
  // An absent counter reads as 0, so a database without counters passes. One that is not an
  // integer gives nullopt, which is reported as outside the ring.
  auto counter = [&](std::string_view key) -> std::optional<int> {
    const auto it = values.find(std::string(key));
    if (it == values.end()) return 0;
    if (!it->second.isInt) return std::nullopt;
    return std::stoi(it->second.text);
  };
  const auto file = counter(keys::fileName), record = counter(keys::Model2D);
  if (!file || !record || *file < 0 || *file >= kRingSlots || *record < 0 || *record >= kRingSlots)
    out.problems.push_back("the 2D counters are outside the ring");
  else if (*file != *record)
    out.problems.push_back("fileName " + std::to_string(*file) + " and Model2D " + std::to_string(*record) +
                           " no longer move together");
  std::error_code ec;
  for (int j = 0; j < kRingSlots; ++j) {
    const auto it = values.find(keys::SavedShoes(j));
    if (it == values.end()) continue;
    // Only the file name of the stored path counts, and it is looked up under this dataDir, so a
    // folder that was moved or copied still passes.
    const std::string name = fs::path(it->second.text).filename().string();
    if (ringSlot(name) < 0 || !fs::is_regular_file(dataDir / "SavedShoes" / name, ec))
      out.problems.push_back("record SavedShoes" + std::to_string(j) + " names " + it->second.text +
                             ", which is not a picture in the ring");
  }
}

void checkSavedShoes(const fs::path& dataDir, FolderCheck& out) {
  std::error_code ec;
  // Without a SavedShoes folder the iterator sets ec and the loop ends before its first step,
  // adding no problem.
  for (fs::directory_iterator it(dataDir / "SavedShoes", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (ringSlot(name) >= 0 && it->is_regular_file(ec)) {
      ++out.savedShoes;
    } else if (name.size() > 1 && name[0] == '.' && ringSlot(name.substr(1, name.find(".tmp-") - 1)) >= 0 &&
               name.find(".tmp-") != std::string::npos) {
      // In ".2.png.tmp-77-0" the marker is found at 6, so substr(1, 5) gives "2.png", slot 2. Such
      // a file is counted but is not a problem.
      ++out.leftoverTemps;
    } else {
      out.problems.push_back("SavedShoes/ holds " + name + ", which is not one of the ring's pictures");
    }
  }
}

void checkDatabase(const fs::path& dataDir, const fs::path& scratch, FolderCheck& out) {
  const fs::path db = dataDir / "preferences.db";
  std::error_code ec;
  // A folder without a database is not a problem: databaseFound stays false and integrityOk stays
  // true.
  if (!fs::exists(db, ec)) return;
  out.databaseFound = true;
  fs::create_directories(scratch, ec);
  const fs::path copy = scratch / "preferences.db";
  // Leftovers of an earlier check must go first: copy_file does not overwrite by default, and an
  // old WAL must not sit beside a new copy.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(fs::path(copy.string() + suffix), ec);
  // The -shm file is an index SQLite rebuilds from the WAL; copying the
  // database and its WAL is what a restart reads.
  for (const char* suffix : {"", "-wal"}) {
    const fs::path from(db.string() + suffix);
    if (fs::exists(from, ec)) fs::copy_file(from, fs::path(copy.string() + suffix), ec);
  }
  sqlite3* raw = nullptr;
  // Opened for writing so that SQLite can recover the WAL into the copy. Without the create flag,
  // a copy that is not there gives an error and not a new, empty database.
  const int rc = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // SQLite usually returns a handle even when opening fails, so conn takes it before rc is tested.
  sqlite::Connection conn(raw);
  if (rc != SQLITE_OK) {
    out.integrityOk = false;
    out.problems.push_back("cannot open the database: " + sqlite::describe(raw, rc));
    return;
  }
  sqlite::Statement check;
  std::string verdict;
  // A healthy database answers with the single row "ok", a damaged one with a row per fault. The
  // rows are joined, and a failed prepare leaves the verdict empty, so both differ from "ok".
  if (check.prepare(conn.get(), "PRAGMA integrity_check") == SQLITE_OK)
    while (check.step() == SQLITE_ROW) verdict += (verdict.empty() ? "" : "; ") + check.columnText(0);
  if (verdict != "ok") {
    out.integrityOk = false;
    out.problems.push_back("integrity_check: " + (verdict.empty() ? std::string("no answer") : verdict));
    return;
  }
  std::map<std::string, Value> values;
  sqlite::Statement all;
  if (all.prepare(conn.get(), "SELECT key, value FROM preferences") != SQLITE_OK) {
    out.problems.push_back("the database has no preferences table");
    return;
  }
  for (int step; (step = all.step()) == SQLITE_ROW;)
    values[all.columnText(0)] = {all.columnType(1) == SQLITE_INTEGER, all.columnText(1)};

  // The first set takes the numbers found in record keys, the second those with a PatternNum key.
  // A number in the first alone is a leftover, counted as partial but not as a design.
  std::set<int> indices, designs;
  for (const auto& [key, value] : values) {
    const int n = recordIndex(key);
    if (n >= 0) indices.insert(n);
    if (n >= 0 && key == keys::PatternNum(n)) designs.insert(n);
  }
  for (int n : indices) {
    if (designs.count(n)) {
      checkRecord(values, n, out);
    } else {
      ++out.partialRecords;
      out.problems.push_back("keys of design " + std::to_string(n) + " are stored without its PatternNum");
    }
  }
  out.designs = static_cast<int>(designs.size());
  // Runs before the ModelNo test, whose early return would skip it.
  checkRing(values, dataDir, out);
  const auto count = values.find(std::string(keys::ModelNo));
  if (count != values.end()) {
    if (!count->second.isInt) {
      out.problems.push_back("ModelNo is not an integer: " + count->second.text);
      return;
    }
    out.count = std::stoi(count->second.text);
  }
  if (out.count < 0 || out.count > kMaxStoredDesigns)
    out.problems.push_back("ModelNo is " + std::to_string(out.count) + ", outside 0.." +
                           std::to_string(kMaxStoredDesigns));
  // Together these two loops require the designs to be exactly 0 to count - 1. With designs 0 and
  // 1, a count of 1 reports design 1 as beyond it, and a count of 3 reports design 2 as missing.
  for (int n : designs)
    if (n >= out.count)
      out.problems.push_back("design " + std::to_string(n) + " is stored beyond ModelNo " + std::to_string(out.count));
  for (int n = 0; n < out.count; ++n)
    if (!designs.count(n)) out.problems.push_back("ModelNo is " + std::to_string(out.count) + " but design " +
                                                  std::to_string(n) + " is missing");
}

void checkPictures(const fs::path& dataDir, FolderCheck& out) {
  std::error_code ec;
  // Goes through subfolders too. A temporary such as ".2.png.tmp-77-0" has the extension
  // ".tmp-77-0" and is left out.
  for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".png") continue;
    ++out.pngs;
    std::ifstream in(it->path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!gfx::decodeImage(bytes, it->path().string()).isValid()) {
      ++out.badPngs;
      out.problems.push_back("picture does not decode: " + it->path().string());
    }
  }
}

}  // namespace

FolderCheck checkDataFolder(const fs::path& dataDir, const fs::path& scratch) {
  FolderCheck out;
  checkDatabase(dataDir, scratch, out);
  checkPictures(dataDir, out);
  checkSavedShoes(dataDir, out);
  return out;
}

}  // namespace vl::harness
