// The generated resources folder's index against the folder itself: it lists
// every file and nothing else, and lookups and listings answered from it are
// the ones a look at the folder gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/store/data_folder.h"
#include "platform/support/resource_folder.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(VORLANTO_TEST_BINARY_DIR) / "resources";
// The lookup and listing comparisons below run once per entry here, so a kind left out of this
// array goes unchecked by them.
constexpr ResourceKind kKinds[] = {ResourceKind::picture, ResourceKind::model, ResourceKind::sound,
                                   ResourceKind::font};

// The resource root outlives a single test, so it is saved before being replaced and put back
// afterwards. GoogleTest runs TearDown even when an ASSERT ends the test body early, so a failure
// here does not leave later tests on this root.
class ResourceIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Resources::root();
    Resources::setRoot(kResources);
  }
  void TearDown() override { Resources::setRoot(previous_); }
  fs::path previous_;
};

// Keeps the lines in file order, unsorted, so that the order check tests the index as written. An
// index that cannot be opened gives an empty list, and every file then shows up as missing.
std::vector<std::string> indexLines() {
  std::ifstream in(kResources / std::string(Resources::kIndexFile));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += "\n  " + n;
  return out;
}

TEST_F(ResourceIndex, ListsEveryFileOfTheFolderAndNothingElse) {
  const std::vector<std::string> index = indexLines();
  const std::vector<std::string> files = test::resourceFilesIn(kResources);
  // Stops here on a nearly empty folder, where an equally empty index would agree with it and
  // prove nothing.
  ASSERT_GT(files.size(), 300u) << "the generators have run";
  EXPECT_TRUE(std::is_sorted(index.begin(), index.end())) << "byte order, the same on every build machine";
  // Looks only at neighbours, which is enough once the lines are sorted.
  EXPECT_EQ(std::adjacent_find(index.begin(), index.end()), index.end()) << "no file twice";
  // set_difference needs sorted input, and the EXPECT on the order lets the test go on after a
  // failure, so it works on a sorted copy. It also counts repeats: a name twice in the index and
  // once in the folder lands in extra.
  std::vector<std::string> sortedIndex = index, missing, extra;
  std::sort(sortedIndex.begin(), sortedIndex.end());
  std::set_difference(files.begin(), files.end(), sortedIndex.begin(), sortedIndex.end(), std::back_inserter(missing));
  std::set_difference(sortedIndex.begin(), sortedIndex.end(), files.begin(), files.end(), std::back_inserter(extra));
  EXPECT_TRUE(missing.empty()) << "in the folder, not in the index:" << joined(missing);
  EXPECT_TRUE(extra.empty()) << "in the index, not in the folder:" << joined(extra);
}

// Every real file is found under its resource path, as the kind whose
// extension it has (the first of the kind's extensions present, as a look
// at the folder finds it), and every folder lists what it holds.
TEST_F(ResourceIndex, LookupAndListingMatchTheFolder) {
  ASSERT_TRUE(Resources::found());
  int located = 0;
  for (const std::string& file : test::resourceFilesIn(kResources)) {
    const fs::path p(file);
    // Drops the last extension only: "Music/Home.flac" becomes "Music/Home".
    const std::string path = (p.parent_path() / p.stem()).generic_string();
    for (ResourceKind kind : kKinds) {
      // Stays empty when the path has no file of this kind, so locate must also find nothing
      // there.
      std::optional<fs::path> onDisk;
      // The order of the extensions decides: once one matches, the later ones are passed over.
      // Each extension carries its dot, so it is appended as text.
      for (std::string_view ext : Resources::extensions(kind))
        if (!onDisk && fs::is_regular_file(kResources / (path + std::string(ext))))
          onDisk = kResources / (path + std::string(ext));
      EXPECT_EQ(Resources::locate(path, kind), onDisk) << path;
      located += onDisk.has_value();
    }
  }
  // Two empty answers compare equal above, so this makes sure that enough lookups really found a
  // file.
  EXPECT_GT(located, 300);

  int folders = 0;
  // The iterator does not yield the starting folder itself, so the root is not listed here.
  for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().lexically_relative(kResources).generic_string();
    // A prefix test: it skips "icons", whatever lies beneath it and any other folder whose path
    // starts that way.
    if (folder.rfind("icons", 0) == 0) continue;
    ++folders;
    for (ResourceKind kind : kKinds) {
      const auto exts = Resources::extensions(kind);
      std::vector<std::string> onDisk;
      // Looks at direct children only, so files in a subfolder belong to that subfolder's own
      // listing.
      for (const auto& f : fs::directory_iterator(entry.path()))
        if (f.is_regular_file() &&
            std::find(exts.begin(), exts.end(), f.path().extension().string()) != exts.end())
          onDisk.push_back(folder + "/" + f.path().stem().string());
      // Directory iteration has no fixed order, so the expected names are put in naturalLess order
      // before comparing.
      std::sort(onDisk.begin(), onDisk.end(), [](const auto& a, const auto& b) { return naturalLess(a, b); });
      // Two files that differ only in an extension of the same kind give one resource name.
      onDisk.erase(std::unique(onDisk.begin(), onDisk.end()), onDisk.end());
      EXPECT_EQ(Resources::list(folder, kind), onDisk) << folder;
    }
  }
  EXPECT_GT(folders, 20);
}

