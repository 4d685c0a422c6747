/*
 * Drives a key-value store against real files: several cases write through one store object, let
 * it go out of scope and read the file back through a second one. Sets and deletes show in memory
 * at once, commitFrame() hands the frame's changes over for writing, and flush() waits for them
 * and reports whether they were saved. Statistics and file sizes are therefore read only after
 * flush() or close(). The recent log lines and the forced-failure count live outside any store, so
 * the fixture resets them around each test.
 */
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/preference_store_internal.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace vl {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log::clearRecent(); }
  // The failure count belongs to no single store, so a remainder of the 1000 set in one test would
  // make commits fail in the tests after it.
  void TearDown() override { store::testing::failNextCommits(0); }

  test::ScratchFolder scratch;
  // Built from `scratch`, so it must stay declared after it. The "nested" folder does not exist
  // yet, which leaves open() to create it.
  fs::path file = scratch / "nested" / "prefs.db";
};

TEST_F(PreferenceStoreTest, ValuesReadBackBeforeAndAfterAReopen) {
  // A text that would break a statement built by pasting shows the values
  // travel as bound parameters; the NUL shows texts keep their length.
  const std::string awkward = std::string("it's \"x\"; DROP TABLE preferences; --\0tail", 42);
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    ASSERT_TRUE(prefs.isPersistent());
    EXPECT_EQ(prefs.getInt("Sound"), 0);
    EXPECT_EQ(prefs.getInt("Sound", 1), 1);
    EXPECT_EQ(prefs.getString("SavedShoes0"), "");
    EXPECT_FALSE(prefs.hasKey("Sound"));

    prefs.setInt("Sound", 1);
    prefs.setInt("Min", INT32_MIN);
    prefs.setInt("Max", INT32_MAX);
    prefs.setString("Color", "RGBA(0.694, 0.694, 0.694, 1.000)");
    prefs.setString("Empty", "");
    prefs.setString("Awkward", awkward);
    prefs.setInt("Kind", 5);
    prefs.setString("Kind", "five");  // the other kind replaces the value
    prefs.setInt("Gone", 3);
    // Nothing has been committed yet: reads come from memory.
    EXPECT_EQ(prefs.getInt("Sound"), 1);
    // Reading a key as the wrong kind acts like a missing key: the caller's default comes back,
    // and the stored value is neither converted nor removed.
    EXPECT_EQ(prefs.getInt("Kind", -1), -1);
    EXPECT_EQ(prefs.getString("Kind"), "five");
    EXPECT_EQ(prefs.getString("Sound"), "");
    EXPECT_TRUE(prefs.hasKey("Empty"));
    prefs.commitFrame();

    // "Gone" went out with the previous frame, so this delete has to reach the file as well;
    // dropping it from memory alone would bring the key back on reopening.
    prefs.deleteKey("Gone");
    EXPECT_FALSE(prefs.hasKey("Gone"));
    EXPECT_EQ(prefs.getInt("Gone", 9), 9);
    // Left for close() to commit: the last frame needs no commitFrame().
    prefs.setInt("Late", 44);

    // A moved store keeps its writer.
    PreferenceStore moved = std::move(prefs);
    // "Late" was set before the move and "Moved" after it, and neither has a commitFrame(). Both
    // reach the file only if the pending changes travel with the move and are committed when
    // `moved` is destroyed.
    moved.setInt("Moved", 1);
  }
  PreferenceStore prefs = PreferenceStore::open(file);
  EXPECT_EQ(prefs.getInt("Sound"), 1);
  EXPECT_EQ(prefs.getInt("Min"), INT32_MIN);
  EXPECT_EQ(prefs.getInt("Max"), INT32_MAX);
  EXPECT_EQ(prefs.getString("Color"), "RGBA(0.694, 0.694, 0.694, 1.000)");
  EXPECT_TRUE(prefs.hasKey("Empty"));
  // The comparison covers all 42 characters, including the NUL in the middle and the literal's own
  // terminator, which the count takes in.
  EXPECT_EQ(prefs.getString("Awkward"), awkward);
  EXPECT_EQ(prefs.getString("Kind"), "five");
  EXPECT_EQ(prefs.getInt("Kind", -1), -1);
  EXPECT_FALSE(prefs.hasKey("Gone"));
  EXPECT_EQ(prefs.getInt("Late"), 44);
  EXPECT_EQ(prefs.getInt("Moved"), 1);
}

