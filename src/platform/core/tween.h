#pragma once
// Tweens: timed moves, turns, scales and value sweeps that advance once per
// frame (phase 6 of the frame, see platform/core/engine.h).
//
// Start one with a builder from `vl::tween` and chain its options in the same
// statement:
//
//   tween::moveLocal(panel, {0, -550, 0}, 1.0f).ease(Ease::easeSpring).delay(0.1f)
//       .onComplete(*this, "LowerButtonsAnimation");
//   tween::scale(button, {0.9f, 0.9f, 0.9f}, 1.0f).loopPingPong();
//   tween::rotateWorldY(seller, -90, 1.0f).onComplete([this] { startWalkToShoe(); });
//   tween::rotateLocalZ(item, 30, 0).speed(100);          // 100 degrees a second
//   tween::moveWorld(item, target, 0).speed(10).replaceRunning();
//   tween::value(*this, 1.0f, 0.0f, 0.5f, [this](float a) { setAlpha(a); });
//   TweenId id = tween::scaleXY(item, {1.2f, 1.2f}, 0.3f);  // keep to cancel
//
// With `.speed(...)` the duration argument is ignored (pass 0). Ease codes
// stored in scene data become an Ease through easeFromCode (platform/core/ease.h).
//
// What a tween drives:
//   position  local or world, all three axes or one (x, y, z). A UI element's
//             anchored position is its local x, y (platform/core/transform.h), so
//             moveAnchoredX/Y/Z are the local moves under the names UI code
//             uses.
//   rotation  Euler angles in degrees, local or world. The angles run
//             numerically from the current ones (read back in 0..360) to the
//             target, so a turn from 350 to 0 goes the long way round, 350
//             degrees down, and a target of -90 from 0 turns through -45.
//             Pass the angles you want to land on. Single-axis turns (x, y, z)
//             change only that angle and leave the others as they are in
//             each frame; with a pitch past +-90 the other two read back
//             changed, so keep single-axis turns to upright objects.
//   turn      rotateAround: a turn by a number of degrees about a world axis
//             through the object's position, added to whatever else turns it.
//   scale     local scale, all axes, x, y, z or x and y together.
//   value     a float or a Color sweep; the callback receives the value every
//             frame. It belongs to an owner (object or component) and ends
//             with it.
//
// Timing and order (the rules game code relies on):
//   - The start value is taken when the tween first advances, after its
//     delay, not when it is made; `.from(...)` fixes it instead. A tween with
//     a speed works out its duration (distance / speed) at that moment too.
//   - A tween made before the tween phase of a frame (scene build, update,
//     routines, delayed calls) first advances in that frame's tween phase by
//     the whole frame time; a 1 s tween at 60 frames a second ends in its
//     60th advance. A tween made during the tween phase (a completion or a
//     value callback) first advances in the next frame. A tween made after the
//     phase (animation, late update, render) also waits for the next frame.
//   - The delay counts down in the tween phase; the part of the frame left
//     after it runs out already moves the tween, so delay + duration is the
//     time from the start to the end, within one frame.
//   - Tweens advance in the order they were made. When several drive one
//     object, the one made last writes last and shows; when it starts in the
//     same frame as an earlier one, its start value already holds the
//     earlier one's step of that frame. Single-axis tweens write only their
//     axis, so moves of x and y run side by side.
//   - On its last frame a tween writes exactly its target (a world target up
//     to the rounding of the parents' matrices) and then calls its
//     completion, in the order of the tweens, in that same frame.
//   - loopPingPong runs back and forth for ever (the way back plays the ease
//     backwards); it never completes. Each end is hit exactly.
//   - Deactivating an object does not stop its tweens. A tween ends silently
//     (no completion) when its object or owner is destroyed — that includes
//     the end of its scene — or when it is cancelled. An object destroyed
//     during a frame is still written until it is taken apart at the end of
//     that frame.
//   - pauseAll holds every tween that exists at that moment (also those still
//     in their delay); tweens made afterwards run. resumeAll lets them go on.
//
// Depends on: the engine (`vl::engine().tweens()`), transforms, Refs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ease.h"
#include "platform/core/math.h"
#include "platform/core/operation.h"
#include "platform/core/ref.h"

namespace vl {

class GameObject;
class Component;
class Tweens;
struct Tween;  // platform/core/tween_internal.h

// Names one tween; stays safe to use after the tween has ended.
struct TweenId {
  std::uint64_t value = 0;
  bool valid() const { return value != 0; }
  friend bool operator==(TweenId, TweenId) = default;
};

// What a value tween belongs to: it ends when that object or component goes.
struct TweenOwner {
  TweenOwner(GameObject& object);
  TweenOwner(Component& component);
  Ref<Object> life;
  GameObject* object;  // the component's object for a component owner
};

// Options of a tween just made. Call them in the statement that makes it;
// on a tween that has already ended they do nothing.
class TweenBuilder {
 public:
  TweenBuilder(Tweens& tweens, TweenId id) : tweens_(&tweens), id_(id) {}

