/*
 * Feeds pointer presses, moves and releases to a running engine and checks who receives them:
 * buttons, scroll views, item carousels or colliders behind the UI. A test builds its canvas,
 * injects an event in screen pixels and runs a frame to have it handled before checking the
 * result. Button actions are collected as text in a counter component, and the carousel fixture
 * extends the plain UI one with a row or column it can rebuild. Durations are counted in frames of
 * the fixed 60 fps clock, so adding or dropping a frame changes what the easing and coasting tests
 * see.
 */
#include <gtest/gtest.h>

#include "platform/support/engine_fixture.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

// A target for button clicks: the action bound in awake() writes its name and argument as text, so
// that one list shows both which button ran and in what order.
struct Counter : Component {
  std::vector<std::string> calls;
  void awake() override {
    bind("Play", [this](const Arg& a) { calls.push_back("Play " + argText(a)); });
  }
};

class UiTest : public EngineTest {
 protected:
  // Pointer state is cleared and the screen size fixed before a test builds anything, so that px()
  // gives the same pixels each time.
  UiTest() : EngineTest({.input = true, .ui = true}) {
    input().reset();
    screen() = {1280, 720};
  }
  // A press and a release on a point, one frame apart, as a finger taps.
  void tapAt(Vec2 px) {
    // The press gets a frame of its own, so the button is seen held before the release arrives.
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
  // "under" covers x -100..100 and "over" -50..150: x -80 is on the first alone, x 80 on both.
  GameObject& under = ui::createElement(canvas, "under", {0, 0}, {200, 100});
  under.addComponent<ui::Image>();
  under.addComponent<ui::Button>().addOnClick(target.action("Play", 1));
  GameObject& over = ui::createElement(canvas, "over", {50, 0}, {200, 100});
  over.addComponent<ui::Image>();
  over.addComponent<ui::Button>().addOnClick(target.action("Play", std::string("Store")));

  tapAt(px({-80, 0}));  // only "under" is there
  tapAt(px({80, 0}));   // both: the later sibling is on top
  EXPECT_EQ(target.calls, (std::vector<std::string>{"Play 1", "Play Store"}));
  EXPECT_EQ(ui::currentSelected(), &over);

  // Switching the button off leaves its image in place, so the tap must not fall through to
  // "under".
  over.getComponent<ui::Button>()->interactable = false;
  tapAt(px({80, 0}));
  EXPECT_EQ(target.calls.size(), 2u) << "a button that is not interactable still blocks, but does nothing";
  // The search matches the action and its argument as text, so the number 1 is found as "1"; the
  // button switched off above is left out.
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
  // The press reaches the button first, even though it sits inside a scroll view; it is the drag
  // that takes it away.
  EXPECT_TRUE(b.getComponent<ui::Button>()->pressed());
  input().injectPointerMove(px({60, 0}));
  frames(1);
  // The button reaches 150 units to each side, so the release is still over it. Only the drag can
  // have cancelled the click.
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
  // Without inertia the content stops where the finger leaves it, so positions can be checked
  // directly.
  scroll.inertia = false;
  GameObject& content = ui::createElement(view, "content", {0, 0}, {1200, 200});
  auto& r = *content.transform().rect();
  // Anchored and pivoted at the left edge, the content's x is the offset of its left edge from the
  // view's. The range is therefore 0 down to 400 - 1200 = -800.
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
  // From the middle at -400, a drag of 200 would give -600. Starting the drag may use up some of
  // the way, so anything from -602 to -578 passes.
  EXPECT_NEAR(content.transform().anchoredPosition().x, -400 - 200 + 10, 12) << "dragging moves the content";
  // Goes on to 1400 units in all, far more than the 400 left before the end at -800.
  for (int i = 1; i <= 60; ++i) {
    input().injectPointerMove(px({-200.0f - 20.0f * i, 0}));
    frames(1);
  }
  input().injectPointerUp(px({-1400, 0}));
  frames(1);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 1.0f, 1e-4);
}

