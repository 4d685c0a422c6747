#pragma once
// Physics: touch shapes on objects, rays into the 3D world, point tests and
// trigger contacts in the 2D world, and presses of the pointer on 3D shapes.
// There are no bodies and no forces; shapes exist to be touched and to notice
// each other.
//
// Shapes are components. Only active, enabled shapes of the running scenes
// (the persistent one and the active one) take part.
//   3D: `BoxCollider` (center, size) and `SphereCollider` (center, radius),
//       in the object's local space, so the object's rotation and scale apply.
//       A box follows every scale exactly; a sphere stays round, with its
//       radius scaled by the largest of the object's world scale axes.
//   2D: `BoxCollider2D` (offset, size) and `CircleCollider2D` (offset, radius)
//       lie in the object's local x/y plane and are tested in world x/y (z is
//       ignored): a box turns and scales with its object, a circle's radius
//       scales by the larger of the world x and y scales.
//
// Rays (`physics::raycast`): the nearest shape the ray enters within
// maxDistance. A ray that starts inside a shape does not hit that shape.
//
// 2D point tests (`physics2d::overlapPoint(All)`, and `physics2d::raycast`
// for a pointer's ray): every shape containing the point (edges count),
// topmost first: lowest world z first (the game's 2D cameras look along +Z,
// so lower z is nearer the viewer), and among equal z the one later in tree
// order first (created later, laid on top).
//
// 2D trigger contacts, in the engine's physics phase: a pair of overlapping 2D
// shapes on two different objects, at least one of them a trigger, is a
// contact. Every active, enabled component of either object that also derives
// from `TriggerListener2D` hears, with the other object's shape:
//   onTriggerEnter2D  in the step the contact starts, once;
//   onTriggerStay2D   in every step the shapes overlap, the first included
//                     (after its enter);
//   onTriggerExit2D   once, when the contact ends: in the first step that
//                     finds the two apart, or finds one of them no longer
//                     taking part (its shape disabled, its object inactive, or
//                     destroyed earlier in the frame, before this step);
//                     it hears nothing more until they touch again.
// A shape destroyed while in contact (its object destroyed after the
// frame's physics step, or its scene ending) ends its contacts as it is taken
// apart, in the frame's destruction phase: the other object hears
// onTriggerExit2D(the going shape) then, while both still exist, unless the
// other is going in the same sweep (destroyed too, or in the same ending
// scene). An object that is destroyed hears nothing more itself.
// Order within one step: first every exit, then every enter, then every
// stay; within each group the contacts in tree order (of the earlier shape,
// then the later one; exits in the order of the step before), and within a
// contact the earlier object first. Events are told after the step's search,
// so a listener that moves, switches off or destroys shapes changes what the
// next step finds, not this one. No body component is needed.
//
// Pointer presses on 3D shapes, in the engine's input phase after the input
// state is rolled: when the primary pointer goes down and the UI does not
// claim that spot (`setUiBlocksPointer`), a ray from `Camera::main()` finds
// the shape under it. Components of that shape's object deriving from
// `PointerListener3D` hear `onPointerDown()`, then `onPointerDrag()` on every
// later frame the pointer stays held, and on release `onPointerUp()`, followed
// by `onPointerUpAsButton()` when the pointer came up over the same shape.
// A press and a release in the same frame give down, up, up-as-button. The
// UI is asked about presses only; a release always reaches the pressed shape.
//
// Setup: PlatformSystems (platform/os/platform_systems.h) calls
// `installInputAndPhysics(engine)` once, before any other input hook (the
// UI's goes after it), so every input reader in the frame sees the rolled
// state.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/camera.h"
#include "platform/core/component.h"
#include "platform/core/hook_id.h"
#include "platform/core/math.h"

namespace vl {

class Engine;
class GameObject;

// --- 3D ------------------------------------------------------------------------

class Collider : public Component {
 public:
  // Distance along the world ray to where it enters this shape, if it does.
  virtual std::optional<float> intersect(const Ray& ray) const = 0;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  std::optional<float> intersect(const Ray& ray) const override;
};

class SphereCollider : public Collider {
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  std::optional<float> intersect(const Ray& ray) const override;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0;
};

inline constexpr float kInfiniteDistance = 1e30f;

namespace physics {
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfiniteDistance);
// The shape a pointer press at `pixels` reaches, found as the presses below
// find it: a ray from Camera::main(), nothing on the letterbox bars. The UI
// is not asked here.
std::optional<RaycastHit> pointerRaycast(Vec2 pixels);
}  // namespace physics

// Screen pixels plus a depth (along the camera's forward, from the camera,
// as `Camera::worldToScreenPoint` gives it) back to a world point.
Vec3 screenToWorldPoint(const Camera& camera, Vec3 screenPoint);

// --- 2D ------------------------------------------------------------------------

// Where a 2D shape lies in world x/y this frame.
struct WorldShape2D {
  bool circle = false;
  std::array<Vec2, 4> corners{};  // a box's, counter-clockwise for an unmirrored object
  Vec2 center{0, 0};              // a circle's
  float radius = 0;
  Vec2 boundsMin{0, 0}, boundsMax{0, 0};
};

class Collider2D : public Component {
 public:
  Collider2D();
  Vec2 offset{0, 0};
  bool isTrigger = false;

  virtual WorldShape2D worldShape() const = 0;
  bool containsPoint(Vec2 world) const;
  bool overlaps(const Collider2D& other) const;
  // Identity across frames (addresses can be reused once an object is gone).
  std::uint64_t serial() const { return serial_; }
  void onDestroy() override;

 private:
  std::uint64_t serial_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  WorldShape2D worldShape() const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  WorldShape2D worldShape() const override;
};

namespace physics2d {
Collider2D* overlapPoint(Vec2 world);
std::vector<Collider2D*> overlapPointAll(Vec2 world);
// A 3D ray through the 2D world: each shape is met where the ray crosses its
// object's z plane (ahead of the origin). Topmost first, as above; for a ray
// from an orthographic camera along +Z this is overlapPoint of its x/y.
std::vector<Collider2D*> raycastAll(const Ray& ray);
Collider2D* raycast(const Ray& ray);
// Finds the contacts that ended, started and go on since the last call and
// tells the listeners; the physics phase runs it once a frame.
void updateTriggers();
}  // namespace physics2d

// --- Listeners -------------------------------------------------------------------
// Mixed into a component: `class Shoe : public Component, public PointerListener3D`.

class TriggerListener2D {
 public:
  virtual ~TriggerListener2D() = default;
  virtual void onTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void onTriggerStay2D(Collider2D& /*other*/) {}
  virtual void onTriggerExit2D(Collider2D& /*other*/) {}
};

class PointerListener3D {
 public:
  virtual ~PointerListener3D() = default;
  virtual void onPointerDown() {}
  virtual void onPointerDrag() {}
  virtual void onPointerUp() {}
  virtual void onPointerUpAsButton() {}
};

// --- Wiring ---------------------------------------------------------------------

// The UI answers whether it lies over a pointer position (pixels); a press
// there reaches no 3D shape. Null: nothing blocks.
void setUiBlocksPointer(std::function<bool(Vec2 pixels)> blocks);

// Input phase: roll the input state, then deliver pointer presses to 3D
// shapes. Physics phase: 2D trigger contacts. Also forgets the input, the
// contacts and the UI hook of an earlier engine. Returns the input hook,
// then the physics hook.
std::array<HookId, 2> installInputAndPhysics(Engine& engine);

}  // namespace vl
