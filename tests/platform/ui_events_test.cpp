/*
 * Feeds pointer events to the UI and checks who gets them: the top-most button, a scroll view that
 * takes over a drag, or a collider behind the canvas. Points are written in canvas units around
 * the centre, turned into pixels by px(), and acted on when frames() runs the engine, so each
 * injection is followed by a frame before anything is checked. Button clicks reach a Counter,
 * which keeps them as text in the order they ran.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/screen.h"
#include "platform/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

struct Counter : Component {
  std::vector<std::string> calls;
  void awake() override {
    bind("Play", [this](const Arg& a) { calls.push_back("Play " + argText(a)); });
  }
};

class UiTest : public EngineTest {
 protected:
  // The screen size is fixed before any test calls px(), because the pixel position of a canvas
  // point depends on it.
  UiTest() {
    input().reset();
    screen() = {1280, 720};
    installInputAndPhysics(engine);
    ui::install(engine);
  }
  // A press and a release on a point, one frame apart, as a finger taps.
  void tapAt(Vec2 px) {
    input().injectPointerDown(px);
    frames(1);
    input().injectPointerUp(px);
    frames(1);
  }
  Vec2 px(Vec2 canvas) { return screen().canvasToPixels(canvas); }
};

}  // namespace

TEST_F(UiTest, TapRunsTheTopMostButtonAndSelectsIt) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  Counter& target = canvas.addComponent<Counter>();
  GameObject& under = ui::createElement(canvas, "under", {0, 0}, {200, 100});
  under.addComponent<ui::Image>();
  under.addComponent<ui::Button>().addOnClick(target.action("Play", 1));
  GameObject& over = ui::createElement(canvas, "over", {50, 0}, {200, 100});
  over.addComponent<ui::Image>();
  over.addComponent<ui::Button>().addOnClick(target.action("Play", std::string("Store")));

  // "under" spans x from -100 to 100 and "over" from -50 to 150, so -80 hits one and 80 hits both.
  tapAt(px({-80, 0}));  // only "under" is there
  tapAt(px({80, 0}));   // both: the later sibling is on top
  EXPECT_EQ(target.calls, (std::vector<std::string>{"Play 1", "Play Store"}));
  EXPECT_EQ(ui::currentSelected(), &over);

  // If the disabled button let the tap through, "under" would run and a third call, "Play 1",
  // would appear.
  over.getComponent<ui::Button>()->interactable = false;
  tapAt(px({80, 0}));
  EXPECT_EQ(target.calls.size(), 2u) << "a button that is not interactable still blocks, but does nothing";
  // The number 1 is looked up by its text, and a button that is not interactable is left out of
  // the result.
  EXPECT_EQ(ui::findButtons("Play", "1").size(), 1u);
  EXPECT_TRUE(ui::findButtons("Play", "Store").empty());
}

TEST_F(UiTest, ReleaseAwayOrAfterADragDoesNotClick) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  Counter& target = canvas.addComponent<Counter>();
  GameObject& b = ui::createElement(canvas, "b", {0, 0}, {300, 300});
  b.addComponent<ui::Image>();
  b.addComponent<ui::Button>().addOnClick(target.action("Play"));
  GameObject& scroller = ui::createElement(canvas, "scroll", {0, 0}, {300, 300});
  b.setParent(&scroller, false);
  scroller.addComponent<ui::ScrollRect>();

  input().injectPointerDown(px({0, 0}));
  frames(1);
  EXPECT_TRUE(b.getComponent<ui::Button>()->pressed());
  // At x = 60 the pointer is still inside the button, which reaches to 150, so only the drag can
  // be what cancels the click.
  input().injectPointerMove(px({60, 0}));
  frames(1);
  input().injectPointerUp(px({60, 0}));
  frames(1);
  EXPECT_TRUE(target.calls.empty()) << "the scroll view took the drag";
  EXPECT_FALSE(b.getComponent<ui::Button>()->pressed());
}

TEST_F(UiTest, ScrollViewDragsClampsAndReportsNormalizedPosition) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& view = ui::createElement(canvas, "view", {0, 0}, {400, 200});
  view.addComponent<ui::Image>();
  auto& scroll = view.addComponent<ui::ScrollRect>();
  scroll.vertical = false;
  scroll.inertia = false;
  GameObject& content = ui::createElement(view, "content", {0, 0}, {1200, 200});
  auto& r = *content.transform().rect();
  // With anchor and pivot on the left edge, the content's x is its offset from the view's left
  // edge. It runs from 0 to 400 - 1200 = -800.
  r.anchorMin = r.anchorMax = {0, 0.5f};
  r.pivot = {0, 0.5f};
  scroll.content = &content;

  scroll.setHorizontalNormalizedPosition(0);
  EXPECT_NEAR(content.transform().anchoredPosition().x, 0, 1e-3) << "start: content's left edge at the view's";
  scroll.setHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content.transform().anchoredPosition().x, -800, 1e-3);
  scroll.setHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.5f, 1e-4);

  // Drag left by 200 canvas units: content follows, and cannot pass its end.
  input().injectPointerDown(px({0, 0}));
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    input().injectPointerMove(px({-20.0f * i, 0}));
    frames(1);
  }
  // The content starts at -400 and the pointer travels 200, so a full follow gives -600. The
  // tolerance accepts -602 to -578, which lets the content trail the pointer by up to 22 units.
  EXPECT_NEAR(content.transform().anchoredPosition().x, -400 - 200 + 10, 12) << "dragging moves the content";
  // These moves take the pointer on to -1400, far more than the content has left to travel, so
  // only the clamp can leave it at exactly 1.
  for (int i = 1; i <= 60; ++i) {
    input().injectPointerMove(px({-200.0f - 20.0f * i, 0}));
    frames(1);
  }
  input().injectPointerUp(px({-1400, 0}));
  frames(1);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-4);
}

TEST_F(UiTest, UiInFrontBlocksCollidersBehind) {
  struct Shoe : Component, PointerListener3D {
    int downs = 0;
    void onPointerDown() override { ++downs; }
  };
  GameObject& cam = scene().createObject("cam");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  GameObject& shoe = scene().createObject("shoe");
  shoe.transform().setPosition({0, 0, 5});
  shoe.addComponent<BoxCollider>();
  Shoe& listener = shoe.addComponent<Shoe>();
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  // The panel covers x from -500 to -300 at first, which leaves the centre free for the first tap.
  GameObject& panel = ui::createElement(canvas, "panel", {-400, 0}, {200, 200});
  panel.addComponent<ui::Image>();

  tapAt(px({0, 0}));
  EXPECT_EQ(listener.downs, 1);
  panel.transform().setAnchoredPosition({0, 0});
  tapAt(px({0, 0}));
  EXPECT_EQ(listener.downs, 1) << "the panel covers the shoe";
}