TEST_F(UiTest, ScrollViewCoastsAfterAFlingButNotAfterAHold) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& view = ui::createElement(canvas, "view", {0, 0}, {400, 200});
  view.addComponent<ui::Image>();
  auto& scroll = view.addComponent<ui::ScrollRect>();
  scroll.vertical = false;
  // Long enough (the end is at 400 - 6000 = -5600) for the fling to slow down by itself instead of
  // being stopped by the end.
  GameObject& content = ui::createElement(view, "content", {0, 0}, {6000, 200});
  auto& r = *content.transform().rect();
  r.anchorMin = r.anchorMax = {0, 0.5f};
  r.pivot = {0, 0.5f};
  scroll.content = &content;
  auto x = [&] { return content.transform().anchoredPosition().x; };
  // A drag of 20 canvas units a frame; `holdFrames` still frames before letting go.
  auto drag = [&](int holdFrames) {
    // Both drags start from the same place, so that they differ only in the hold.
    scroll.setHorizontalNormalizedPosition(0);
    input().injectPointerDown(px({150, 0}));
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      // 20 units in a 1/60 s frame is a speed of 1200 units a second.
      input().injectPointerMove(px({150.0f - 20.0f * i, 0}));
      frames(1);
    }
    // Frames without movement let the measured speed die away before the release.
    for (int i = 0; i < holdFrames; ++i) frames(1);
    input().injectPointerUp(px({-50, 0}));
    frames(1);
  };

  drag(0);
  const float atRelease = x();
  frames(10);
  const float after10 = x();
  // Content moving left has a falling x, so further along means smaller.
  EXPECT_LT(after10, atRelease - 50) << "a fling keeps the content going";
  frames(10);
  EXPECT_GT(after10 - x(), 0);
  // The second ten frames must cover less ground than the first ten.
  EXPECT_LT(after10 - x(), atRelease - after10) << "and slowing down";
  frames(600);
  // Compared exactly: after ten seconds the speed has to be zero, not merely small, or the content
  // would creep on.
  EXPECT_EQ(scroll.velocity(), Vec2(0, 0)) << "it comes to rest";
  const float rest = x();
  frames(10);
  EXPECT_EQ(x(), rest);

  drag(20);
  const float held = x();
  frames(30);
  EXPECT_NEAR(x(), held, 1.0f) << "a finger that stopped before letting go leaves the content where it is";
}

// Five items 300 units apart, laid left to right (horizontal) or top down
// (vertical), in a 400 x 400 view at the canvas centre. Item i is centred
// when the content sits at `stop(i)` along the axis.
class CarouselTest : public UiTest {
 protected:
  // A fresh carousel; the one before goes.
  void build(bool vertical) {
    // The old canvas gets a frame to go away before its successor is built; otherwise two
    // carousels would lie under the same finger.
    if (canvas_) {
      canvas_->destroy();
      frames(1);
    }
    // Cleared after that frame, so that nothing the old carousel reported is counted for the new
    // one.
    changes.clear();
    vertical_ = vertical;
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    canvas_ = &canvas;
    GameObject& view = ui::createElement(canvas, "view", {0, 0}, {400, 400});
    view.addComponent<ui::Image>();
    scroll = &view.addComponent<ui::ScrollRect>();
    // Just one axis is open, so a drag along the other would not scroll.
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->snapToItems = true;
    content = &ui::createElement(view, "content", {0, 0}, vertical ? Vec2{280, 1500} : Vec2{1500, 280});
    for (int i = 0; i < 5; ++i) {
      // Item centres lie at -600, -300, 0, 300 and 600. The column negates them, since y points up
      // and item 0 belongs at the top.
      const float along = 300.0f * i - 600;
      ui::createElement(*content, "item" + std::to_string(i), vertical ? Vec2{0, -along} : Vec2{along, 0},
                        {280, 280})
          .addComponent<ui::Image>();
    }
    scroll->content = content;
    scroll->onItemChanged = [this](int i) { changes.push_back(i); };
  }
  // The content moves against the item's own offset: item 0 of a row is at x -600, so the content
  // goes to 600; in a column it is at y 600, so the content goes to -600.
  float stop(int i) const { return vertical_ ? 300.0f * i - 600 : 600 - 300.0f * i; }
  float at() const { return vertical_ ? content->transform().anchoredPosition().y : content->transform().anchoredPosition().x; }
  // The way that brings the next item in: left for a row, up for a column.
  Vec2 forward() const { return vertical_ ? Vec2{0, 1} : Vec2{-1, 0}; }
  // Presses the view's centre and moves `distance` canvas units along `way`
  // (after the few pixels that start a drag), up to 20 a frame; holds still
  // `holdFrames` frames, then lets go.
  void drag(Vec2 way, float distance, int holdFrames) {
    // Kept in pixels while the steps are canvas units; the two can be added because this screen
    // shows one unit per pixel.
    Vec2 p = px({0, 0});
    input().injectPointerDown(p);
    frames(1);
    p += way * 12.0f;  // the move that starts the drag; it does not scroll
    input().injectPointerMove(p);
    frames(1);
    for (float left = distance; left > 0; left -= 20) {
      // The last step takes what is left: a distance of 50 goes as 20, 20 and 10.
      p += way * std::min(left, 20.0f);
      input().injectPointerMove(p);
      frames(1);
    }
    frames(holdFrames);
    input().injectPointerUp(p);
    frames(1);
  }
  // Owned by the scene: build() destroys the objects these point to and then sets them again, so a
  // test must not keep copies across a rebuild.
  ui::ScrollRect* scroll = nullptr;
  GameObject* content = nullptr;
  std::vector<int> changes;