TEST_F(PreferenceStoreTest, LastWriteOfAFrameWins) {
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    prefs.setInt("Stays", 1);
    prefs.setInt("Deleted", 1);
    prefs.commitFrame();

    prefs.setInt("Stays", 2);
    prefs.setInt("Stays", 3);
    prefs.deleteKey("Deleted");
    prefs.setString("Deleted", "back");
    prefs.setInt("Brief", 1);
    prefs.deleteKey("Brief");
    prefs.commitFrame();
    ASSERT_TRUE(prefs.flush());
    // Seven calls in the second frame still make one commit, so the two frames give 2.
    EXPECT_EQ(prefs.stats().commits, 2u);
  }
  PreferenceStore prefs = PreferenceStore::open(file);
  EXPECT_EQ(prefs.getInt("Stays"), 3);
  EXPECT_EQ(prefs.getString("Deleted"), "back");
  EXPECT_FALSE(prefs.hasKey("Brief"));
}

TEST_F(PreferenceStoreTest, AFrameWithoutChangesWritesNothing) {
  PreferenceStore prefs = PreferenceStore::open(file);
  prefs.setInt("Sound", 1);
  prefs.setString("Name", "a");
  prefs.commitFrame();
  ASSERT_TRUE(prefs.flush());
  const PreferenceStoreStats before = prefs.stats();
  // Measured while the store is still open, since closing folds the log into the main file.
  const auto walSize = fs::file_size(file.string() + "-wal");

  prefs.commitFrame();             // nothing happened
  prefs.setInt("Sound", 1);        // the values the keys already hold
  prefs.setString("Name", "a");
  prefs.deleteKey("NeverThere");
  prefs.commitFrame();
  // Waits even though nothing should have been handed over, so a stray write would already show in
  // the figures below.
  ASSERT_TRUE(prefs.flush());

  const PreferenceStoreStats after = prefs.stats();
  EXPECT_EQ(after.framesHanded, before.framesHanded);
  EXPECT_EQ(after.commits, before.commits);
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), walSize);
}

TEST_F(PreferenceStoreTest, ADamagedFileIsMovedAsideAndAFreshOneWorks) {
  struct Case {
    const char* name;
    void (*damage)(const fs::path& file);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << std::string(8192, '\x5a');
         std::ofstream(f.string() + "-wal", std::ios::binary) << "not a log";
       }},
      {"a damaged page",
       [](const fs::path& f) {
         {
           PreferenceStore prefs = PreferenceStore::open(f);
           // 400 values of 100 characters make at least 40,000 bytes, so the overwrite at offsets
           // 4112 to 6111 lands inside the file and not past its end.
           for (int i = 0; i < 400; ++i) prefs.setString("Key" + std::to_string(i), std::string(100, 'v'));
         }  // closing folds the WAL into the file
         // Opening for both reading and writing keeps the existing content; output mode alone
         // would truncate the file.
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         out.seekp(4096 + 16);
         out << std::string(2000, '\xff');
       }},
      {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the set-aside files of the previous case too, which is why the count at the end is 1
    // for each case.
    fs::remove_all(file.parent_path());
    fs::create_directories(file.parent_path());
    c.damage(file);
    log::clearRecent();
    {
      PreferenceStore prefs = PreferenceStore::open(file);
      EXPECT_TRUE(prefs.isPersistent());
      EXPECT_TRUE(log::contains("moved to"));
      EXPECT_FALSE(prefs.hasKey("Key0"));
      prefs.setInt("Fresh", 7);
    }
    PreferenceStore prefs = PreferenceStore::open(file);
    EXPECT_EQ(prefs.getInt("Fresh"), 7);

    int kept = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      // rfind() with position 0 tests for a prefix. The log and shared-memory companions carry the
      // same prefix and are left out, so one set-aside database counts once.
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        ++kept;
      }
    }
    EXPECT_EQ(kept, 1);
  }
}

TEST_F(PreferenceStoreTest, TheMovedAsideFileKeepsItsBytesAndItsLog) {
  const std::string garbage(5000, '\x33');
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << garbage;
  std::ofstream(file.string() + "-wal", std::ios::binary) << "wal bytes";
  { PreferenceStore prefs = PreferenceStore::open(file); }

  fs::path moved;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      moved = entry.path();
    }
  }
  ASSERT_FALSE(moved.empty());
  std::ifstream in(moved, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == garbage);
  // The log must be renamed to match its database, with "-wal" after the new name, or the two
  // would no longer belong together.
  std::ifstream wal(moved.string() + "-wal", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wal), {}), "wal bytes");
}

