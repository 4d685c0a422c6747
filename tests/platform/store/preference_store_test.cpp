/*
 * Exercises a preference store that answers reads from memory and saves changes to an SQLite file
 * in batches, one per frame. A test usually sets values, hands them over with commitFrame(), and
 * calls flush() to wait for the outcome before it looks at the counters or the disk. Closing the
 * store saves what is left, so many tests write in an inner scope and reopen the file after it
 * ends. Failed commits and read-only opening are forced through process-wide switches, while
 * damage is done to the files directly when no store has them open. Trouble reaches the player as
 * a notice that is taken once.
 */
#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/store/preference_store_internal.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <optional>

namespace vl {
namespace {

namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { log::clearRecent(); }
  // The switches live outside the fixture, so they are reset here even when a failed ASSERT leaves
  // a test early; a later test would otherwise inherit them.
  void TearDown() override {
    store::testing::failNextCommits(0);
    store::testing::openReadOnly(false);
  }

  test::ScratchFolder scratch;
  // The "nested" folder does not exist yet, so opening the store has to create it.
  fs::path file = scratch / "nested" / "prefs.db";
};

// The awkward text is built with an explicit length because the constructor without one would stop
// at the inner NUL, after 36 characters.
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
    // A key holds one value of one kind. Asking for the other kind acts like a missing key and
    // returns the fallback, here -1 for a text and, two lines down, "" for an integer.
    EXPECT_EQ(prefs.getInt("Kind", -1), -1);
    EXPECT_EQ(prefs.getString("Kind"), "five");
    EXPECT_EQ(prefs.getString("Sound"), "");
    EXPECT_TRUE(prefs.hasKey("Empty"));
    prefs.commitFrame();

    prefs.deleteKey("Gone");
    EXPECT_FALSE(prefs.hasKey("Gone"));
    EXPECT_EQ(prefs.getInt("Gone", 9), 9);
    // Left for close() to commit: the last frame needs no commitFrame().
    prefs.setInt("Late", 44);

    // A moved store keeps its writer.
    PreferenceStore moved = std::move(prefs);
    // "Late" was set before the move and is still uncommitted, so it has to travel along. At the
    // end of the scope the moved-to store is destroyed first and does the closing commit for both
    // keys.
    moved.setInt("Moved", 1);
  }
  PreferenceStore prefs = PreferenceStore::open(file);
  EXPECT_EQ(prefs.getInt("Sound"), 1);
  EXPECT_EQ(prefs.getInt("Min"), INT32_MIN);
  EXPECT_EQ(prefs.getInt("Max"), INT32_MAX);
  EXPECT_EQ(prefs.getString("Color"), "RGBA(0.694, 0.694, 0.694, 1.000)");
  EXPECT_TRUE(prefs.hasKey("Empty"));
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
    // Order inside a frame matters: delete then set leaves the new value, while set then delete,
    // as with "Brief", leaves no key.
    prefs.deleteKey("Deleted");
    prefs.setString("Deleted", "back");
    prefs.setInt("Brief", 1);
    prefs.deleteKey("Brief");
    prefs.commitFrame();
    ASSERT_TRUE(prefs.flush());
    // Two frames with changes make two commits, although flush() is called only once; the repeated
    // writes to "Stays" add none.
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
  // In write-ahead logging a commit appends to the -wal file, so an unchanged size supports what
  // the counters say.
  const auto walSize = fs::file_size(file.string() + "-wal");

  prefs.commitFrame();             // nothing happened
  prefs.setInt("Sound", 1);        // the values the keys already hold
  prefs.setString("Name", "a");
  prefs.deleteKey("NeverThere");
  prefs.commitFrame();
  ASSERT_TRUE(prefs.flush());

  const PreferenceStoreStats after = prefs.stats();
  // The frame is dropped before it reaches the writer: setting a value the key already holds, or
  // deleting an absent key, does not count as a change.
  EXPECT_EQ(after.framesHanded, before.framesHanded);
  EXPECT_EQ(after.commits, before.commits);
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), walSize);
}

