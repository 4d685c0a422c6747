// The store and the designer's ring of nine: a listed file replaced while the
// store shows it is never sold, never deleted, and its old picture goes.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/image.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio2d/store_manager.h"

namespace vl {
namespace {

class StoreFiles : public test::EngineTest {
 protected:
  void SetUp() override {
    installPreferences(&prefs);
    installDataFolder(&folder);
    resetCrossSceneState();
    installInputAndPhysics(engine);
    ui::install(engine);
    writePicture("SavedShoes/0.png", {200, 20, 20, 255});
    writePicture("SavedShoes/1.png", {20, 200, 20, 255});
    engine.registerScene({scenes::kStore2D, std::string(scenes::kStore2DName), buildStore2DScene});
    engine.registerScene({scenes::kHome, std::string(scenes::kHomeName), [](Scene&) {}});
    engine.loadScene(scenes::kStore2D);
    frames(1);
    m = scene().find("StoreManager")->getComponent<StoreManager>();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(framesUntil([&] { return m->designCount() == 2; }));
    // The customer stands at the counter and the talk is over.
    m->Customer->transform().setLocalPosition({80, 0, 0});
    m->ConversationComplete = true;
  }
  void TearDown() override {
    input().reset();
    installDataFolder(nullptr);
    installPreferences(nullptr);
  }

  void writePicture(const std::string& rel, gfx::Rgba8 color) {
    const auto png = gfx::encodePng(gfx::makeImage(8, 8, color));
    ASSERT_TRUE(folder.writeFile(rel, std::as_bytes(std::span(png))));
  }
  // Red in the store's list, green on disk: the file the designer wrote since.
  void replaceFirst() { writePicture("SavedShoes/0.png", {20, 20, 200, 255}); }
  bool firstIsTheReplacement() {
    const auto bytes = folder.readFile("SavedShoes/0.png");
    if (!bytes) return false;
    const auto image = gfx::decodeImage(
        std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), "replacement");
    return image.pixel(1, 1) == gfx::Rgba8{20, 20, 200, 255};
  }
  void press(const std::string& path) {
    GameObject* b = scene().find(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->activeInHierarchy()) << path;
    ui::setSelected(b);
    b->getComponent<ui::Button>()->click();
  }
  bool shown(const std::string& path) {
    GameObject* o = scene().find(path);
    return o && o->activeInHierarchy();
  }
  bool slotPictureShown(int i) { return m->img[i]->getComponent<ui::RawImage>()->enabled(); }

  test::ScratchFolder scratch;
  DataFolder folder{scratch.path()};
  PreferenceStore prefs = PreferenceStore::inMemory();
  StoreManager* m = nullptr;
};

// The sale of design 0, with its file replaced at one of its steps (or not
// at all): a replacement before the player commits stops the sale there; one
// during the payment lets the sale end but deletes nothing.
TEST_F(StoreFiles, AReplacedFileIsNeitherSoldNorDeleted) {
  enum class When { never, beforeTheShelf, inTheCarousel, whilePaying };
  const struct {
    When when;
    bool boxChoiceOpens;
    bool fileGone;
  } cases[] = {
      {When::never, true, true},
      {When::beforeTheShelf, false, false},
      {When::inTheCarousel, false, false},
      {When::whilePaying, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.when));
    TearDown();
    SetUp();
    if (c.when == When::beforeTheShelf) replaceFirst();
    press("canvas/ShoesStock/0");
    frames(2);
    EXPECT_TRUE(shown("canvas/scroll"));
    EXPECT_EQ(slotPictureShown(0), c.when != When::beforeTheShelf) << "a replaced file's old picture is taken down";
    if (c.when == When::inTheCarousel) replaceFirst();
    press("canvas/scroll/BtnBuy");
    frames(2);
    ASSERT_EQ(shown("canvas/BoxContainer"), c.boxChoiceOpens);
    if (!c.boxChoiceOpens) {
      EXPECT_TRUE(firstIsTheReplacement());
      continue;
    }
    frames(100);
    press("canvas/BoxContainer/Scroll/Boxes/3");
    if (c.when == When::whilePaying) replaceFirst();
    ASSERT_TRUE(framesUntil([&] { return shown("canvas/Machine/OkButton"); }));
    press("canvas/Machine/OkButton");
    frames(2);
    EXPECT_TRUE(shown("canvas/PriceTagObject")) << "the sale ends";
    EXPECT_EQ(!folder.exists("SavedShoes/0.png"), c.fileGone);
    if (!c.fileGone) {
      EXPECT_TRUE(firstIsTheReplacement());
    }
    EXPECT_TRUE(folder.exists("SavedShoes/1.png"));
  }
}

// Without a tap the watch notices the replacement within about a second and
// takes the old picture down from the shelf and the carousel.
TEST_F(StoreFiles, TheWatchTakesDownAReplacedPicture) {
  EXPECT_TRUE(slotPictureShown(0));
  replaceFirst();
  ASSERT_TRUE(framesUntil([&] { return !slotPictureShown(0); }, 5));
  EXPECT_TRUE(slotPictureShown(1));
  auto* card = m->ShoeContainer->child(0)->getComponentInChildren<ui::RawImage>(true);
  EXPECT_FALSE(card->enabled());
  EXPECT_TRUE(firstIsTheReplacement());
}

}  // namespace
}  // namespace vl