// Names that are not plain resource paths: missing ones, other spellings of
// a real one, and ones that try to leave the folder.
TEST_F(ResourceIndex, OddNamesAreAnsweredAsTheFolderWould) {
  // Joining an absolute path onto a root with fs::path drops the root, so absolute names get rows
  // of their own, including this one that points at a real picture inside the folder.
  const std::string absolute = (kResources / "items0/01").string();
  struct Row {
    std::string path;
    ResourceKind kind;
    const char* file;  // expected, relative to the folder; nullptr: not found
  };
  // Case matters: "items0/01" and "Items0/01" are two different files. A "./" or a doubled slash
  // is tidied away, but a ".." is refused even where the path would end up back inside the folder.
  const Row rows[] = {
      {"items0/01", ResourceKind::picture, "items0/01.png"},
      {"Items0/01", ResourceKind::picture, "Items0/01.png"},
      {"items0/99", ResourceKind::picture, nullptr},
      {"items0/01", ResourceKind::model, nullptr},
      {"Music/Home", ResourceKind::sound, "Music/Home.flac"},
      {"fonts/Comfortaa-Bold", ResourceKind::font, "fonts/Comfortaa-Bold.ttf"},
      {"./items0/01", ResourceKind::picture, "items0/01.png"},
      {"items0//01", ResourceKind::picture, "items0/01.png"},
      {"items0", ResourceKind::picture, nullptr},
      {"", ResourceKind::picture, nullptr},
      {"index", ResourceKind::picture, nullptr},
      {"../resources/items0/01", ResourceKind::picture, nullptr},
      {"items0/../items0/01", ResourceKind::picture, nullptr},
      {"../../../../../../etc/passwd", ResourceKind::font, nullptr},
      {absolute, ResourceKind::picture, nullptr},
      {"/etc/passwd", ResourceKind::picture, nullptr},
  };
  for (const Row& r : rows) {
    const auto found = Resources::locate(r.path, r.kind);
    if (r.file) {
      EXPECT_EQ(found, kResources / r.file) << r.path;
    } else {
      EXPECT_FALSE(found) << r.path << " -> " << found.value_or("");
    }
  }
  // Folder names follow the same rule: absolute ones and those with ".." list nothing even when
  // they lead to a real folder, and so does the empty name.
  for (const std::string& folder : {std::string("../resources/items0"), (kResources / "items0").string(),
                                    std::string("items0/.."), std::string("nowhere"), std::string("")})
    EXPECT_EQ(Resources::list(folder, ResourceKind::picture), std::vector<std::string>{}) << folder;
  EXPECT_EQ(Resources::list("./items0", ResourceKind::picture).size(),
            Resources::list("items0", ResourceKind::picture).size());
}

}  // namespace
}  // namespace vl
