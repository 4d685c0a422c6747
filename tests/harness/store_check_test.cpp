// The kill harness is only as good as its folder check: each way a folder
// can be left broken must be caught, and a sound folder must pass.
#include "harness/store_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "platform/gfx/image.h"
#include "platform/store/sqlite_handles.h"
#include "shell/preference_keys.h"
#include "platform/support/scratch_folder.h"

namespace vl::harness {
namespace {

using Value = std::variant<int, std::string>;
using Rows = std::map<std::string, Value>;

// Writes one complete design: 4 parts with 3 colors each, a pattern number and its tint make 18
// rows, and the two gem rows make 20. The 4 and 3 must be no smaller than kPartCount and
// kStoredSubMeshes, or the sound case would be reported as partial.
void addDesign(Rows& rows, int n, bool gem) {
  for (int k = 0; k < 4; ++k) {
    rows[keys::Part(k, n)] = k;
    for (int i = 0; i < 3; ++i) rows[keys::PartColor(k, i, n)] = std::string("RGBA(0.694, 0.694, 0.694, 1.000)");
  }
  rows[keys::PatternNum(n)] = 2;
  rows[keys::PatternColor(n)] = std::string("RGBA(1.000, 1.000, 1.000, 0.500)");
  if (gem) {
    rows[keys::Diamond(n)] = 4;
    rows[keys::DiamondColor(n)] = std::string("RGBA(0.550, 0.850, 1.000, 1.000)");
  }
}

// Design 0 has a gem and design 1 has none, so both sound forms are present in each case. The
// damage functions rely on it: erasing the gem color of design 0 breaks the pair because its
// Diamond row stays.
Rows twoDesigns() {
  Rows rows;
  rows[std::string(keys::ModelNo)] = 2;
  addDesign(rows, 0, true);
  addDesign(rows, 1, false);
  return rows;
}

// An ASSERT that fails here leaves only this helper; the calling test goes on.
void writeDatabase(const std::filesystem::path& file, const Rows& rows) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  sqlite::Connection db(raw);
  // The value column has no declared type, so SQLite keeps an int as an integer and a string as
  // text. With an integer column, the text "3" would be converted on insert and the case of a part
  // stored as text would test nothing.
  ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                         nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite::Statement insert;
  ASSERT_EQ(insert.prepare(db.get(), "INSERT INTO preferences (key, value) VALUES (?1, ?2)"), SQLITE_OK);
  // One statement serves all the rows, so run() has to leave it ready to be bound again.
  for (const auto& [key, value] : rows) {
    insert.bind(1, key);
    if (const int* i = std::get_if<int>(&value))
      insert.bind(2, *i);
    else
      insert.bind(2, std::get<std::string>(value));
    ASSERT_EQ(insert.run(), SQLITE_OK);
  }
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // a check reads it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// One way to damage the rows of twoDesigns, with the expected partialRecords. countProblem marks
// the cases where the records are whole and ModelNo is wrong. The damage is a plain function
// pointer, so its lambda cannot capture.
struct Case {
  const char* name;
  void (*damage)(Rows&);
  int partial;
  bool countProblem;
};

TEST(StoreCheck, CatchesEveryBrokenRecordAndPassesSoundOnes) {
  // Part(0, 4) alone gives index 4 without a PatternNum: one partial record, while the designs
  // still match the count of 2.
  const Case cases[] = {
      {"sound", [](Rows&) {}, 0, false},
      {"a part color missing", [](Rows& r) { r.erase(keys::PartColor(2, 1, 1)); }, 1, false},
      {"a part model stored as text", [](Rows& r) { r[keys::Part(3, 0)] = std::string("3"); }, 1, false},
      {"a malformed tint", [](Rows& r) { r[keys::PatternColor(0)] = std::string("RGBA(1, 1)"); }, 1, false},
      {"a gem without its color", [](Rows& r) { r.erase(keys::DiamondColor(0)); }, 1, false},
      {"keys left without their design", [](Rows& r) { r[keys::Part(0, 4)] = 1; }, 1, false},
      {"a count above the designs", [](Rows& r) { r[std::string(keys::ModelNo)] = 3; }, 0, true},
      {"a design beyond the count", [](Rows& r) { r[std::string(keys::ModelNo)] = 1; }, 0, true},
      {"a count as text", [](Rows& r) { r[std::string(keys::ModelNo)] = std::string("2"); }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder folder;
    Rows rows = twoDesigns();
    c.damage(rows);
    writeDatabase(folder.path() / "preferences.db", rows);
    const FolderCheck check = checkDataFolder(folder.path(), folder.path() / "scratch");
    EXPECT_TRUE(check.databaseFound);
    EXPECT_TRUE(check.integrityOk);
    EXPECT_EQ(check.partialRecords, c.partial);
    EXPECT_EQ(check.ok(), c.partial == 0 && !c.countProblem);
    // The count is compared for the sound rows only: the count cases store 3, 1 or a text, and the
    // text leaves it at 0.
    if (c.partial == 0 && !c.countProblem) {
      EXPECT_EQ(check.count, 2);
    }
  }
}

TEST(StoreCheck, ADamagedPageFailsTheIntegrityCheck) {
  test::ScratchFolder folder;
  Rows rows = twoDesigns();
  for (int n = 2; n < 6; ++n) addDesign(rows, n, true);
  writeDatabase(folder.path() / "preferences.db", rows);
  // Makes sure that there is a second page of 4096 bytes to damage.
  ASSERT_GE(std::filesystem::file_size(folder.path() / "preferences.db"), 8192u);
  {
    // The table's root page, header first.
    std::fstream f(folder.path() / "preferences.db", std::ios::in | std::ios::out | std::ios::binary);
    // The first page, with the file header and the schema, stays whole, so the damage is confined
    // to the table. The byte 0x7f is not a valid type for an SQLite b-tree page.
    f.seekp(4096);
    const std::string junk(600, '\x7f');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  const FolderCheck check = checkDataFolder(folder.path(), folder.path() / "scratch");
  // Any answer but "ok" clears this flag, and so does no answer at all, so the test does not
  // depend on SQLite's wording.
  EXPECT_FALSE(check.integrityOk);
  EXPECT_FALSE(check.ok());
}

TEST(StoreCheck, EveryPictureMustDecode) {
  test::ScratchFolder folder;
  const std::vector<std::uint8_t> png = gfx::encodePng(gfx::makeImage(4, 4, {255, 0, 0, 255}));
  writeFile(folder.path() / "SavedShoes" / "0.png", png);
  // There is no database here, and that alone is not a problem.
  EXPECT_TRUE(checkDataFolder(folder.path(), folder.path() / "scratch").ok());
  // Half of a PNG under a valid ring name: the ring's folder check goes by name and accepts it, so
  // only decoding can find the fault.
  writeFile(folder.path() / "SavedShoes" / "1.png", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)});
  const FolderCheck check = checkDataFolder(folder.path(), folder.path() / "scratch");
  EXPECT_EQ(check.pngs, 2);
  EXPECT_EQ(check.badPngs, 1);
  EXPECT_FALSE(check.databaseFound);
  EXPECT_FALSE(check.ok());
}

// The 2D designer's ring: two saved pictures and their records; each way the
// ring can be left wrong is caught, and a write cut short (a hidden
// temporary file) is counted, not taken for a picture.
TEST(StoreCheck, TheDesignersRingStaysConsistent) {
  // The damage gets the folder as well as the rows, because a ring can be wrong on either side.
  struct RingCase {
    const char* name;
    void (*damage)(Rows&, const std::filesystem::path& shoes);
    bool ok;
  };
  const RingCase cases[] = {
      {"sound", [](Rows&, const std::filesystem::path&) {}, true},
      {"a write cut short", [](Rows&, const std::filesystem::path& d) { writeFile(d / ".2.png.tmp-77-0", {1, 2}); },
       true},
      {"a record naming a missing picture", [](Rows& r, const std::filesystem::path&) {
         // Only "2.png" is taken from this path and looked up in the test's own folder, where
         // slots 0 and 1 alone have files.
         r[keys::SavedShoes(2)] = std::string("/data/SavedShoes/2.png");
       }, false},
      {"a record outside the ring", [](Rows& r, const std::filesystem::path& d) {
         // This picture exists and decodes; only its number is wrong, since the last slot is 8.
         // Both the record and the file are reported.
         writeFile(d / "9.png", gfx::encodePng(gfx::makeImage(2, 2, {0, 0, 255, 255})));
         r[keys::SavedShoes(1)] = std::string("/data/SavedShoes/9.png");
       }, false},
      {"counters apart", [](Rows& r, const std::filesystem::path&) { r[std::string(keys::Model2D)] = 1; }, false},
      {"a counter past the ring", [](Rows& r, const std::filesystem::path&) {
         // Both counters are 9, so they still agree and only the range test can catch them.
         r[std::string(keys::fileName)] = 9;
         r[std::string(keys::Model2D)] = 9;
       }, false},
      {"a stray file", [](Rows&, const std::filesystem::path& d) { writeFile(d / "notes.txt", {1}); }, false},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder folder;
    const auto shoes = folder.path() / "SavedShoes";
    const std::vector<std::uint8_t> png = gfx::encodePng(gfx::makeImage(4, 4, {255, 0, 0, 255}));
    writeFile(shoes / "0.png", png);
    writeFile(shoes / "1.png", png);
    Rows rows;
    rows[keys::SavedShoes(0)] = (shoes / "0.png").string();
    rows[keys::SavedShoes(1)] = (shoes / "1.png").string();
    // The counters must be equal and within 0 to 8 for the sound case. No ModelNo is stored, so
    // the count stays 0 and agrees with there being no designs.
    rows[std::string(keys::fileName)] = 2;
    rows[std::string(keys::Model2D)] = 2;
    c.damage(rows, shoes);
    writeDatabase(folder.path() / "preferences.db", rows);
    const FolderCheck check = checkDataFolder(folder.path(), folder.path() / "scratch");
    EXPECT_EQ(check.ok(), c.ok) << (check.problems.empty() ? "" : check.problems.front());
    // The write cut short must leave this at 2, as its hidden file goes to leftoverTemps.
    if (c.ok) EXPECT_EQ(check.savedShoes, 2);
  }
}

}  // namespace
}  // namespace vl::harness
