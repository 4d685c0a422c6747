// Input state: one-frame flags, real SDL events against injected ones, the
// multi-touch switch and keys by name.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace vl {
namespace {

// SDL gives mouse positions in window pixels with y counted from the top, while Input reports y
// from the bottom. A `which` of SDL_TOUCH_MOUSEID marks a button event that SDL made from a
// finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// `buttons` is the mask of buttons held during the motion: 0 is a hover, SDL_BUTTON_LMASK a drag.
SDL_Event mouseMotion(int x, int y, Uint32 buttons, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.state = buttons;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Finger positions are fractions of the window, again from the top: on a 1280 x 720 screen 0.75,
// 0.25 is pixel 960, 540 from the bottom. The default device is an ordinary touch device;
// SDL_MOUSE_TOUCHID marks a finger that SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny, SDL_TouchID device = 3) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

// Sets the keycode but leaves the scancode at zero, so these tests rest on keycodes alone.
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Everything a reader can see, as text, so two states compare in one line.
std::string describe(const Input& in, const std::vector<std::string>& keys) {
  std::ostringstream s;
  s << "held " << in.pointerHeld() << " pressed " << in.pointerPressed() << " released " << in.pointerReleased()
    << " at " << in.pointerPosition().x << "," << in.pointerPosition().y << " moved " << in.pointerDelta().x << ","
    << in.pointerDelta().y << " |";
  // Touches are written in list order, so two states with the same fingers in a different order do
  // not compare equal.
  for (const Touch& t : in.touches())
    s << " touch " << t.id << "@" << t.position.x << "," << t.position.y << " d" << t.deltaPosition.x << ","
      << t.deltaPosition.y << " phase " << static_cast<int>(t.phase);
  // Three digits per key, held, pressed, released: "a 110" is a key that went down in this frame.
  for (const auto& k : keys) s << " | " << k << " " << in.keyHeld(k) << in.keyPressed(k) << in.keyReleased(k);
  return s.str();
}

class InputTest : public ::testing::Test {
 protected:
  // The screen is shared state that turns window y into y from the bottom. Setting it for each
  // test keeps a size left by another test out of the expected numbers.
  InputTest() { screen() = Screen{1280, 720}; }
  Input in;
};

TEST_F(InputTest, PressAndReleaseFlagsLastExactlyOneFrame) {
  // Injected events wait for beginFrame(), so each block here injects first, begins the frame and
  // then reads.
  in.injectPointerDown({100, 200});
  in.injectKeyDown("space");
  in.beginFrame();
  EXPECT_TRUE(in.pointerPressed() && in.pointerHeld());
  EXPECT_TRUE(in.keyPressed("space") && in.keyHeld("space"));
  EXPECT_EQ(in.pointerPosition(), Vec2(100, 200));

  // A frame without events ends the pressed flags but not the held ones.
  in.beginFrame();
  EXPECT_FALSE(in.pointerPressed());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_FALSE(in.keyPressed("space"));
  EXPECT_TRUE(in.keyHeld("space"));

  in.injectPointerUp({110, 190});
  in.injectKeyUp("space");
  in.beginFrame();
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_TRUE(in.keyReleased("space"));
  EXPECT_EQ(in.pointerPosition(), Vec2(110, 190)) << "the pointer stays where it came up";
  ASSERT_EQ(in.touchCount(), 1) << "a lifted finger is listed in its last frame";
  EXPECT_EQ(in.touch(0).phase, TouchPhase::ended);

  in.beginFrame();
  EXPECT_FALSE(in.pointerReleased());
  EXPECT_FALSE(in.keyReleased("space"));
  EXPECT_EQ(in.touchCount(), 0);
}

// A tap shorter than a frame must not get lost: both flags show together, and held is already
// false.
TEST_F(InputTest, DownAndUpBeforeOneFrameShowBothFlags) {
  in.injectPointerDown({50, 50});
  in.injectPointerUp({50, 50});
  in.beginFrame();
  EXPECT_TRUE(in.pointerPressed());
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  in.beginFrame();
  EXPECT_FALSE(in.pointerPressed() || in.pointerReleased() || in.pointerHeld());
}

TEST_F(InputTest, FingerPhasesAndMovementPerFrame) {
  in.injectTouchDown(4, {10, 10});
  in.injectTouchMove(4, {12, 10});  // movement in the landing frame is not a delta
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::began);
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(0, 0));
  EXPECT_EQ(in.pointerDelta(), Vec2(0, 0));

