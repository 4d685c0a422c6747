/*
 * Tests how shoe designs are kept as numbered records in the preference store: written, counted,
 * loaded, removed and moved down. Most cases fill a store in memory with tagged designs, act on it
 * and read the tags back through loadStoredDesigns, so a lost or misplaced design shows in a list
 * of numbers. A studio visit is saveStudioDesign followed by leaveStudioStore, with
 * GlobalValues::ModelNumber set beforehand as the index; a removal is deleteStoredDesign followed
 * by arrangeStoredDesigns. The cases on a real file check that a save is one commit and that a
 * damaged count costs no design.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/support/scratch_folder.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio3d/color_text.h"
#include "studio3d/delete_model.h"
#include "studio3d/save_model.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

// Every index has a resource, so only the store's own values are tested here.
bool anyResource(int, std::int32_t index) { return index >= 0 && index < 20; }

// A design told apart from the others by `tag`: part models, pattern and the
// red channel of every color carry it.
StoredDesign tagged(int tag, bool withDiamond) {
  StoredDesign d;
  // A tenth of the tag: tags up to 10 stay within 0..1, and tenths pass through the three-decimal
  // color text without rounding.
  const float red = static_cast<float>(tag) / 10.0f;
  for (auto& part : d.partColors) part.fill(Color{red, 0.25f, 0.5f, 1});
  // The models run from tag to tag + 3. anyResource accepts indexes below 20, so tags up to 16
  // load back unchanged.
  d.parts = {tag, tag + 1, tag + 2, tag + 3};
  d.patternNum = tag;
  d.patternColor = {red, 1, 1, 1};
  if (withDiamond) d.diamond = StoredDiamond{tag, Color{red, 0, 0, 1}};
  return d;
}

// Each test gets a new store in memory. The global values outlive a test, so they are reset on
// both sides of it.
class StoredDesigns : public ::testing::Test {
 protected:
  void SetUp() override { resetCrossSceneState(); }
  void TearDown() override { resetCrossSceneState(); }

  // Writes the designs at indexes 0, 1, 2 and so on. After the loop n is the number written, which
  // becomes the count. Records already present at higher indexes are not cleared.
  void store(std::initializer_list<std::pair<int, bool>> designs) {
    int n = 0;
    for (auto [tag, diamond] : designs) writeStoredDesign(prefs, n++, tagged(tag, diamond));
    setStoredDesignCount(prefs, n);
  }
  // The pattern number carries the tag, so the result lists the loaded designs in index order.
  std::vector<int> tags() const {
    std::vector<int> out;
    for (const auto& d : loadStoredDesigns(prefs, anyResource)) out.push_back(d.patternNum);
    return out;
  }
  // Number of the record's keys present at index n.
  int keysAt(int n) const {
    // hasKey adds 0 or 1. A full record has 4 parts with 3 colors and 1 model each, which makes
    // 16, plus 2 pattern keys and 2 diamond keys: 20.
    int count = 0;
    for (int k = 0; k < kPartCount; ++k) {
      for (int i = 0; i < kStoredSubMeshes; ++i) count += prefs.hasKey(keys::PartColor(k, i, n));
      count += prefs.hasKey(keys::Part(k, n));
    }
    for (const auto& key : {keys::PatternNum(n), keys::PatternColor(n), keys::Diamond(n), keys::DiamondColor(n)})
      count += prefs.hasKey(key);
    return count;
  }
  void remove(int d) {
    // The delete comes first and leaves a gap; arranging with the same index then moves the later
    // records down and drops that design's price.
    deleteStoredDesign(prefs, d);
    arrangeStoredDesigns(prefs, d, GlobalValues::PriceRecord);
  }
  // One studio visit: the design `tag` saved and the studio left.
  // `startIndex` stands for the index the studio took when it started.
  void saveVisit(int tag, std::optional<int> startIndex = std::nullopt) {
    // Without a given index the visit takes the one repairStoredDesignCount returns, which also
    // puts a wrong count right. A given index is used unchecked, to imitate a studio that started
    // from a damaged count.
    GlobalValues::ModelNumber = startIndex ? *startIndex : repairStoredDesignCount(prefs);
    std::vector<std::vector<Color>> colors(4, std::vector<Color>(4, Color{tag / 10.0f, 0.25f, 0.5f, 1}));
    std::vector<std::int32_t> parts{tag, tag + 1, tag + 2, tag + 3};
    // The last field, whether a gem is on the shoe, is left out and defaults to true, so a saved
    // visit stores diamond keys as well.
    saveStudioDesign(prefs, {colors, parts, tag, Color{tag / 10.0f, 1, 1, 1}, 0, Color::white()});
    leaveStudioStore(prefs, true);
  }

  PreferenceStore prefs = PreferenceStore::inMemory();
};

TEST_F(StoredDesigns, FirstSaveWritesTheWholeRecordInOneFrame) {
  GlobalValues::ModelNumber = 0;
  std::vector<std::vector<Color>> colors(4, std::vector<Color>(4, kInitialPartColor));
  colors[0][2] = {0.6941f, 0.6941f, 0.6941f, 1};
  colors[3][3] = Color::black();  // a fourth sub-mesh is not stored
  std::vector<std::int32_t> parts{0, 4, 2, 1};
  saveStudioDesign(prefs, {colors, parts, 3, Color::clear(), 7, Color::white()});
  leaveStudioStore(prefs, true);

  EXPECT_EQ(prefs.getInt(keys::ModelNo), 1);
  EXPECT_EQ(prefs.getString("PartColor02/0"), "RGBA(0.694, 0.694, 0.694, 1.000)");
  EXPECT_EQ(prefs.getInt("Part1/0"), 4);
  EXPECT_EQ(prefs.getInt("PatternNum/0"), 3);
  EXPECT_EQ(prefs.getString("PatternColor/0"), "RGBA(0.000, 0.000, 0.000, 0.000)");
  EXPECT_EQ(prefs.getInt("Diamond/0", -1), 7) << "the gem on the shoe is stored though none was chosen in the run";
  EXPECT_EQ(prefs.getString("DiamondColor/0"), "RGBA(1.000, 1.000, 1.000, 1.000)");
  // 12 part colors, 4 part models, 2 pattern keys and 2 diamond keys. The fourth color of each
  // part adds none.
  EXPECT_EQ(keysAt(0), 20);
  EXPECT_TRUE(GlobalValues::DesignToShop);
  EXPECT_FALSE(GlobalValues::Discard);
  EXPECT_FALSE(GlobalValues::DeleteShoe);

}

TEST_F(StoredDesigns, OneSaveIsOneTransaction) {
  // The process id keeps test runs at the same time out of each other's folder. Whatever an
  // earlier process with the same id left there is removed first.
  const auto dir = std::filesystem::temp_directory_path() / ("vl-record-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The inner block ends this store's life before the same file is opened again below.
    PreferenceStore disk = PreferenceStore::open(dir / "prefs.db");
    GlobalValues::diamondClick = true;
    std::vector<std::vector<Color>> colors(4, std::vector<Color>(3, kInitialPartColor));
    std::vector<std::int32_t> parts{1, 2, 3, 0};
    saveStudioDesign(disk, {colors, parts, 2, Color::white(), 1, Color::white()});
    leaveStudioStore(disk, true);
    disk.commitFrame();
    ASSERT_TRUE(disk.flush());
    // Both calls write within one frame and land in a single commit, so the file cannot hold a
    // record without its count or the other way round.
    EXPECT_EQ(disk.stats().commits, 1u);
    EXPECT_EQ(disk.stats().lastCommitKeys, 21u) << "20 record keys and the count";
  }
  PreferenceStore reopened = PreferenceStore::open(dir / "prefs.db");
  EXPECT_EQ(loadStoredDesigns(reopened, anyResource).size(), 1u);
  // Closed before its folder is deleted.
  reopened.close();
  std::filesystem::remove_all(dir);
}

// The record holds the gem the shoe shows, whatever was chosen earlier in the
// run; a shoe without one leaves no diamond keys behind at its index.
TEST_F(StoredDesigns, DiamondKeysHoldTheGemOnTheShoe) {
  struct Case {
    bool chosenEarlierInRun;
    bool onShoe;
  };
  // The four cases cross both conditions. The stored keys must follow onShoe alone, whatever
  // diamondClick says.
  for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    PreferenceStore p = PreferenceStore::inMemory();
    // With no gem on the shoe, merely not writing these keys would let the old gem show up in the
    // new design, so the save has to delete them.
    p.setInt("Diamond/0", 5);  // left over at the index
    p.setString("DiamondColor/0", "RGBA(0.000, 1.000, 0.000, 1.000)");
    GlobalValues::diamondClick = c.chosenEarlierInRun;
    GlobalValues::ModelNumber = 0;
    std::vector<std::vector<Color>> colors(4, std::vector<Color>(3, kInitialPartColor));
    std::vector<std::int32_t> parts{0, 0, 0, 0};
    saveStudioDesign(p, {colors, parts, 0, Color::clear(), 2, Color{1, 0, 0, 1}, c.onShoe});
    const std::string what = std::string(c.onShoe ? "a gem on the shoe" : "no gem") +
                             (c.chosenEarlierInRun ? ", one chosen earlier" : ", none chosen");
    // The default of -1 stands for a missing key, since 0 is a valid model.
    EXPECT_EQ(p.getInt("Diamond/0", -1), c.onShoe ? 2 : -1) << what;
    EXPECT_EQ(p.getString("DiamondColor/0"), c.onShoe ? "RGBA(1.000, 0.000, 0.000, 1.000)" : "") << what;
  }
}

TEST_F(StoredDesigns, SeventhSaveRemovesTheOldest) {
  for (int tag = 1; tag <= 6; ++tag) saveVisit(tag);
  ASSERT_EQ(tags(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  GlobalValues::PriceRecord = {"$20", "$21", "$22", "$23", "$24", "$25"};

  // The seventh design is written at index 6, one more than the studio keeps. Leaving then removes
  // design 0 and moves the other six down.
  saveVisit(7);
  EXPECT_EQ(prefs.getInt(keys::ModelNo), 6);
  EXPECT_EQ(tags(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(keysAt(6), 0);
  EXPECT_FALSE(GlobalValues::DeleteShoe);
  // Six prices become five: the oldest design's price goes with it, and saving adds none for the
  // new design.
  EXPECT_EQ(GlobalValues::PriceRecord, (std::vector<std::string>{"$21", "$22", "$23", "$24", "$25"}));
}

TEST_F(StoredDesigns, RemovingAMiddleDesignMovesTheLaterOnesDown) {
  struct Case {
    bool diamond0, diamond1, diamond2;
  };
  // In the first case the removed design alone has a diamond, so its keys must vanish from index
  // 1; in the second its neighbors have one, so keys must appear there.
  for (const Case c : {Case{false, true, false}, Case{true, false, true}, Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.diamond0) + std::to_string(c.diamond1) + std::to_string(c.diamond2));
    prefs = PreferenceStore::inMemory();
    store({{1, c.diamond0}, {2, c.diamond1}, {3, c.diamond2}});
    // Read before the removal: part 1, sub-mesh 2 of design 2, which is expected at design 1
    // afterwards.
    const std::string colorOf3 = prefs.getString(keys::PartColor(1, 2, 2));
    GlobalValues::PriceRecord = {"$30", "$31", "$32"};

    remove(1);
    EXPECT_EQ(prefs.getInt(keys::ModelNo), 2);
    EXPECT_EQ(tags(), (std::vector<int>{1, 3}));
    EXPECT_EQ(prefs.hasKey("Diamond/1"), c.diamond2);
    EXPECT_EQ(prefs.hasKey("DiamondColor/1"), c.diamond2);
    EXPECT_EQ(prefs.hasKey("Diamond/0"), c.diamond0);
    EXPECT_EQ(prefs.getString(keys::PartColor(1, 2, 1)), colorOf3) << "texts move as stored";
    EXPECT_EQ(keysAt(2), 0);
    EXPECT_EQ(GlobalValues::PriceRecord, (std::vector<std::string>{"$30", "$32"}));
  }
}

TEST_F(StoredDesigns, RemovingTheFirstCarriesTheNextDiamond) {
  store({{1, false}, {2, true}, {3, false}});
  remove(0);
  // Design 0 had no diamond, so the move has to create its keys and not just overwrite them.
  EXPECT_EQ(prefs.getInt("Diamond/0"), 2);
  EXPECT_EQ(prefs.getString("DiamondColor/0"), colorText({0.2f, 0, 0, 1}));
  // Tag 3 moved into index 1 without a diamond, so the keys tag 2 had there must be gone.
  EXPECT_FALSE(prefs.hasKey("Diamond/1"));
  EXPECT_EQ(tags(), (std::vector<int>{2, 3}));
}

TEST_F(StoredDesigns, ARemovalThatNamesNoDesignKeepsTheStore) {
  store({{1, false}, {2, false}});
  GlobalValues::PriceRecord = {"$40", "$41"};
  // With two designs the valid indexes are 0 and 1: -1 lies below them and 2 is the first one past
  // the end.
  for (int d : {-1, 2, 7, 1'000'000'000}) remove(d);
  EXPECT_EQ(prefs.getInt(keys::ModelNo), 2);
  EXPECT_EQ(tags(), (std::vector<int>{1, 2}));
  EXPECT_EQ(GlobalValues::PriceRecord.size(), 2u);

  prefs = PreferenceStore::inMemory();
  remove(0);
  EXPECT_FALSE(prefs.hasKey(keys::ModelNo)) << "an empty store never counts -1";
}

TEST_F(StoredDesigns, LeavingWithoutSaving) {
  leaveStudioStore(prefs, false);
  // Nothing is stored here, so Discard is set. With two designs in the store, further down, the
  // same exit leaves it false.
  EXPECT_TRUE(GlobalValues::Discard);
  EXPECT_TRUE(GlobalValues::DesignToShop);

  resetCrossSceneState();
  store({{1, false}, {2, false}});
  GlobalValues::destroyShoe = 1;
  GlobalValues::Done = true;
  leaveStudioStore(prefs, false);
  EXPECT_EQ(prefs.getInt(keys::ModelNo), 2);
  EXPECT_FALSE(GlobalValues::Discard);
  EXPECT_EQ(GlobalValues::destroyShoe, 0);
  EXPECT_FALSE(GlobalValues::Done);
  EXPECT_TRUE(GlobalValues::DesignToShop);
}

TEST_F(StoredDesigns, DamagedRecordsLoadWithSafeValues) {
  store({{1, true}, {2, true}, {3, false}});
  prefs.setString(keys::PartColor(0, 1, 0), "RGBA(0.1, oops)");
  prefs.deleteKey(keys::PartColor(2, 0, 0));
  prefs.setString(keys::PatternColor(0), "");
  // Well formed but out of range. parseColorText would keep the 9s; loading clamps them to 1.
  prefs.setString(keys::DiamondColor(0), "RGBA(9, 9, 9, 9)");
  // Neither this index nor the huge one below passes anyResource, so both parts fall back to model
  // 0.
  prefs.setInt(keys::Part(1, 1), -5);
  prefs.setInt(keys::Part(2, 1), 2'000'000'000);
  // A diamond whose model is not found is dropped as a whole; it does not fall back to model 0 as
  // a part does.
  prefs.setInt(keys::Diamond(1), 99);
  prefs.setString(keys::Part(3, 2), "seven");  // a text where a number belongs

  const auto designs = loadStoredDesigns(prefs, anyResource);
  ASSERT_EQ(designs.size(), 3u);
  EXPECT_EQ(designs[0].partColors[0][1], kInitialPartColor);
  EXPECT_EQ(designs[0].partColors[2][0], kInitialPartColor);
  // Damage stays local: the neighboring color of the same part still loads as stored.
  EXPECT_EQ(designs[0].partColors[0][0], (Color{0.1f, 0.25f, 0.5f, 1}));
  EXPECT_EQ(designs[0].patternColor, Color::clear());
  ASSERT_TRUE(designs[0].diamond);
  EXPECT_EQ(designs[0].diamond->color, (Color{1, 1, 1, 1}));
  // Tag 2 stored the parts 2, 3, 4, 5; the middle two were damaged and read as 0.
  EXPECT_EQ(designs[1].parts, (std::array<std::int32_t, 4>{2, 0, 0, 5}));
  EXPECT_FALSE(designs[1].diamond) << "a diamond without a model is left off";
  EXPECT_EQ(designs[2].parts[3], 0);
}

TEST_F(StoredDesigns, TheRecordsNotTheCountSayWhatIsStored) {
  store({{1, false}, {2, false}});
  // Counts that are negative, too low, too high and the largest possible; two records are found
  // each time.
  for (const std::int32_t modelNo : {-3, 0, 1, 5, 2'147'483'647}) {
    prefs.setInt(keys::ModelNo, modelNo);
    EXPECT_EQ(storedDesignCount(prefs), 2) << modelNo;
    EXPECT_EQ(loadStoredDesigns(prefs, anyResource).size(), 2u) << modelNo;
  }
  // A gap (index 1 without its marker key) is skipped; the rest still loads.
  prefs.setInt(keys::ModelNo, 3);
  writeStoredDesign(prefs, 2, tagged(3, false));
  prefs.deleteKey(keys::PatternNum(1));
  EXPECT_EQ(tags(), (std::vector<int>{1, 3}));
  // The count is the last stored index plus one, not the number of records: indexes 0 and 2 give
  // 3. A count of 2 would send the next save onto the design at index 2.
  EXPECT_EQ(storedDesignCount(prefs), 3);
}

// A count edited or damaged on disk, in every form a file can hold: one save
// keeps the three stored designs, adds the fourth and counts four.
TEST_F(StoredDesigns, ATamperedCountOnDiskNeverCostsADesign) {
  struct Case {
    const char* name;
    const char* sql;  // run on the closed file; nullptr removes the key
  };
  const Case cases[] = {
      {"seven", "UPDATE preferences SET value = 7 WHERE key = 'ModelNo'"},
      {"the largest integer", "UPDATE preferences SET value = 2147483647 WHERE key = 'ModelNo'"},
      {"absent", "DELETE FROM preferences WHERE key = 'ModelNo'"},
      {"negative", "UPDATE preferences SET value = -4 WHERE key = 'ModelNo'"},
      {"a text", "UPDATE preferences SET value = 'three' WHERE key = 'ModelNo'"},
      {"a real", "UPDATE preferences SET value = 2.5 WHERE key = 'ModelNo'"},
      {"a blob", "UPDATE preferences SET value = x'0300' WHERE key = 'ModelNo'"},
      {"null", "UPDATE preferences SET value = NULL WHERE key = 'ModelNo'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScratchFolder folder;
    const auto file = folder / "prefs.db";
    prefs = PreferenceStore::open(file);
    store({{1, true}, {2, false}, {3, false}});
    // The store is closed while SQLite edits the file directly; opening it again makes it read the
    // edited value.
    prefs.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    prefs = PreferenceStore::open(file);
    // Drops earlier lines, so the count below covers this visit alone.
    log::clearRecent();
    // Even a studio that took the damaged count as its index saves safely.
    saveVisit(4, prefs.getInt(keys::ModelNo, 0));
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(prefs.getInt(keys::ModelNo), 4);
    int lines = 0;
    for (const auto& line : log::recent()) lines += line.find("ModelNo is") != std::string::npos;
    EXPECT_EQ(lines, 1) << "one line tells of the repair";

    prefs.close();
    // Opened once more, so the tags come from the file and not from values still in memory.
    prefs = PreferenceStore::open(file);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3, 4})) << "as written to the file";
    EXPECT_TRUE(readStoredDesign(prefs, 0, anyResource)->diamond) << "design 0 is the first one, untouched";
    // The folder is local to the loop body but prefs outlives it, so the store must let go of the
    // file before the folder goes away.
    prefs.close();
  }
}

TEST_F(StoredDesigns, ASaveWithAHugeCountStaysWithinSix) {
  for (int tag = 1; tag <= 6; ++tag) saveVisit(tag);
  prefs.setInt(keys::ModelNo, 2'147'483'647);
  // The index comes from the repaired count, 6, and not from the huge number. The save then runs
  // like a normal seventh one: tag 1 goes and tag 9 ends at index 5.
  saveVisit(9);
  EXPECT_EQ(prefs.getInt(keys::ModelNo), 6);
  EXPECT_EQ(tags(), (std::vector<int>{2, 3, 4, 5, 6, 9}));
  for (int n = 6; n < 10; ++n) EXPECT_EQ(keysAt(n), 0) << n;
}

TEST_F(StoredDesigns, MissingResourcesFallBackToModelZero) {
  store({{1, true}});
  // Tag 1 stored parts 1 to 4, pattern 1 and diamond 1, and this lookup rejects them all.
  auto onlyZero = [](int, std::int32_t index) { return index == 0; };
  const auto design = readStoredDesign(prefs, 0, onlyZero);
  ASSERT_TRUE(design);
  EXPECT_EQ(design->parts, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(design->patternNum, 0);
  // Model 0 exists, yet the diamond does not become that one; it is left off.
  EXPECT_FALSE(design->diamond);
  // Nothing was written at index 1, so there is no design to return, not one made of defaults.
  EXPECT_FALSE(readStoredDesign(prefs, 1, onlyZero));
}

}  // namespace
}  // namespace vl
