/*
 * Exercises DataFolder, which keeps files below one root folder, against a real file system. The
 * fixture gives a test its own scratch folder with a DataFolder on a "data" subfolder, so what
 * lands beside that subfolder shows up as an escape. Tests go through the relative-path calls and
 * then check the result from outside, with stat, directory walks or the recent log. The name
 * ordering and wildcard helpers are tested as plain functions, and the default root is tested by
 * changing environment variables and putting them back.
 */
#include "platform/store/data_folder.h"
#include "platform/os/log.h"
#include "platform/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace vl {
namespace {

namespace fs = std::filesystem;

std::string text(const std::optional<std::vector<std::byte>>& bytes) {
  if (!bytes) return "<none>";
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

class DataFolderTest : public ::testing::Test {
 protected:
  // The recent log outlives a single test, so it is emptied here; otherwise log::contains could
  // match a line from an earlier one.
  void SetUp() override { log::clearRecent(); }

  test::ScratchFolder scratch;
  // Must stay below scratch: members are initialised in declaration order, and this path is built
  // from the scratch folder's.
  DataFolder data{scratch / "data"};
};

TEST_F(DataFolderTest, WriteReplacesTheFileAsAWhole) {
  ASSERT_TRUE(data.isValid());
  EXPECT_EQ(data.persistentDataPath(), (scratch / "data").string());
  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "old picture"));  // the folder is created
  const std::string path = data.pathOf("SavedShoes/0.png");
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  // Holding the old file open also keeps its inode in use, so the new file cannot be given the
  // same number and the st_ino comparison below means something.
  std::ifstream reader(path, std::ios::binary);  // open across the replace

  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "new"));
  EXPECT_EQ(text(data.readFile("SavedShoes/0.png")), "new");
  // A new file took the name: the old one was never rewritten in place, so
  // no moment existed where the name held half of either.
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  // An in-place rewrite would show "new" through this stream; a rename leaves it on the old
  // contents.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old picture");
  // No temporary file is left behind.
  int entries = 0;
  // The iterator skips only "." and "..", so a hidden temporary file would be counted and make
  // this 2.
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(scratch / "data" / "SavedShoes")) ++entries;
  EXPECT_EQ(entries, 1);

  ASSERT_TRUE(data.writeFile("SavedShoes/empty.png", std::span<const std::byte>{}));
  EXPECT_EQ(text(data.readFile("SavedShoes/empty.png")), "");
}

// A file is removed only while it is the version that was read: one put in
// its place since (same name, same size, the same instant) stays.
TEST_F(DataFolderTest, RemovesAFileOnlyWhileItIsTheVersionRead) {
  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "first"));
  // Filled by the same call that reads the bytes, so the stamp describes exactly the version whose
  // text was seen.
  FileStamp read;
  EXPECT_EQ(text(data.readFile("SavedShoes/0.png", &read)), "first");
  EXPECT_EQ(data.stampOf("SavedShoes/0.png"), read);
  EXPECT_EQ(read.size, 5u);
  // "first" and "other" are both 5 bytes, so the size cannot tell the versions apart and the stamp
  // has to differ in something else.
  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "other"));  // same size
  EXPECT_NE(data.stampOf("SavedShoes/0.png"), read);
  EXPECT_EQ(data.removeFileIfSame("SavedShoes/0.png", read), RemoveIfSame::changed);
  EXPECT_EQ(text(data.readFile("SavedShoes/0.png")), "other");

  const FileStamp now = *data.stampOf("SavedShoes/0.png");
  EXPECT_EQ(data.removeFileIfSame("SavedShoes/0.png", now), RemoveIfSame::removed);
  EXPECT_FALSE(data.exists("SavedShoes/0.png"));
  // The stamp was right a moment ago, but the name is gone: that reports missing, not changed.
  EXPECT_EQ(data.removeFileIfSame("SavedShoes/0.png", now), RemoveIfSame::missing);
}

