// Every resource path the game addresses by name resolves through the
// resource loader (platform/core/resources.h) in the generated resources folder:
// one table of exact paths, one of numbered series, one of folders, and the
// pairings between them (a menu picture per model, a mask pair per upper).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/resources.h"

namespace vl {
namespace {

const std::string kResources = std::string(VORLANTO_TEST_BINARY_DIR) + "/resources";

// Points the resource loader at the generated folder for the length of one test. The root is
// shared state reached through static calls, so the old value is kept and put back, leaving other
// tests in the same program unaffected.
class ResourcePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old root has to be read before setRoot replaces it.
    previous_ = Resources::root();
    Resources::setRoot(kResources);
  }
  // GoogleTest also calls this after a failed assertion in the test body, so the root is restored
  // then as well.
  void TearDown() override { Resources::setRoot(previous_); }
  std::filesystem::path previous_;
};

// Reports only whether the loader resolved the path; the located result is dropped. The paths in
// this file carry no extension, and the kind says which sort of resource is wanted.
bool found(const std::string& path, ResourceKind kind) { return Resources::locate(path, kind).has_value(); }

// How many of prefix + 0, prefix + 1, ... (+ suffix) exist without a gap.
int seriesLength(const std::string& prefix, const std::string& suffix, ResourceKind kind) {
  // n ends as the first missing index: with 0, 1 and 3 present the result is 2, and 3 is not
  // counted.
  int n = 0;
  while (found(prefix + std::to_string(n) + suffix, kind)) ++n;
  return n;
}

const char* kindName(ResourceKind k) {
  // There is no default label, so a compiler with switch warnings on can point out a newly added
  // kind. The "?" after the switch covers values that match no case.
  switch (k) {
    case ResourceKind::picture: return "picture";
    case ResourceKind::model: return "model";
    case ResourceKind::sound: return "sound";
    case ResourceKind::font: return "font";
  }
  return "?";
}

TEST_F(ResourcePaths, NamedResourcesResolve) {
  struct Row {
    const char* path;
    ResourceKind kind;
  };
  // Each row pairs a path with the kind it is requested as. A resource addressed by a new fixed
  // name needs a row here to be covered.
  const Row rows[] = {
      // studio, shop and home
      {"3D/Prefabs/Shop_Prefab/0", ResourceKind::model},
      {"3D/UI_new/Main1_23", ResourceKind::picture},
      {"3D/UI_new/Main1_24", ResourceKind::picture},
      {"3D/Sets/Counter", ResourceKind::model},
      {"3D/Sets/Shelf", ResourceKind::model},
      {"3D/Sets/CardMachine", ResourceKind::model},
      {"3D/Sets/DebitCard", ResourceKind::model},
      {"3D/Sets/HangingLights", ResourceKind::model},
      {"3D/Sets/HangingLamp", ResourceKind::model},
      {"3D/Sets/SpinStar", ResourceKind::model},
      {"3D/Sets/SpinHeel", ResourceKind::model},
      {"3D/Sets/StudioStand", ResourceKind::model},
      {"3D/Sets/StudioBackdrop", ResourceKind::model},
      {"3D/Sets/ShopRoom", ResourceKind::model},
      {"3D/Characters/Shopkeeper", ResourceKind::model},
      {"3D/Characters/Customer", ResourceKind::model},
      // 2D designer and store
      {"items0/03", ResourceKind::picture},  // the upper shown before any pick
      {"mask/03", ResourceKind::picture},
      {"maskfoot/03", ResourceKind::picture},
      {"Pattern", ResourceKind::picture},
      {"Shoe2D/Foot", ResourceKind::picture},
      // sounds and music
      {"Sounds/Click", ResourceKind::sound},
      {"Sounds/MenuOpen", ResourceKind::sound},
      {"Sounds/PanelClose", ResourceKind::sound},
      {"Sounds/PaletteOpen", ResourceKind::sound},
      {"Sounds/CardInsert", ResourceKind::sound},
      {"Sounds/KeyBeep", ResourceKind::sound},
      {"Sounds/GiftPickup", ResourceKind::sound},
      {"Sounds/ShoeTap", ResourceKind::sound},
      {"Sounds/ItemSelect", ResourceKind::sound},
      {"Sounds/OptionSelect", ResourceKind::sound},
      {"Sounds/BoxPack", ResourceKind::sound},
      {"Sounds/DigitEnter", ResourceKind::sound},
      {"Sounds/CardSlide", ResourceKind::sound},
      {"Sounds/Sparkle", ResourceKind::sound},
      {"Music/Home", ResourceKind::sound},
      {"Music/Studio2D", ResourceKind::sound},
      {"fonts/Comfortaa-Bold", ResourceKind::font},
      {"fonts/Quicksand-Bold", ResourceKind::font},
  };
  // EXPECT rather than ASSERT lets one run list all the paths that fail.
  for (const Row& r : rows) EXPECT_TRUE(found(r.path, r.kind)) << r.path << " as a " << kindName(r.kind);
}

