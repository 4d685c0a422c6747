#pragma once
// Input: what the player's fingers, mouse and keys did, as one state per frame.
//
// Reading (game code): `vl::input()` answers for the current frame.
//   - Fingers: `touchCount()` and `touches()`, each with an id, a position, its
//     movement this frame and a phase (began, moved, stationary, ended). A
//     finger lifted this frame is still listed, with phase `ended`, and is gone
//     the frame after. The mouse's left button counts as one finger (id
//     `kMouseTouchId`) while it is held, so the desktop plays like a phone.
//   - The primary pointer: the mouse, or the finger that landed while no
//     pointer was held (a second finger never takes over from the first). `pointerHeld()`, `pointerPressed()` (went down this
//     frame), `pointerReleased()` (came up this frame), `pointerPosition()` and
//     `pointerDelta()` (movement this frame). After a release the position
//     stays where the pointer came up; the mouse also moves it while hovering.
//   - Keys by name: SDL key names lower-cased ("a", "space", "f11", "return").
//     The phone's back key (and Escape on desktop) is the key "back".
//   - The multi-touch switch: while `multiTouchEnabled()` is off only the first
//     finger counts; fingers that land beside it are ignored until they lift,
//     and switching it off drops every finger but the primary one.
// Positions are screen pixels from the bottom-left corner (platform/ui/screen.h).
//
// Frame rule: events are queued as they arrive and become this frame's state
// in `beginFrame()`, which the engine's input phase runs (platform/input/physics.h,
// installInputAndPhysics). So the state never changes inside a frame, and
// every pressed or released flag (pointer, key, finger phase began/ended) is
// true for exactly one frame. A down and an up that both arrive before the
// same frame make that frame see pressed AND released, with the pointer no
// longer held; the automation driver therefore injects them one frame apart.
//
// Feeding (app and automation driver only): `feed(SDL_Event)` for the app's
// event pump, and the inject* calls, which queue exactly what the matching
// real events would, so a scripted tap is indistinguishable from a real one.
// SDL's mouse events made up from touches, and its touches made up from the
// mouse, are dropped, so nothing counts twice.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/math.h"

union SDL_Event;

namespace vl {

enum class TouchPhase { began, moved, stationary, ended };

struct Touch {
  std::int64_t id = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement this frame, pixels
  TouchPhase phase = TouchPhase::began;
};

inline constexpr std::int64_t kMouseTouchId = -1;

// One finger of an injected multi-finger state.
struct FingerPoint {
  std::int64_t id = 0;
  Vec2 position{0, 0};
};

class Input {
 public:
  // --- Reading ----------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  std::span<const Touch> touches() const { return touches_; }
  // The touch at `index` in landing order; an empty touch when out of range.
  Touch touch(int index) const;

  bool pointerHeld() const { return pointer_.held; }
  bool pointerPressed() const { return pointer_.pressed; }
  bool pointerReleased() const { return pointer_.released; }
  Vec2 pointerPosition() const { return pointer_.position; }
  // Zero in the frame of a press, like a finger's first frame.
  Vec2 pointerDelta() const { return pointer_.delta; }

  bool keyHeld(std::string_view name) const;
  bool keyPressed(std::string_view name) const;
  bool keyReleased(std::string_view name) const;
  // For a piece that handles a key press for itself (an open dialog and the
  // back key): true when the key was pressed this frame, and from then on
  // keyPressed reads false for the rest of the frame, so nothing else acts on it.
  bool takeKeyPress(std::string_view name);

  bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // --- Feeding ------------------------------------------------------------------
  void feed(const SDL_Event& event);
  void injectPointerDown(Vec2 pixels);
  void injectPointerMove(Vec2 pixels);
  void injectPointerUp(Vec2 pixels);
  // The fingers now on the screen are exactly these: new ids land, known ids
  // move, ids not listed lift where they last were.
  void injectTouches(std::span<const FingerPoint> fingers);
  void injectTouchDown(std::int64_t id, Vec2 pixels);
  void injectTouchMove(std::int64_t id, Vec2 pixels);
  void injectTouchUp(std::int64_t id, Vec2 pixels);
  void injectKeyDown(std::string_view name);
  void injectKeyUp(std::string_view name);

  // Rolls the frame: last frame's flags and lifted fingers go, then every
  // queued event applies in arrival order.
  void beginFrame();
  // Forgets everything (state and queue); multi-touch back on.
  void reset();

  // "A" -> "a", "Escape" and "AC Back" -> "back".
  static std::string keyName(std::string_view sdlName);

 private:
  // A mouse move drags the mouse finger while the button is held, else it
  // only moves the hovering pointer.
  enum class EventKind { fingerDown, fingerMove, fingerUp, mouseMove, keyDown, keyUp };
  struct Event {
    EventKind kind;
    std::int64_t id = 0;
    Vec2 position{0, 0};
    std::string key;
  };
  struct PointerState {
    bool held = false, pressed = false, released = false;
    Vec2 position{0, 0};
    Vec2 delta{0, 0};
  };
  struct KeyState {
    bool held = false, pressed = false, released = false;
  };

  void apply(const Event& e);
  Touch* findTouch(std::int64_t id);

  std::vector<Event> queue_;
  std::vector<Touch> touches_;
  std::unordered_set<std::int64_t> ignored_;  // fingers the multi-touch switch keeps out
  std::unordered_map<std::string, KeyState> keys_;
  PointerState pointer_;
  std::int64_t primaryId_ = 0;
  bool primaryActive_ = false;
  bool multiTouch_ = true;
};

// The input of this process.
Input& input();

}  // namespace vl