// Damage of every kind: the damaged file is kept aside, and the fresh file
// starts with the last good copy and whatever the damaged file still gives.
TEST_F(PreferenceStoreTest, ADamagedFileIsRestoredFromItsLastGoodCopy) {
  // A case with withCopy false has its .bak file removed before the damage, so only the damaged
  // file itself can supply values.
  struct Case {
    const char* name;
    void (*damage)(const fs::path& file);
    bool withCopy;
    std::optional<StoreNotice> notice;
    bool newerSurvives;  // the value written after the copy is read back from the damage
  };
  const auto cutInHalf = [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); };
  // With SQLite's usual 4096-byte pages this overwrites bytes 16 to 2015 of the second page and
  // leaves the first, with the file header and schema, readable. Opening for both in and out
  // matters: out alone would truncate the file.
  const auto badPage = [](const fs::path& f) {
    std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(4096 + 16);
    out << std::string(2000, '\xff');
  };
  // The log is replaced with junk as well, so it cannot supply any pages either.
  const auto garbage = [](const fs::path& f) {
    std::ofstream(f, std::ios::binary) << std::string(8192, '\x5a');
    std::ofstream(f.string() + "-wal", std::ios::binary) << "not a log";
  };
  // A sound SQLite file whose table has the right name but other columns. No integrity check would
  // object to it; only looking at the table's shape reveals it.
  const auto foreign = [](const fs::path& f) {
    fs::remove(f);
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE preferences (name, kind, amount)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  // The folder is given content so that a plain remove fails on it; it has to be moved aside by
  // renaming.
  const auto folder = [](const fs::path& f) {
    fs::remove(f);
    fs::create_directories(f / "inside");
  };
  const Case cases[] = {
      {"cut in half", cutInHalf, true, StoreNotice::restoredFromCopy, false},
      {"a damaged page", badPage, true, StoreNotice::restoredFromCopy, true},
      {"garbage bytes", garbage, true, StoreNotice::restoredFromCopy, false},
      {"a foreign table", foreign, true, StoreNotice::restoredFromCopy, false},
      {"a folder in its place", folder, true, StoreNotice::restoredFromCopy, false},
      {"a damaged page, no copy", badPage, false, StoreNotice::restoredPartly, true},
      {"garbage bytes, no copy", garbage, false, StoreNotice::restoreFailed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing, or files moved aside by earlier cases would be counted at the
    // end.
    fs::remove_all(file.parent_path());
    {
      PreferenceStore prefs = PreferenceStore::open(file);
      // 400 values of 100 bytes are about 40 KB, some ten pages, so one bad page leaves others to
      // salvage.
      for (int i = 0; i < 400; ++i) prefs.setString("Key" + std::to_string(i), std::string(100, 'v'));
    }  // closing checkpoints and writes the copy
    ASSERT_TRUE(fs::exists(file.string() + ".bak"));
    EXPECT_FALSE(fs::exists(file.string() + ".bak.tmp"));
    if (!c.withCopy) fs::remove(file.string() + ".bak");
    {
      // A change after the copy, at the far end of the key order.
      sqlite3* db = nullptr;
      // Writing through SQLite directly bypasses the store, so the .bak copy does not learn of
      // this row. Closing the only connection brings the row into the main file before the damage
      // is done.
      sqlite3_open(file.c_str(), &db);
      sqlite3_exec(db, "INSERT INTO preferences VALUES ('Zz', 9)", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    }
    c.damage(file);
    // Cleared after the damage, so the "moved to" line below must come from the open that follows.
    log::clearRecent();
    {
      PreferenceStore prefs = PreferenceStore::open(file);
      EXPECT_TRUE(prefs.isPersistent());
      EXPECT_TRUE(log::contains("moved to"));
      EXPECT_EQ(prefs.takeNotice(), c.notice);
      EXPECT_EQ(prefs.takeNotice(), std::nullopt);
      // Without a copy, the keys that survive depend on which pages were hit, so they are not
      // checked one by one.
      if (c.withCopy) {
        for (int i = 0; i < 400; ++i) ASSERT_EQ(prefs.getString("Key" + std::to_string(i)), std::string(100, 'v')) << i;
      }
      // A missing integer key reads as 0, so 0 here means the later row was lost.
      EXPECT_EQ(prefs.getInt("Zz"), c.newerSurvives ? 9 : 0);
      prefs.setInt("Fresh", 7);
    }
    // The replacement has to be an ordinary healthy file: opening it again restores nothing and
    // raises no notice.
    PreferenceStore prefs = PreferenceStore::open(file);
    EXPECT_EQ(prefs.getInt("Fresh"), 7);
    EXPECT_EQ(prefs.hasKey("Key399"), c.withCopy) << "the restored values are in the new file";
    EXPECT_EQ(prefs.takeNotice(), std::nullopt);

    int kept = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 is a starts-with test. The -wal and -shm companions share the prefix
      // and are skipped, so one damaged database counts once.
      if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos) {
        ++kept;
      }
    }
    EXPECT_EQ(kept, 1);
  }
}

// Opened as SQLite opens a file the process may not write: every stored
// value shows, nothing is written, and the player hears why.
TEST_F(PreferenceStoreTest, AReadOnlyFileShowsWhatIsStored) {
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    prefs.setInt("Design", 3);
    prefs.setString("Name", "red");
  }
  const auto before = fs::last_write_time(file);
  // Set before the open, since the store decides there whether it can write.
  store::testing::openReadOnly(true);
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    EXPECT_FALSE(prefs.isPersistent());
    EXPECT_EQ(prefs.getInt("Design"), 3);
    EXPECT_EQ(prefs.getString("Name"), "red");
    EXPECT_EQ(prefs.takeNotice(), StoreNotice::readOnly);
    prefs.setInt("Design", 4);
    EXPECT_EQ(prefs.getInt("Design"), 4) << "changes live in memory";
  }
  store::testing::openReadOnly(false);
  EXPECT_EQ(fs::last_write_time(file), before);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    // Adds 1 for each name that is neither a moved-aside file nor an SQLite side file, which
    // leaves prefs.db and prefs.db.bak.
    files += name.find("corrupt") == std::string::npos && name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos;
  }
  EXPECT_EQ(files, 2) << "the file and its copy; nothing moved aside";
  // Opened for writing again, the file still holds 3; the 4 existed only in the read-only store's
  // memory.
  EXPECT_EQ(PreferenceStore::open(file).getInt("Design"), 3);
}

