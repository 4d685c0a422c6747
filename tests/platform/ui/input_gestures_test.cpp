// Touch gestures: a finger selects a decoration on its 2D shape and drags it,
// keeping its grip; other decorations stay put.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_gestures.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

// An orthographic main camera showing y -5..5: 72 pixels per unit, the world
// origin at the screen centre.
class GesturesTest : public ::testing::Test {
 protected:
  GesturesTest() {
    // Set before the camera exists and before any finger is injected, since px() relies on this
    // size.
    screen() = Screen{1280, 720};
    GameObject& cam = engine.activeScene().createObject("Main Camera");
    cam.setTag("MainCamera");
    // The camera looks along +Z from z -10, so of two overlapping objects the one with the smaller
    // z is nearer and on top.
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographic = true;
  }
  // World units to screen pixels with y upwards: (1.2, -2.9) becomes (726.4, 151.2).
  static Vec2 px(float x, float y) { return {640 + x * 72, 360 + y * 72}; }
  GameObject& gem(const std::string& name, Vec3 pos) {
    GameObject& o = engine.activeScene().createObject(name);
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider2D>();
    auto& s = o.addComponent<Selectable>();
    // The name is captured by value, because the callback lives on after the argument is gone.
    s.onSelected = [this, name] { events.push_back(name + " selected"); };
    s.onDeselected = [this, name] { events.push_back(name + " deselected"); };
    o.addComponent<Draggable>();
    return o;
  }
  void frame() { engine.runFrame(); }
  static void expectAt(const GameObject& o, Vec3 p) {
    EXPECT_NEAR(glm::length(o.transform().position() - p), 0, 1e-3f) << o.name() << " at " << toString(o.transform().position());
  }
  // Declared before the engine and so destroyed after it: a deselection reported while the scene
  // ends still finds the list.
  std::vector<std::string> events;
  Engine engine{FrameClock::fixed(1.0 / 60)};
  PlatformSystems systems{engine, {.input = true}};
};

TEST_F(GesturesTest, FingerDragsTheSelectedObjectKeepingItsGrip) {
  GameObject& a = gem("a", {0, 0, 0});
  GameObject& b = gem("b", {3, 0, 2});

  input().injectTouchDown(1, px(0.2f, 0.1f));  // off-centre on a
  frame();
  EXPECT_TRUE(a.getComponent<Selectable>()->selected());
  EXPECT_FALSE(b.getComponent<Selectable>()->selected());
  expectAt(a, {0, 0, 0});

  input().injectTouchMove(1, px(1.2f, 0.1f));
  frame();
  input().injectTouchMove(1, px(1.2f, -2.9f));
  frame();
  // The finger went from (0.2, 0.1) to (1.2, -2.9), a move of (1, -3). Had the object jumped to
  // the finger instead of keeping its grip, it would be at (1.2, -2.9).
  expectAt(a, {1, -3, 0});
  expectAt(b, {3, 0, 2});

  input().injectTouchUp(1, px(1.2f, -2.9f));
  frame();
  EXPECT_FALSE(a.getComponent<Selectable>()->selected());
  // A new finger on empty ground, pressed and moved within one frame: it selects nothing and must
  // not pick up the drag the first finger ended.
  input().injectTouchDown(2, px(5, 5));
  input().injectTouchMove(2, px(6, 5));
  frame();
  expectAt(a, {1, -3, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"a selected", "a deselected"}));
}

TEST_F(GesturesTest, TwoFingersCarryTwoObjects) {
  GameObject& a = gem("a", {0, 0, 0});
  GameObject& b = gem("b", {3, 0, 0});
  // Both fingers arrive in the same frame; each id must stay tied to the object it landed on.
  input().injectTouches(std::vector{FingerPoint{1, px(0, 0)}, FingerPoint{2, px(3, 0)}});
  frame();
  // The fingers part in opposite directions, so mixing them up would show in both positions.
  input().injectTouches(std::vector{FingerPoint{1, px(0, 2)}, FingerPoint{2, px(3, -2)}});
  frame();
  expectAt(a, {0, 2, 0});
  expectAt(b, {3, -2, 0});
}

TEST_F(GesturesTest, SwitchedOffSelectionIgnoresTheFingerAndTheTopmostShapeTakesIt) {
  GameObject& off = gem("off", {0, 0, 0});
  off.getComponent<Selectable>()->setEnabled(false);
  GameObject& below = gem("below", {0.5f, 0, 1});  // overlaps, further from the viewer
  input().injectTouchDown(1, px(0.3f, 0));
  frame();
  input().injectTouchMove(1, px(2.3f, 0));
  frame();
  // The touch at x 0.3 is over both shapes, and "off" at z 0 is nearer than "below" at z 1. A
  // switched-off object still counts in the hit test, so the touch does not fall through.
  expectAt(off, {0, 0, 0});
  expectAt(below, {0.5f, 0, 1});
  EXPECT_TRUE(events.empty()) << "the switched-off object on top takes the touch";

  off.getComponent<Selectable>()->select();
  EXPECT_FALSE(off.getComponent<Selectable>()->selected()) << "select() is ignored while switched off";
}

TEST_F(GesturesTest, SelectedByCodeFollowsThePrimaryPointer) {
  GameObject& a = gem("a", {0, 0, 0});
  auto* sel = a.getComponent<Selectable>();
  // Leaves selecting to code, so the presses below cannot do it.
  sel->selectOnPress = false;
  input().injectPointerDown(px(4, 4));  // not on the object
  frame();
  EXPECT_FALSE(sel->selected());
  ASSERT_TRUE(sel->call("Select"));
  input().injectPointerMove(px(5, 4));  // the drag takes hold here
  frame();
  input().injectPointerMove(px(6, 3));
  frame();
  // The grip is taken at (5, 4), the first place the pointer is seen after the selection, so only
  // the step to (6, 3) counts; the way from (4, 4) to (5, 4) is lost.
  expectAt(a, {1, -1, 0});
  input().injectPointerUp(px(6, 3));
  frame();
  EXPECT_TRUE(sel->selected()) << "only a finger's own selection ends with its lift";

  // A drag switched off and on again takes hold afresh.
  input().injectPointerDown(px(0, 0));
  // Still selected from above, so the press need not be on the object, which is now at (1, -1).
  frame();
  a.getComponent<Draggable>()->setEnabled(false);
  input().injectPointerMove(px(2, 0));
  frame();
  a.getComponent<Draggable>()->setEnabled(true);
  // Takes a new hold with the pointer at x 2, so the next move adds 1 and gives x 2. With the old
  // hold from x 0 it would add 3 and give x 4.
  frame();
  input().injectPointerMove(px(3, 0));
  frame();
  expectAt(a, {2, -1, 0});
}

}  // namespace
}  // namespace vl