 private:
  GameObject* canvas_ = nullptr;
  bool vertical_ = false;
};

TEST_F(CarouselTest, AReleaseSettlesOnTheNearestItemAlongEitherAxis) {
  constexpr int kEaseFrames = 18;  // snapDuration 0.3 s at 60 fps, the release frame included
  struct Case {
    float along;  // canvas units moved, towards the next item when positive
    int item;     // where the view settles
  };
  // From item 2: an item is 300 units; half of it decides.
  const Case cases[] = {{140, 2}, {160, 3}, {-160, 1}, {-140, 2}, {440, 3}, {460, 4}, {2000, 4}, {-2000, 0}};
  for (bool vertical : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (vertical ? "vertical" : "horizontal") << ", moved " << c.along);
      build(vertical);
      scroll->setItemIndex(2, false);
      ASSERT_NEAR(at(), stop(2), 1e-3);
      // The 20 still frames take away the fling speed, so the nearest item alone decides.
      drag(c.along > 0 ? forward() : -forward(), std::abs(c.along), 20);
      EXPECT_EQ(scroll->itemIndex(), c.item) << "known at the release";
      // After a drag of 2000 units the content already rests at the end item, so there is no
      // distance left to ease over, though snapping() still holds for the usual time.
      const bool moves = std::abs(at() - stop(c.item)) > 1;  // not when held at an end
      // The release frame inside drag() was the first of the 18, so these 16 make 17 and the
      // single frame further down completes the ease.
      frames(kEaseFrames - 2);
      if (moves) EXPECT_GT(std::abs(at() - stop(c.item)), 1e-2f) << "still easing a frame before its end";
      EXPECT_TRUE(scroll->snapping());
      frames(1);
      EXPECT_NEAR(at(), stop(c.item), 1e-3);
      EXPECT_FALSE(scroll->snapping());
      const float landed = at();
      frames(30);
      EXPECT_EQ(at(), landed) << "and rests there";
      // Each item the drag passes is reported once; the settle adds none.
      std::vector<int> passed;
      // Rebuilds the expected reports by stepping from 2 to the settled item: 460 units gives 3,
      // 4, while 140 gives none, as it stays short of the halfway mark at 150.
      for (int i = 2; i != c.item;) passed.push_back(i += c.item > 2 ? 1 : -1);
      EXPECT_EQ(changes, passed);
    }
  }
}