TEST_F(PreferenceStoreTest, TheMovedAsideFileKeepsItsBytesAndItsLog) {
  const std::string garbage(5000, '\x33');
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << garbage;
  std::ofstream(file.string() + "-wal", std::ios::binary) << "wal bytes";
  { PreferenceStore prefs = PreferenceStore::open(file); }

  fs::path moved;
  // Only the prefix of the new name is known, so the folder is searched for it.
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
  // SQLite finds a log by the database's name plus "-wal", so the log must be renamed along with
  // its file for the pair to stay usable.
  std::ifstream wal(moved.string() + "-wal", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(wal), {}), "wal bytes");
}

TEST_F(PreferenceStoreTest, AFailedCommitKeepsValuesAndIsRetriedWithTheNext) {
  {
    PreferenceStore prefs = PreferenceStore::open(file);
    prefs.setInt("Kept", 1);
    prefs.setInt("Overwritten", 1);
    prefs.setInt("DeletedLater", 1);
    // Armed before commitFrame(), because the writer may start on the frame as soon as it is
    // handed over.
    store::testing::failNextCommits(1);
    prefs.commitFrame();
    EXPECT_FALSE(prefs.flush());
    EXPECT_EQ(prefs.getInt("Kept"), 1);
    EXPECT_EQ(prefs.stats().failedCommits, 1u);
    // The failed batch is kept, not dropped: all three keys wait for the next commit.
    EXPECT_EQ(prefs.stats().keysAwaitingRetry, 3u);
    EXPECT_TRUE(log::contains("[PreferenceStore] commit of 3 keys failed"));
    EXPECT_EQ(prefs.takeNotice(), StoreNotice::saveFailed);
    EXPECT_EQ(prefs.takeNotice(), std::nullopt) << "a notice is handed out once";

    // The failed frame goes in front: the newer frame's writes still win.
    prefs.setInt("Overwritten", 2);
    prefs.deleteKey("DeletedLater");
    prefs.setInt("Next", 1);
    prefs.commitFrame();
    EXPECT_TRUE(prefs.flush());
    EXPECT_EQ(prefs.stats().keysAwaitingRetry, 0u);
    // The waiting batch of Kept, Overwritten and DeletedLater merges with the new one of
    // Overwritten, DeletedLater and Next. That makes 4 distinct keys, and the deletion counts as
    // one because it too must reach the file.
    EXPECT_EQ(prefs.stats().lastCommitKeys, 4u);
    EXPECT_EQ(prefs.takeNotice(), StoreNotice::savedAgain);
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
    // No further frame follows, so only the close at the end of this scope can save the value.
    EXPECT_FALSE(prefs.flush());
  }
  EXPECT_EQ(PreferenceStore::open(file).getInt("Waiting"), 5);

  // When every commit fails the loss shows after close, and the player was told.
  PreferenceStore prefs = PreferenceStore::open(file);
  prefs.setInt("Lost", 1);
  // Far more failures than this test can use up, so the retry made by close() fails too.
  store::testing::failNextCommits(1000);
  prefs.commitFrame();
  EXPECT_FALSE(prefs.flush());
  prefs.setInt("AlsoLost", 1);
  prefs.close();
  // "AlsoLost" never had a commitFrame(); close() picked it up and it joined "Lost" in the batch
  // that could not be saved. Counters and notices can still be read after the close.
  EXPECT_EQ(prefs.stats().keysAwaitingRetry, 2u);
  EXPECT_EQ(prefs.takeNotice(), StoreNotice::saveFailed);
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
  // Without a file behind the store there is nothing to wait for, so flush() reports success and
  // checkpoint() is harmless to call.
  EXPECT_TRUE(prefs.flush());
  prefs.checkpoint();
  EXPECT_EQ(prefs.getInt("Sound"), 1);
}

TEST_F(PreferenceStoreTest, CheckpointEmptiesTheLog) {
  PreferenceStore prefs = PreferenceStore::open(file);
  for (int i = 0; i < 50; ++i) prefs.setInt("K" + std::to_string(i), i);
  prefs.commitFrame();
  prefs.checkpoint();
  // Waits for both the commit and the checkpoint before the counter and the file are examined.
  ASSERT_TRUE(prefs.flush());
  EXPECT_EQ(prefs.stats().checkpoints, 1u);
  // The log must be cut to zero length, not just marked for reuse. This is checked while the store
  // is open, because SQLite normally deletes the log when the last connection closes.
  EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
}

}  // namespace
}  // namespace vl