// A writer killed before its rename leaves a hidden temporary file; the next
// write of the same file clears it, and leaves other files' alone.
TEST_F(DataFolderTest, AWriteClearsWhatAKilledWriterLeft) {
  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "old"));
  const fs::path shoes = scratch / "data" / "SavedShoes";
  // The unnamed stream is closed at the end of the statement, so the leftover is complete on disk
  // before the next write. The name carries its target, "0.png", which is how the cleanup can
  // spare the one for "1.png".
  std::ofstream(shoes / ".0.png.tmp-999999-4") << "half a pic";
  std::ofstream(shoes / ".1.png.tmp-999999-5") << "half another";
  ASSERT_TRUE(data.writeFile("SavedShoes/0.png", "new"));
  EXPECT_FALSE(fs::exists(shoes / ".0.png.tmp-999999-4"));
  EXPECT_TRUE(fs::exists(shoes / ".1.png.tmp-999999-5"));
  EXPECT_EQ(text(data.readFile("SavedShoes/0.png")), "new");
}

TEST_F(DataFolderTest, FileErrorsFailWithALogLine) {
  EXPECT_EQ(data.readFile("missing.png"), std::nullopt);
  EXPECT_TRUE(log::contains("[DataFolder] read 'missing.png' failed"));
  EXPECT_FALSE(data.removeFile("missing.png"));
  ASSERT_TRUE(data.createFolder("SavedShoes"));
  // The name is already a folder, so a write cannot replace it; reading it as a file fails too.
  EXPECT_FALSE(data.writeFile("SavedShoes", "a folder is not a file"));
  EXPECT_EQ(data.readFile("SavedShoes"), std::nullopt);
  // An empty relative path names the root folder itself.
  EXPECT_FALSE(data.writeFile("", "the root is not a file"));

  ASSERT_TRUE(data.writeFile("SavedShoes/1.png", "x"));
  EXPECT_TRUE(data.exists("SavedShoes/1.png"));
  EXPECT_TRUE(data.removeFile("SavedShoes/1.png"));
  EXPECT_FALSE(data.exists("SavedShoes/1.png"));

  // A plain file stands where a parent folder is needed, so the root below it cannot be created,
  // whatever permissions the test runs with.
  std::ofstream(scratch / "blocker") << "x";
  DataFolder blocked(scratch / "blocker" / "data");
  EXPECT_FALSE(blocked.isValid());
  EXPECT_FALSE(blocked.writeFile("a.png", "x"));
  EXPECT_TRUE(blocked.listFiles("").empty());
}

TEST_F(DataFolderTest, ListsMatchingFilesInNaturalOrder) {
  // Eight files, of which "*.png" should list four: the others have another ending, differ in case
  // or start with a dot.
  for (const char* name : {"10.png", "9.png", "1.png", "02.png", "a.txt", ".hidden.png", "shoe.PNG", "x.png.bak"}) {
    ASSERT_TRUE(data.writeFile(std::string("SavedShoes/") + name, "x"));
  }
  ASSERT_TRUE(data.createFolder("SavedShoes/folder.png"));
  // Plain byte order would give 02, 1, 10, 9.
  const std::vector<std::string> expected = {"1.png", "02.png", "9.png", "10.png"};
  EXPECT_EQ(data.listFiles("SavedShoes", "*.png"), expected);
  // A trailing slash on the folder makes no difference, and "?" takes exactly one character, which
  // drops 02 and 10.
  EXPECT_EQ(data.listFiles("SavedShoes/", "?.png"), (std::vector<std::string>{"1.png", "9.png"}));
  // Without a pattern the eight files less the hidden one remain; the folder named folder.png is
  // not counted.
  EXPECT_EQ(data.listFiles("SavedShoes").size(), 7u);
  EXPECT_TRUE(data.listFiles("NotYetMade", "*.png").empty());
  // A folder that does not exist yet is an ordinary empty result, so it must not log as an error.
  EXPECT_FALSE(log::contains("NotYetMade"));
}