TEST_F(PreferenceStoreTest, AFailedCommitKeepsValuesAndIsRetriedWithTheNext) {
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    prefs.setInt("Kept", 1);
    prefs.setInt("Overwritten", 1);
    prefs.setInt("DeletedLater", 1);
    // Set before commitFrame(), because the write may be attempted as soon as the frame is handed
    // over.
    store::testing::failNextCommits(1);
    prefs.commitFrame();
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.getInt("Kept"), 1);
    EXPECT_EQ(prefs.stats().failedCommits, 1u);
    EXPECT_EQ(prefs.stats().keysAwaitingRetry, 3u);
    EXPECT_TRUE(log::contains("[PreferenceStore] commit of 3 keys failed"));
    EXPECT_EQ(prefs.takeNotice(), std::string(kNoticeSaveFailed));
    EXPECT_EQ(prefs.takeNotice(), std::nullopt) << "a notice is handed out once";

    // The failed frame goes in front: the newer frame's writes still win.
    prefs.setInt("Overwritten", 2);
    prefs.deleteKey("DeletedLater");
    prefs.setInt("Next", 1);
    prefs.commitFrame();
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.stats().keysAwaitingRetry, 0u);
    // The three waiting keys and the three new changes share "Overwritten" and "DeletedLater", so
    // the merged batch holds 3 + 3 - 2 = 4 keys, with the delete counted as one.
    EXPECT_EQ(prefs.stats().lastCommitKeys, 4u);
    EXPECT_EQ(prefs.takeNotice(), std::string(kNoticeSavedAgain));
  }
  PreferenceStore prefs = PreferenceStore::open(file);
  EXPECT_EQ(prefs.getInt("Kept"), 1);
  EXPECT_EQ(prefs.getInt("Overwritten"), 2);
  EXPECT_FALSE(prefs.hasKey("DeletedLater"));
  EXPECT_EQ(prefs.getInt("Next"), 1);
}

TEST_F(PreferenceStoreTest, ClosingRetriesAWaitingBatchOnce) {
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    prefs.setInt("Waiting", 5);
    store::testing::failNextCommits(1);
    prefs.commitFrame();
    EXPECT_FALSE(prefs.flush());
  }
  // The temporary store is destroyed at the end of this statement, so the file is closed again
  // before the next open.
  EXPECT_EQ(PreferenceStore::open(file).getInt("Waiting"), 5);

  // When every commit fails the loss shows after close, and the player was told.
  PreferenceStore prefs = PreferenceStore::open(file);
  prefs.setInt("Lost", 1);
  store::testing::failNextCommits(1000);
  prefs.commitFrame();
  EXPECT_FALSE(prefs.flush());
  prefs.setInt("AlsoLost", 1);
  prefs.close();
  // "Lost" waits from the failed frame, and close() adds "AlsoLost", which never had a
  // commitFrame(). The statistics and the notice stay readable after closing.
  EXPECT_EQ(prefs.stats().keysAwaitingRetry, 2u);
  EXPECT_EQ(prefs.takeNotice(), std::string(kNoticeSaveFailed));
  EXPECT_EQ(prefs.takeNotice(), std::nullopt) << "one notice for a run of failures";
}

TEST_F(PreferenceStoreTest, AnUnusablePlaceKeepsValuesInMemory) {
  // A file where the folder should be: nothing can be created there.
  std::ofstream(scratch / "blocker") << "x";
  PreferenceStore prefs = PreferenceStore::open(scratch / "blocker" / "prefs.db");
  EXPECT_FALSE(prefs.isPersistent());
  EXPECT_TRUE(log::contains("[PreferenceStore]"));
  prefs.setInt("Sound", 1);
  prefs.commitFrame();
  // With no file behind the store there is no write to fail, so flush() reports success and the
  // value stays readable from memory.
  EXPECT_TRUE(prefs.flush());
  prefs.checkpoint();
  EXPECT_EQ(prefs.getInt("Sound"), 1);
}

TEST_F(PreferenceStoreTest, CheckpointEmptiesTheLog) {
  PreferenceStore prefs = PreferenceStore::open(file);
  for (int i = 0; i < 50; ++i) prefs.setInt("K" + std::to_string(i), i);
  prefs.commitFrame();
  prefs.checkpoint();
  // The checkpoint has to finish before the size is read. A size of 0 means the log was truncated,
  // not merely marked for reuse.
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(prefs.stats().checkpoints, 1u);
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
}

}  // namespace
}  // namespace vl