TEST_F(CarouselTest, SetItemIndexJumpsOrEasesAndTheRangeRunsFromFirstToLastItem) {
  build(false);
  scroll->setItemIndex(0, false);
  EXPECT_NEAR(at(), stop(0), 1e-3);
  // With snapping the range runs between the item stops, 600 and -600. Measured by the content's
  // edges it would be 550 to -550, and the end items could not be centred.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-6) << "0: the first item centred";
  frames(1);
  EXPECT_TRUE(changes.empty()) << "where the view starts is no change";

  scroll->setItemIndex(3, false);
  EXPECT_NEAR(at(), stop(3), 1e-3) << "at once";
  // A jump from 0 to 3 reports the item it arrives at, not those in between.
  EXPECT_EQ(changes, std::vector<int>{3});
  scroll->setItemIndex(99, false);
  // An index past the end is held to the last item.
  EXPECT_EQ(scroll->itemIndex(), 4);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-6) << "1: the last item centred";
  scroll->setHorizontalNormalizedPosition(0.5f);
  // Halfway between 600 and -600 is 0, where item 2 is centred.
  EXPECT_NEAR(at(), stop(2), 1e-3);

  changes.clear();
  scroll->setItemIndex(0);
  EXPECT_EQ(scroll->itemIndex(), 0) << "the target, from the start of the ease";
  EXPECT_EQ(changes, std::vector<int>{0});
  // Only the index has changed so far; the content starts moving with the next frame.
  EXPECT_NEAR(at(), stop(2), 1e-3);
  frames(17);
  // After 17 of the 18 frames the content, on its way from 0 to 600, must be past 300 but not yet
  // there.
  EXPECT_GT(at(), stop(1)) << "most of the way";
  EXPECT_LT(at(), stop(0));
  frames(1);
  EXPECT_NEAR(at(), stop(0), 1e-3);
  EXPECT_EQ(changes, std::vector<int>{0}) << "one change for the whole ease";

  // Items switched off leave the row; the range and indices follow.
  content->find("item4")->setActive(false);
  EXPECT_EQ(scroll->itemCount(), 4);
  scroll->setItemIndex(9, false);
  // With four items left, 9 is held to index 3, and the normalized end moves from -600 to -300
  // with it.
  EXPECT_NEAR(at(), stop(3), 1e-3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-6);
}

TEST_F(CarouselTest, AFlingCarriesOnToAnItemAndLandsOnIt) {
  build(false);
  // The same 100-unit drag from item 0, let go while moving, then held still.
  auto settle = [&](int holdFrames) {
    scroll->setItemIndex(0, false);
    drag(forward(), 100, holdFrames);
    // Read right after the release: the landing item is chosen then, and the loop below checks
    // that the motion keeps to that choice.
    const int target = scroll->itemIndex();
    float gap = std::abs(at() - stop(target));
    bool closing = true;
    // Two seconds, time enough for the coast to finish.
    for (int i = 0; i < 120; ++i) {
      frames(1);
      closing = closing && std::abs(at() - stop(target)) <= gap;  // no overshoot, no turning back
      gap = std::abs(at() - stop(target));
    }
    EXPECT_TRUE(closing);
    EXPECT_NEAR(at(), stop(target), 1e-3);
    return target;
  };
  EXPECT_EQ(settle(20), 0) << "held still: a third of an item goes back";
  // In numbers: the drag takes the content from 600 to 500, and 580 further is -80. The nearest
  // stop is 0, which is item 2; item 3 would be at -300.
  EXPECT_EQ(settle(0), 2) << "let go at about 1200 units/s, it coasts some 580 units past 500: near item 2";
  EXPECT_FALSE(scroll->snapping());
}