// Digit runs compare by value and the rest by character. Equal values put the longer run first, so
// "01" precedes "1". The twenty-digit pair does not fit in 64 bits, so a comparison that converts
// to an integer would fail it.
TEST(NaturalOrder, DigitRunsCompareAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
  };
  // Each pair is in order: a before b.
  const Case ordered[] = {{"9.png", "10.png"},  {"1.png", "02.png"},   {"shoe2", "shoe10"},
                          {"a9b", "a10a"},      {"a", "b"},            {"a", "a0"},
                          {"01", "1"},          {"x1y2", "x1y10"},     {"99999999999999999999", "100000000000000000000"},
                          {"Z", "a"},           {"1.png", "1a.png"}};
  for (const Case& c : ordered) {
    EXPECT_TRUE(naturalLess(c.a, c.b)) << c.a << " < " << c.b;
    // Checking the reverse as well catches a comparison that answers true both ways, which would
    // break sorting.
    EXPECT_FALSE(naturalLess(c.b, c.a)) << c.b << " > " << c.a;
  }
  EXPECT_FALSE(naturalLess("7.png", "7.png"));
}

TEST(NamePattern, StarAndQuestionMark) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // A star may match nothing, so ".png" fits "*.png", and letter case counts. "abcabc" fits
  // "*bc*bc" with each star taking an "a"; "abcab" has only one "bc" and fails.
  const Case cases[] = {{"3.png", "*.png", true},   {"3.png.tmp", "*.png", false}, {".png", "*.png", true},
                        {"3.PNG", "*.png", false},  {"a.png", "?.png", true},      {"ab.png", "?.png", false},
                        {"screenshot.png", "screen*", true}, {"abcabc", "*bc*bc", true}, {"abcab", "*bc*bc", false},
                        {"anything", "*", true},    {"", "*", true},               {"x", "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
  }
}

TEST_F(DataFolderTest, PathsThatLeaveTheFolderAreRefused) {
  // Covers climbing out at the start, after a real or made-up folder, and an absolute path, which
  // std::filesystem's "/" operator would let replace the root altogether.
  const char* escapes[] = {"../outside.png", "..", "a/../../outside.png", "./../outside.png",
                           "SavedShoes/../../outside.png", "/tmp/outside.png"};
  for (const char* rel : escapes) {
    SCOPED_TRACE(rel);
    // Cleared for each path, so the log check at the end of the pass cannot be met by the path
    // before.
    log::clearRecent();
    EXPECT_FALSE(data.writeFile(rel, "x"));
    EXPECT_EQ(data.readFile(rel), std::nullopt);
    EXPECT_FALSE(data.exists(rel));
    EXPECT_FALSE(data.removeFile(rel));
    // A refused path reports failed rather than missing, so a caller does not take it for a file
    // already gone.
    EXPECT_EQ(data.removeFileIfSame(rel, FileStamp{}), RemoveIfSame::failed);
    EXPECT_EQ(data.stampOf(rel), std::nullopt);
    EXPECT_FALSE(data.createFolder(rel));
    EXPECT_TRUE(data.listFiles(rel).empty());
    EXPECT_EQ(data.pathOf(rel), "");
    EXPECT_TRUE(log::contains("[DataFolder]"));
  }
  EXPECT_FALSE(fs::exists(scratch / "outside.png"));
  EXPECT_FALSE(fs::exists("/tmp/outside.png"));

  // A ".." that stays inside is an ordinary path.
  ASSERT_TRUE(data.writeFile("SavedShoes/../inside.png", "x"));
  // "SavedShoes/.." resolves to the root, so the file lands directly in it.
  EXPECT_TRUE(fs::exists(scratch / "data" / "inside.png"));
}

// XDG_DATA_HOME counts only when it is an absolute path; unset, empty and relative values all fall
// back to .local/share under HOME.
TEST(DataFolderRoot, FollowsTheXdgRules) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  const Case cases[] = {{"/x/data", "/home/p", "/x/data/vorlanto"},
                        {nullptr, "/home/p", "/home/p/.local/share/vorlanto"},
                        {"", "/home/p", "/home/p/.local/share/vorlanto"},
                        {"relative/data", "/home/p", "/home/p/.local/share/vorlanto"}};
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied before the loop because setenv and unsetenv may invalidate the pointers getenv
  // returned.
  const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
  const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
  for (const Case& c : cases) {
    if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1); else ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    EXPECT_EQ(DataFolder::defaultRoot().string(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would see the last case's values
  // without this. The loop uses EXPECT, which does not return early on a mismatch, so control
  // still gets here.
  if (savedXdg) ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
  if (savedHome) ::setenv("HOME", savedHome->c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
}  // namespace vl