  TweenBuilder& ease(Ease curve);
  TweenBuilder& delay(float seconds);
  // Units (or degrees) per second instead of the duration; the duration is
  // the distance to the target over this speed. 0 or less: no time at all.
  TweenBuilder& speed(float perSecond);
  TweenBuilder& loopPingPong();
  // Start here instead of where the object stands when the tween begins. A
  // single-axis tween takes the float; rotations take Euler angles.
  TweenBuilder& from(const Vec3& start);
  TweenBuilder& from(float start);
  // Runs once when the tween reaches its target (never for a ping-pong).
  TweenBuilder& onComplete(std::function<void()> fn);
  TweenBuilder& onComplete(Action action);
  TweenBuilder& onComplete(Component& target, std::string operation);
  // Cancels, at once, the object's other tweens of the same kind (moves for
  // a move, turns for a turn, scales for a scale): the new move replaces the
  // running move. Value tweens have no kind and are left alone.
  TweenBuilder& replaceRunning();

  TweenId id() const { return id_; }
  operator TweenId() const { return id_; }

 private:
  Tween* tween() const;
  Tweens* tweens_;
  TweenId id_;
};

// The engine's list of tweens (one per engine: `vl::engine().tweens()`).
class Tweens {
 public:
  Tweens();
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Engine phase 6: every tween advances by dt seconds and writes its target.
  void update(float dt);
  // Ends every tween silently (the engine's end; tests).
  void clear();
  // Tweens that have not ended (also paused, delayed and just made ones).
  std::size_t size() const;

  void cancel(TweenId id);
  // Every tween of the object (also value tweens it or its components own);
  // returns how many were cancelled.
  int cancel(const GameObject& object);
  bool isTweening(const GameObject& object) const;
  bool isRunning(TweenId id) const;
  void pause(TweenId id);
  void resume(TweenId id);
  void pauseAll();
  void resumeAll();

  // Builder side: a new tween at the end of the order, and lookup by id.
  Tween& add();
  Tween* find(TweenId id);
  const Tween* find(TweenId id) const;
  // Ends the other tweens of the same kind on this tween's object.
  void replaceOthers(TweenId id);

 private:
  std::vector<Tween> running_;
  // Made during update(); they join running_ at its end, in order.
  std::vector<Tween> joining_;
  bool updating_ = false;
  std::uint64_t nextId_ = 1;
};

namespace tween {

// --- Position ---------------------------------------------------------------------
TweenBuilder moveLocal(GameObject& object, const Vec3& to, float seconds);
TweenBuilder moveWorld(GameObject& object, const Vec3& to, float seconds);
TweenBuilder moveLocalX(GameObject& object, float to, float seconds);
TweenBuilder moveLocalY(GameObject& object, float to, float seconds);
TweenBuilder moveLocalZ(GameObject& object, float to, float seconds);
TweenBuilder moveWorldX(GameObject& object, float to, float seconds);
TweenBuilder moveWorldY(GameObject& object, float to, float seconds);
TweenBuilder moveWorldZ(GameObject& object, float to, float seconds);
inline TweenBuilder moveAnchoredX(GameObject& element, float to, float seconds) {
  return moveLocalX(element, to, seconds);
}
inline TweenBuilder moveAnchoredY(GameObject& element, float to, float seconds) {
  return moveLocalY(element, to, seconds);
}
inline TweenBuilder moveAnchoredZ(GameObject& element, float to, float seconds) {
  return moveLocalZ(element, to, seconds);
}

// --- Rotation (Euler degrees) -------------------------------------------------------
TweenBuilder rotateLocal(GameObject& object, const Vec3& euler, float seconds);
TweenBuilder rotateWorld(GameObject& object, const Vec3& euler, float seconds);
TweenBuilder rotateLocalX(GameObject& object, float degrees, float seconds);
TweenBuilder rotateLocalY(GameObject& object, float degrees, float seconds);
TweenBuilder rotateLocalZ(GameObject& object, float degrees, float seconds);
TweenBuilder rotateWorldX(GameObject& object, float degrees, float seconds);
TweenBuilder rotateWorldY(GameObject& object, float degrees, float seconds);
TweenBuilder rotateWorldZ(GameObject& object, float degrees, float seconds);
// Turns by `degrees` about `worldAxis` through the object's own position.
TweenBuilder rotateAround(GameObject& object, const Vec3& worldAxis, float degrees, float seconds);

// --- Scale (local) -------------------------------------------------------------------
TweenBuilder scale(GameObject& object, const Vec3& to, float seconds);
TweenBuilder scaleX(GameObject& object, float to, float seconds);
TweenBuilder scaleY(GameObject& object, float to, float seconds);
TweenBuilder scaleZ(GameObject& object, float to, float seconds);
TweenBuilder scaleXY(GameObject& object, const Vec2& to, float seconds);

// --- Values ----------------------------------------------------------------------------
TweenBuilder value(TweenOwner owner, float from, float to, float seconds, std::function<void(float)> fn);
TweenBuilder value(TweenOwner owner, const Color& from, const Color& to, float seconds,
                   std::function<void(const Color&)> fn);

// --- Control (the engine's tweens) --------------------------------------------------------
void cancel(TweenId id);
int cancel(const GameObject& object);
bool isTweening(const GameObject& object);
bool isRunning(TweenId id);
void pauseAll();
void resumeAll();

}  // namespace tween
}  // namespace vl