TEST_F(ResourcePaths, NumberedSeriesHaveEveryIndex) {
  struct Series {
    const char* prefix;
    const char* suffix;
    ResourceKind kind;
    int atLeast;
    int atMost;  // 0: no upper bound
  };
  // The upper limit of 8 applies to the first four model series. Series 4 is requested as
  // pictures, unlike its neighbours. The suffix follows the number, so the promos resolve as
  // "Promos/0Ad", "Promos/1Ad" and on to at least 31.
  const Series series[] = {
      {"3D/Meshes/0/", "", ResourceKind::model, 6, 8},  // the studio's menus hold eight items
      {"3D/Meshes/1/", "", ResourceKind::model, 6, 8},
      {"3D/Meshes/2/", "", ResourceKind::model, 6, 8},
      {"3D/Meshes/3/", "", ResourceKind::model, 6, 8},
      {"3D/Meshes/4/", "", ResourceKind::picture, 8, 0},
      {"3D/Meshes/5/", "", ResourceKind::model, 6, 0},
      {"3D/HomeShoe/", "", ResourceKind::model, 4, 0},
      {"3D/Sets/GiftBox/", "", ResourceKind::model, 4, 0},
      {"Promos/", "Ad", ResourceKind::picture, 32, 0},
  };
  for (const Series& s : series) {
    // Since counting stops at a gap, a missing index in the middle shows up as a series that is
    // too short: promos without number 5 count as 5, below the required 32.
    const int n = seriesLength(s.prefix, s.suffix, s.kind);
    EXPECT_GE(n, s.atLeast) << s.prefix << "i" << s.suffix;
    if (s.atMost) EXPECT_LE(n, s.atMost) << s.prefix << "i" << s.suffix;
  }
}

// Every item of a studio menu shows a picture: "3D/Menu/c/i" exists exactly
// for the items "3D/Meshes/c/i" that exist.
TEST_F(ResourcePaths, EveryStudioItemHasItsMenuPicture) {
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE("category " + std::to_string(c));
    const std::string meshes = "3D/Meshes/" + std::to_string(c) + "/";
    // Category 4 holds patterns, which are pictures, so asking for models there would count none.
    const int items = seriesLength(meshes, "", c == 4 ? ResourceKind::picture : ResourceKind::model);
    // Without this check, an empty category with no menu pictures would pass as 0 equals 0.
    ASSERT_GT(items, 0);
    // Both series start at 0 and have no gaps up to their counts, so equal counts mean equal
    // indices. Seven items with eight menu pictures in a row fail just as eight items with seven
    // do.
    EXPECT_EQ(seriesLength("3D/Menu/" + std::to_string(c) + "/", "", ResourceKind::picture), items);
  }
}

TEST_F(ResourcePaths, FoldersHoldWhatTheirScenesLoad) {
  struct Folder {
    const char* path;
    ResourceKind kind;
    size_t atLeast;
  };
  // Names differing only in case, such as items0 and Items0, are separate folders. The Box minimum
  // is one leading entry plus four designs of three pictures, 13 in all.
  const Folder folders[] = {
      {"catagory", ResourceKind::picture, 6}, {"items0", ResourceKind::picture, 1},
      {"items1", ResourceKind::picture, 1},   {"items2", ResourceKind::picture, 1},
      {"items3", ResourceKind::picture, 1},   {"items4", ResourceKind::picture, 1},
      {"items5", ResourceKind::picture, 1},   {"Box", ResourceKind::picture, 1 + 3 * 4},
      {"Items0", ResourceKind::picture, 1},   {"Items1", ResourceKind::picture, 1},
      {"Items3", ResourceKind::picture, 1},
  };
  for (const Folder& f : folders)
    EXPECT_GE(Resources::list(f.path, f.kind).size(), f.atLeast) << f.path;
  // One leading entry, then whole box designs of three pictures.
  EXPECT_EQ((Resources::list("Box", ResourceKind::picture).size() - 1) % 3, 0u);
  // The table only sets a minimum of six; this also rejects a seventh category picture.
  EXPECT_EQ(Resources::list("catagory", ResourceKind::picture).size(), 6u);
}

TEST_F(ResourcePaths, EveryUpperHasBothMasks) {
  const std::vector<std::string> uppers = Resources::list("items0", ResourceKind::picture);
  // An empty list would skip the loop and pass without checking a single mask.
  ASSERT_FALSE(uppers.empty());
  for (const std::string& upper : uppers) {
    // Keeps the part after the last slash, so "items0/03" becomes "03". Without a slash, rfind
    // gives npos, and npos + 1 wraps to 0, which keeps the whole string.
    const std::string name = upper.substr(upper.rfind('/') + 1);
    EXPECT_TRUE(found("mask/" + name, ResourceKind::picture)) << name;
    EXPECT_TRUE(found("maskfoot/" + name, ResourceKind::picture)) << name;
  }
}

}  // namespace
}  // namespace vl