  // Counted from 12,10, where the last frame ended: 3,4 and then 5,4 add up to 8,8.
  in.injectTouchMove(4, {15, 14});
  in.injectTouchMove(4, {20, 18});
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::moved);
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(8, 8)) << "moves of one frame add up";
  EXPECT_EQ(in.pointerDelta(), Vec2(8, 8));

  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::stationary);
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(0, 0));
}

TEST_F(InputTest, SecondFingerNeverTakesThePrimaryPointer) {
  in.injectTouchDown(1, {10, 10});
  in.injectTouchDown(2, {500, 500});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.pointerPosition(), Vec2(10, 10));
  // The primary finger lifts while the other one moves in the same frame; the pointer must neither
  // jump to finger 2 nor take its movement.
  in.injectTouchUp(1, {10, 10});
  in.injectTouchMove(2, {520, 500});
  in.beginFrame();
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_EQ(in.pointerPosition(), Vec2(10, 10));
  in.beginFrame();
  EXPECT_FALSE(in.pointerHeld()) << "finger 2 is still down but is not the pointer";
  EXPECT_EQ(in.touchCount(), 1);
}

// The same gestures once as SDL events and once injected must read the same
// in every frame.
TEST_F(InputTest, InjectedGesturesEqualRealEvents) {
  // `real` is fed SDL events and the fixture's `in` the injected calls. Neither sees the other's
  // input, so a difference in the text is a difference between the two routes.
  Input real;
  const std::vector<std::string> keys{"back", "a", "f11", "space"};
  struct Step {
    std::function<void()> feedReal, inject;
  };
  auto r = [&](SDL_Event e) { real.feed(e); };
  // The fingers in pixels from the bottom: 0.25 * 1280 = 320 and 0.5 * 720 = 360 for `a`, 0.3125 *
  // 1280 = 400 for `a2`. These fractions are exact in binary, so the positions can compare as text
  // without a tolerance.
  const FingerPoint a{7, {320, 360}}, b{9, {960, 540}}, a2{7, {400, 360}};
  // One entry is one frame, and state carries over from entry to entry, so their order matters.
  // Mouse y is turned by hand: 620 from the top is 100 from the bottom.
  const std::vector<Step> steps{
      {[&] { r(mouseMotion(100, 620, 0)); }, [&] { in.injectPointerMove({100, 100}); }},
      {[&] { r(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 420)); }, [&] { in.injectPointerDown({200, 300}); }},
      {[&] { r(mouseMotion(250, 400, SDL_BUTTON_LMASK)); }, [&] { in.injectPointerMove({250, 320}); }},
      {[&] { r(mouseButton(SDL_MOUSEBUTTONUP, 250, 400)); }, [&] { in.injectPointerUp({250, 320}); }},
      {[&] {
         r(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
         // The injected side has no counterpart to this event. If Input counted it, the real side
         // would show one touch too many.
         r(mouseButton(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_TOUCH_MOUSEID));  // SDL's copy of the finger
       },
       [&] { in.injectTouches(std::vector{a}); }},
      {[&] {
         r(finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
         r(finger(SDL_FINGERMOTION, 7, 0.3125f, 0.5f));
         r(mouseMotion(400, 360, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID));
       },
       [&] { in.injectTouches(std::vector{a2, b}); }},
      {[&] { r(finger(SDL_FINGERUP, 7, 0.3125f, 0.5f)); }, [&] { in.injectTouches(std::vector{b}); }},
      {[&] {
         r(finger(SDL_FINGERUP, 9, 0.75f, 0.25f));
         // Likewise without a counterpart: the frame must show finger 9 lifting and no new finger
         // 0.
         r(finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // SDL's copy of the mouse
       },
       [&] { in.injectTouches({}); }},
      {[&] {
         r(key(SDL_KEYDOWN, SDLK_ESCAPE));
         r(key(SDL_KEYDOWN, SDLK_a));
         r(key(SDL_KEYDOWN, SDLK_F11));
       },
       [&] {
         in.injectKeyDown("back");
         in.injectKeyDown("a");
         // Injected in capitals but looked up as "f11" in `keys`, so this also covers the case of
         // injected names.
         in.injectKeyDown("F11");
       }},
      {[&] {
         // The repeat has no injected twin either; a second press of "a" on the real side would
         // make the texts differ.
         r(key(SDL_KEYDOWN, SDLK_a, /*repeat=*/true));
         r(key(SDL_KEYUP, SDLK_ESCAPE));
         r(key(SDL_KEYDOWN, SDLK_SPACE));
       },
       [&] {
         in.injectKeyUp("back");
         in.injectKeyDown("space");
       }},
      {[] {}, [] {}},
  };
  // Both sides begin their frame after both are fed, and they are compared in every frame, so a
  // flag that shows a frame late is caught as well.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].feedReal();
    steps[i].inject();
    real.beginFrame();
    in.beginFrame();
    EXPECT_EQ(describe(real, keys), describe(in, keys)) << "frame " << i;
  }
  EXPECT_TRUE(in.keyHeld("a") && !in.keyPressed("a")) << "a key repeat is no new press";
}

TEST_F(InputTest, PhoneBackKeyAndDesktopEscapeAreTheBackKey) {
  for (SDL_Keycode sym : {SDLK_AC_BACK, SDLK_ESCAPE}) {
    // A new Input for each key: with a shared one, "back" would still be held from the first key
    // when the second goes down.
    Input fresh;
    fresh.feed(key(SDL_KEYDOWN, sym));
    fresh.beginFrame();
    EXPECT_TRUE(fresh.keyPressed("back")) << SDL_GetKeyName(sym);
    EXPECT_TRUE(fresh.keyHeld("Back")) << "names are not case sensitive";
  }
}

TEST_F(InputTest, MultiTouchSwitchKeepsOnlyTheFirstFinger) {
  in.setMultiTouchEnabled(false);
  in.injectTouchDown(1, {10, 10});
  in.injectTouchDown(2, {20, 20});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 1);

  // The ignored finger stays out after the first one lifts, until it lifts too.
  in.injectTouchUp(1, {10, 10});
  // Finger 2 is moved in two frames because the first still lists finger 1 as ended. The count can
  // drop to 0 in the second, and a move must not let the ignored finger in.
  in.injectTouchMove(2, {30, 30});
  in.beginFrame();
  in.injectTouchMove(2, {40, 40});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.pointerHeld());
  // The ignored finger lifts and a new one lands within one frame; the new one counts at once and
  // becomes the pointer.
  in.injectTouchUp(2, {40, 40});
  in.injectTouchDown(3, {50, 50});
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 3);
  EXPECT_TRUE(in.pointerPressed());

  // Back on: a second finger counts; off again: it is dropped.
  in.setMultiTouchEnabled(true);
  in.injectTouchDown(4, {60, 60});
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 2);
  // Finger 4 goes without an up event, and finger 3, which landed earlier, stays.
  in.setMultiTouchEnabled(false);
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).id, 3);
}

TEST_F(InputTest, MouseCoordinatesTurnIntoPixelsFromTheBottom) {
  // The top left corner of the window is 0,0 to SDL and 0,720 here.
  in.feed(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0));
  in.beginFrame();
  EXPECT_EQ(in.pointerPosition(), Vec2(0, 720));
  in.feed(finger(SDL_FINGERDOWN, 5, 1.0f, 1.0f));
  in.beginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  // A held mouse button is listed as a touch under its own id, next to the fingers.
  EXPECT_EQ(in.touch(0).id, kMouseTouchId);
  // The bottom right corner, 1,1 as fractions, becomes 1280,0.
  EXPECT_EQ(in.touch(1).position, Vec2(1280, 0));
}

}  // namespace
}  // namespace vl