TEST_F(UiTest, UiInFrontBlocksCollidersBehind) {
  // Counts the presses that get through to the collider.
  struct Shoe : Component, PointerListener3D {
    int downs = 0;
    void onPointerDown() override { ++downs; }
  };
  GameObject& cam = scene().createObject("cam");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  GameObject& shoe = scene().createObject("shoe");
  // Straight ahead of the camera, so the centre of the screen is over the shoe.
  shoe.transform().setPosition({0, 0, 5});
  shoe.addComponent<BoxCollider>();
  Shoe& listener = shoe.addComponent<Shoe>();
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  // Starts off to the left, covering x -500..-300, so that the first tap at the centre meets no
  // UI.
  GameObject& panel = ui::createElement(canvas, "panel", {-400, 0}, {200, 200});
  panel.addComponent<ui::Image>();

  tapAt(px({0, 0}));
  EXPECT_EQ(listener.downs, 1);
  // An image alone is enough to cover the shoe; there is no button on the panel yet.
  panel.transform().setAnchoredPosition({0, 0});
  tapAt(px({0, 0}));
  EXPECT_EQ(listener.downs, 1) << "the panel covers the shoe";

  // A button over the shoe takes the press and clicks; the shoe hears nothing.
  Counter& target = canvas.addComponent<Counter>();
  panel.addComponent<ui::Button>().addOnClick(target.action("Play", 7));
  tapAt(px({0, 0}));
  EXPECT_EQ(target.calls, std::vector<std::string>{"Play 7"});
  EXPECT_EQ(listener.downs, 1);
}

TEST_F(UiTest, HigherCanvasIsOnTopWhateverItsTreeOrder) {
  // The overlay canvas is made first but sorts above the page.
  GameObject& overlay = ui::createCanvas(scene(), "overlay", 5);
  GameObject& page = ui::createCanvas(scene(), "page", 0);
  Counter& target = page.addComponent<Counter>();
  GameObject& pageButton = ui::createElement(page, "pageButton", {0, 0}, {300, 300});
  pageButton.addComponent<ui::Image>();
  pageButton.addComponent<ui::Button>().addOnClick(target.action("Play", std::string("page")));
  GameObject& dialog = ui::createElement(overlay, "dialog", {100, 0}, {200, 200});
  dialog.addComponent<ui::Image>();
  dialog.addComponent<ui::Button>().addOnClick(target.action("Play", std::string("dialog")));
  // A label over the dialog does not take presses: texts are no raycast targets.
  GameObject& label = ui::createElement(overlay, "label", {100, 0}, {200, 200});
  label.addComponent<ui::Text>().text = "OK";

  // x 100 lies on the page button (-150..150), the dialog (0..200) and the label, which is the
  // dialog's later sibling. The hit has to pass through the label and stop at the dialog.
  EXPECT_EQ(ui::hitTest(px({100, 0})), &dialog);
  tapAt(px({100, 0}));
  // Left of the dialog the overlay has nothing to hit, so the press goes down to the page.
  tapAt(px({-100, 0}));
  EXPECT_EQ(target.calls, (std::vector<std::string>{"Play dialog", "Play page"}));
  EXPECT_EQ(ui::canvasesInOrder().back(), overlay.getComponent<ui::Canvas>()) << "drawn last, so on top";
}

TEST_F(UiTest, PressedButtonDarkensUntilReleased) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  Counter& target = canvas.addComponent<Counter>();
  GameObject& b = ui::createElement(canvas, "b", {0, 0}, {200, 100});
  auto& image = b.addComponent<ui::Image>();
  auto& button = b.addComponent<ui::Button>();
  button.addOnClick(target.action("Play", 1));

  input().injectPointerDown(px({0, 0}));
  frames(1);
  EXPECT_TRUE(button.pressed());
  // One frame is enough for the tint to fall below its normal 1.
  EXPECT_LT(image.pressTint, 0.95f) << "a held button shows it is pressed";
  input().injectPointerMove(px({500, 300}));  // slides off and lets go elsewhere
  frames(1);
  input().injectPointerUp(px({500, 300}));
  frames(1);
  EXPECT_FALSE(button.pressed());
  // Back to exactly 1, or a button would darken a little with each press.
  EXPECT_EQ(image.pressTint, 1.0f);
  EXPECT_TRUE(target.calls.empty()) << "released away: no click";

  button.interactable = false;
  input().injectPointerDown(px({0, 0}));
  frames(1);
  EXPECT_EQ(image.pressTint, 1.0f) << "a button that is off gives no feedback";
  // Lets go, so the test does not end with the pointer held down.
  input().injectPointerUp(px({0, 0}));
  frames(1);
}
