// Drag to sell: which names a sale may delete, the carried item's way home,
// and the offset a dragged shape keeps to the finger.
#include "studio2d/drag_to_sell.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/support/engine_fixture.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace vl {
namespace {

TEST(DragToSell, OnlyDesignsOfSavedShoesMaySell) {
  // Only a .png lying directly in SavedShoes may sell. The refused names climb out with "..",
  // start from the root, go into a subfolder, have no stem or a hidden one, end in another
  // extension, or name no file in the folder at all.
  const struct {
    const char* name;
    bool sells;
  } cases[] = {
      {"SavedShoes/0.png", true},         {"SavedShoes/12.png", true},
      {"SavedShoes/../preferences.db", false}, {"SavedShoes/../../etc/passwd", false},
      {"/tmp/SavedShoes/0.png", false},   {"SavedShoes/sub/0.png", false},
      {"SavedShoes/.png", false},         {"SavedShoes/.hidden.png", false},
      {"SavedShoes/0.txt", false},        {"screenshot.png", false},
      {"SavedShoes/", false},             {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSavedDesignPath(c.name), c.sells) << c.name;
}

// A canvas-unit world: an orthographic camera over the 1280 x 720 canvas.
class DragTools : public test::EngineTest {
 protected:
  void SetUp() override {
    installInputAndPhysics(engine);
    ui::install(engine);
    screen() = Screen{};
    GameObject& camObject = scene().createObject("Main Camera");
    camObject.setTag("MainCamera");
    auto& cam = camObject.addComponent<Camera>();
    cam.orthographic = true;
    // Half the canvas height, 360 for 720, makes one world unit one canvas unit, so the tests can
    // compare positions with canvas points directly.
    cam.orthoSize = kCanvasHeight / 2;
    cam.farClip = 1000;
    camObject.transform().setLocalPosition({0, 0, -100});
    scene().createObject("DragManager").addComponent<DragManager>();
    canvas = &ui::createCanvas(scene(), "canvas");
  }
  // Some drags end with the finger still down; the reset keeps that press from reaching the next
  // test.
  void TearDown() override { input().reset(); }
  Vec2 px(Vec2 canvasPoint) { return screen().canvasToPixels(canvasPoint); }
  // Press, move in steps, release: as a finger does.
  void drag(Vec2 from, Vec2 to, bool release = true) {
    input().injectPointerDown(px(from));
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      input().injectPointerMove(px(from + (to - from) * (static_cast<float>(i) / 10)));
      frames(1);
    }
    // With release false the finger stays down, so the caller can look at the item in mid-drag and
    // lift it itself.
    if (release) {
      input().injectPointerUp(px(to));
      frames(1);
    }
  }
  GameObject* canvas = nullptr;
};

TEST_F(DragTools, ReleasedAwayTheItemGoesHomeInItsRestPose) {
  GameObject& item = ui::createElement(*canvas, "SavedShoes/0.png", {-300, 0}, {80, 80});
  auto& frame = item.addComponent<ui::Image>();
  item.addComponent<ui::Button>();
  item.addComponent<DragRelay>();
  auto& tool = item.addComponent<MyTool>();
  // The tilt and scale differ from the rest pose, so finding 0 and 1 after the release shows that
  // the item was put back.
  tool.toRotate = 12;
  tool.toScale = 1.6f;
  tool.toolImg = &frame;
  tool.stillSprite = loadPicture("UI/Store/CarouselCard");
  tool.dragSprite = loadPicture("UI/Store/CarouselCardLifted");
  frames(1);
  drag({-300, 0}, {100, 100}, false);
  // Pressed at its centre, the item has its centre under the finger, at x = 100.
  EXPECT_NEAR(item.transform().position().x, 100, 1);
  EXPECT_EQ(frame.sprite, tool.dragSprite);
  EXPECT_EQ(DragManager::GetInstance()->dragStatus, "Drag");
  input().injectPointerUp(px({100, 100}));
  // Half a second for the way home. It was let go over nothing that takes it, so it must also
  // still be active at the end.
  frames(30);
  EXPECT_EQ(DragManager::GetInstance()->dragStatus, "End");
  EXPECT_NEAR(item.transform().localPosition().x, -300, 1e-3);
  EXPECT_NEAR(item.transform().localPosition().y, 0, 1e-3);
  EXPECT_NEAR(item.transform().localScale().x, 1, 1e-3);
  EXPECT_NEAR(item.transform().localEulerAngles().z, 0, 1e-2);
  EXPECT_EQ(frame.sprite, tool.stillSprite);
  EXPECT_TRUE(item.activeSelf());
}

TEST_F(DragTools, AnOffCentrePressKeepsItsOffsetToTheFinger) {
  GameObject& box = ui::createElement(*canvas, "Till", {0, 0}, {200, 200});
  box.addComponent<BoxCollider>().size = {200, 200, 40};
  box.addComponent<Drag>().speed = 100000;  // keeps up with the finger at once
  frames(1);
  drag({60, -40}, {260, 60}, false);
  frames(2);
  // The finger travels (200, 100), from (60, -40) to (260, 60), and the centre must travel the
  // same from the origin. A box that snapped to the finger would stand at (260, 60) instead.
  EXPECT_NEAR(box.transform().position().x, 200, 1);
  EXPECT_NEAR(box.transform().position().y, 100, 1);
  input().injectPointerUp(px({260, 60}));
  frames(1);
}

}  // namespace
}  // namespace vl
