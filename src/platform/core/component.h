#pragma once
// Behaviour components: the game's code lives in subclasses of Component that
// sit on objects of the tree.
//
// Lifecycle (the engine's order, relied on everywhere; the frame's phases are
// listed in platform/core/engine.h):
//   awake      once, when the component first finds itself on an object that
//              is active in the hierarchy of a running scene: at scene start
//              (every awake of the scene, in tree order, before any enable),
//              when its object is first activated, or when it is added to an
//              active object of a running scene.
//   onEnable   each time it becomes enabled and active in the hierarchy.
//   start      once, before its first update, at the start of the frame's
//              update phase (in tree order).
//   update     once a frame while active and enabled, in tree order.
//   lateUpdate once a frame after every update, routine, delayed call, tween
//              and animation of that frame.
//   onDisable  each time it stops being enabled and active in the hierarchy,
//              and before destruction.
//   onDestroy  once, at the end of the frame in which its object was
//              destroyed (or when its scene ends), if it had awakened.
// Deactivating an object stops the routines of every component below it;
// disabling a component does not. Delayed calls keep running while inactive
// and end when the component is destroyed.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/operation.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vl {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // --- Operations by name ---------------------------------------------------
  void bind(std::string name, std::function<void()> op);
  void bind(std::string name, std::function<void(const Arg&)> op);
  bool hasOperation(std::string_view name) const;
  // Runs the bound operation; false (and a log line) when there is none.
  bool call(std::string_view name, const Arg& arg = {});
  Action action(std::string name, Arg arg = {});

  // --- Timed routines -------------------------------------------------------
  // Runs the routine at once up to its first wait; it then belongs to this
  // component (see the lifecycle above).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // --- Delayed and repeated calls by operation name -------------------------
  // The operation runs `seconds` later (a zero delay still waits for the next
  // frame). The name goes to the debug log and is what cancelInvoke matches.
  void invoke(std::string_view operation, float seconds);
  void invoke(std::string_view name, float seconds, std::function<void()> fn);
  void invokeRepeating(std::string_view operation, float first, float interval);
  void invokeRepeating(std::string_view name, float first, float interval, std::function<void()> fn);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();  // every delayed call of this component
  bool isInvoking(std::string_view name) const;

  // --- Lifecycle steps (override what you need) -----------------------------
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Engine bookkeeping; game code does not touch these.
  struct LifeState {
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // onEnable ran without a matching onDisable
    bool destroyed = false;
  };
  LifeState& lifeState() { return life_; }
  void attach(GameObject& owner) { owner_ = &owner; }

 private:
  using Operation = std::function<void(const Arg&)>;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  LifeState life_;
  std::unordered_map<std::string, Operation> operations_;
};

}  // namespace vl
