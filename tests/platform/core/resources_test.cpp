/*
 * Checks how a resource name becomes a file: by kind through the index of the resources root,
 * through a cache that loads on first use, and how that root itself is chosen. The first two tests
 * build a scratch folder, make it the root, ask for names and put the old root back, because the
 * root is one setting shared by everything in the process. The last test leaves the root alone: it
 * hands the variable, the program's folder and the build tree straight to the search.
 */
#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"

using namespace vl;

TEST(Resources, PathsResolveByKindAndFoldersListInNaturalOrder) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "items0");
  for (const char* f : {"items0/10.png", "items0/2.png", "items0/03.png", "items0/notes.txt", "items0/2.glb"})
    std::ofstream(dir / f) << "x";
  const auto old = Resources::root();
  test::useResourceFolder(dir.path());

  // Names come without their extension and sort by number: 2, 03, 10, where plain text order would
  // give 03, 10, 2. The .txt and the .glb are left out because they are not pictures.
  EXPECT_EQ(Resources::list("items0", ResourceKind::picture),
            (std::vector<std::string>{"items0/2", "items0/03", "items0/10"}));
  // The kind decides which file a name means: items0/2 has both a .png and a .glb, while items0/03
  // has only a .png and so is no model.
  EXPECT_TRUE(Resources::locate("items0/03", ResourceKind::picture));
  EXPECT_TRUE(Resources::locate("items0/2", ResourceKind::model));
  EXPECT_FALSE(Resources::locate("items0/03", ResourceKind::model));
  EXPECT_FALSE(Resources::locate("../etc/passwd", ResourceKind::picture));

  // The loader returns the name of the file it was given, so the value shows which path was
  // chosen. Four gets make one load: the second get of items0/10 is served from the cache, and the
  // missing name never reaches the loader.
  int loads = 0;
  ResourceCache<std::string> cache(ResourceKind::picture, [&](const std::filesystem::path& p) {
    ++loads;
    return p.filename().string();
  });
  EXPECT_EQ(*cache.get("items0/10"), "10.png");
  EXPECT_EQ(*cache.get("items0/10"), "10.png");
  EXPECT_EQ(*cache.get("items0/missing"), "") << "a missing resource is an empty value";
  EXPECT_EQ(*cache.get("items0/missing"), "");
  EXPECT_EQ(loads, 1);

  Resources::setRoot(old);
}

// What exists is what the index says, not what the folder holds: a phone
// cannot list its assets. Lines that would leave the folder name nothing, and
// a folder without an index is no resources folder.
TEST(Resources, LookupAndListingAnswerFromTheIndexOnly) {
  test::ScratchFolder dir;
  std::filesystem::create_directories(dir / "UI");
  std::ofstream(dir / "UI/OnDiskOnly.png") << "x";
  const auto old = Resources::root();

  Resources::setRoot(dir.path());
  EXPECT_FALSE(Resources::found());
  EXPECT_NE(Resources::problem().find("index.txt"), std::string::npos) << Resources::problem();
  EXPECT_FALSE(Resources::locate("UI/OnDiskOnly", ResourceKind::picture));

  // The lines cover a carriage return before the break, one file spelled two ways, paths that
  // climb out or start at the file system's root, a blank line and an end without a break.
  std::ofstream(dir / "index.txt") << "UI/Listed.png\r\nUI//Twice.png\nUI/Twice.png\n../Outside.png\n/etc/passwd.png\n"
                                      "UI/../UI/Sneaky.png\n\nTop.png";
  Resources::setRoot(dir.path());
  EXPECT_TRUE(Resources::found());
  EXPECT_EQ(Resources::problem(), "");
  EXPECT_EQ(Resources::list("UI", ResourceKind::picture), (std::vector<std::string>{"UI/Listed", "UI/Twice"}))
      << "a file on disk but not in the index is not a resource; one listed twice comes once";
  // Listed.png was never written to the disk, so this path can only come from the index.
  EXPECT_EQ(Resources::locate("UI/Listed", ResourceKind::picture), dir / "UI/Listed.png");
  EXPECT_TRUE(Resources::locate("Top", ResourceKind::picture)) << "the last line needs no line break";
  // This line would end up inside the folder once resolved, yet it is refused for the .. in it.
  EXPECT_FALSE(Resources::locate("UI/Sneaky", ResourceKind::picture));
  EXPECT_FALSE(Resources::locate("../Outside", ResourceKind::picture));
  EXPECT_EQ(Resources::list("..", ResourceKind::picture), std::vector<std::string>{});

  // An empty index is an empty folder, still a resources folder.
  std::ofstream(dir / "index.txt", std::ios::trunc).close();
  Resources::setRoot(dir.path());
  EXPECT_TRUE(Resources::found());
  EXPECT_EQ(Resources::list("UI", ResourceKind::picture), std::vector<std::string>{});

  // With no folder found, an index in the working folder is not the game's.
  const auto cwd = std::filesystem::current_path();
  // The emptied index.txt still lies in this folder, so an empty root joined with that name would
  // find it.
  std::filesystem::current_path(dir.path());
  Resources::setRoot({});
  EXPECT_FALSE(Resources::found());
  std::filesystem::current_path(cwd);

  Resources::setRoot(old);
}

// The folder comes from, in order: the variable, the installed share folder
// beside the program, the build tree (for programs built in it only).
TEST(Resources, RootIsFoundInOrderAndNeverGuessed) {
  namespace fs = std::filesystem;
  const fs::path top = fs::temp_directory_path() / "vorlanto-root-test";
  fs::remove_all(top);
  const fs::path named = top / "named", prefixBin = top / "prefix/bin", installed = top / "prefix/share/vorlanto";
  const fs::path tree = top / "build/resources", treeBin = top / "build/tests";
  for (const fs::path& p : {named, prefixBin, installed, tree, treeBin}) fs::create_directories(p);
  const fs::path bareBin = top / "elsewhere/bin";
  fs::create_directories(bareBin);

  struct Case {
    std::string variable;
    fs::path exe;
    std::optional<fs::path> expected;
    const char* why;
  };
  // The build tree exists and is passed in every case, so the last row shows that its existence
  // alone is not enough. The folder typo is never created.
  const Case cases[] = {
      {named.string(), prefixBin, named, "the variable comes first"},
      {(top / "typo").string(), prefixBin, std::nullopt, "a variable naming no folder is not passed over"},
      {"", prefixBin, installed, "an installed game reads its share folder"},
      {"", treeBin, tree, "a program in the build tree reads the tree"},
      {"", bareBin, std::nullopt, "a program elsewhere never reads a build tree"},
  };
  for (const Case& c : cases) {
    const auto found = Resources::findRoot(c.variable, c.exe, tree);
    EXPECT_EQ(found.has_value(), c.expected.has_value()) << c.why;
    // Compares the folders themselves rather than their spelling, so a path that goes through ..
    // still matches.
    if (found && c.expected) EXPECT_TRUE(fs::equivalent(*found, *c.expected)) << c.why << ": " << *found;
  }
  fs::remove_all(top);
}
