/*
 * Carries a component's switching on and off, its named operations and its timed work. setEnabled
 * fires the life callbacks, bind fills a map that call looks up by name, and routines and delayed
 * calls are handed to the engine together with this component, so they can be cancelled per
 * component.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"

namespace vl {

Component::~Component() = default;

// Needs an owner; unlike isActiveAndEnabled, this does not test for one.
Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored at this point; only the callbacks are skipped while the scene is
  // not running or the object is inactive.
  if (!owner_ || !owner_->scene().running() || !owner_->activeInHierarchy()) return;
  if (enabled) {
    if (!life_.awoken) {
      life_.awoken = true;
      awake();
    }
    // enabled_ is read again because awake() may have switched the component off. onEnable is then
    // skipped, and so is its matching onDisable.
    if (!life_.enabledCalled && enabled_) {
      life_.enabledCalled = true;
      onEnable();
    }
  } else if (life_.enabledCalled) {
    // Cleared before the callback, so switching off again from inside it cannot run onDisable
    // twice.
    life_.enabledCalled = false;
    onDisable();
  }
}

void Component::bind(std::string name, std::function<void()> op) {
  // Wrapped to ignore its argument, so both kinds share one map; binding a used name replaces the
  // old operation.
  operations_[std::move(name)] = [op = std::move(op)](const Arg&) { op(); };
}

void Component::bind(std::string name, std::function<void(const Arg&)> op) {
  operations_[std::move(name)] = std::move(op);
}

bool Component::hasOperation(std::string_view name) const { return operations_.contains(std::string(name)); }

bool Component::call(std::string_view name, const Arg& arg) {
  auto it = operations_.find(std::string(name));
  if (it == operations_.end()) {
    log::warn("Operation", std::string(name) + " is not an operation of " + (owner_ ? owner_->path() : "?"));
    return false;
  }
  // Copy: the operation may rebind itself or destroy nothing yet (objects go
  // at the end of the frame), but rebinding would free the running function.
  auto op = it->second;
  op(arg);
  return true;
}

Action Component::action(std::string name, Arg arg) { return Action{Ref<Component>(this), std::move(name), std::move(arg)}; }

RoutineId Component::startRoutine(Routine routine) {
  // Only an inactive object blocks a routine: a disabled component on an active object may still
  // start one. An id of 0 means not started.
  if (!isActiveAndEnabled() && !(owner_ && owner_->activeInHierarchy())) {
    // Inactive objects cannot run routines; the routine is dropped.
    log::warn("Routine", "not started: " + (owner_ ? owner_->path() : std::string("?")) + " is inactive");
    return 0;
  }
  return engine().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) { engine().routines().stop(id); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }

void Component::invoke(std::string_view operation, float seconds) { invoke(operation, seconds, nullptr); }

void Component::invoke(std::string_view name, float seconds, std::function<void()> fn) {
  Engine& e = engine();
  // An interval of 0 marks a single call. With 1.5 seconds at time 10 it is due at 11.5.
  e.delayedCalls().add(*this, name, e.time().time + seconds, 0, e.time().frame, std::move(fn));
}

void Component::invokeRepeating(std::string_view operation, float first, float interval) {
  invokeRepeating(operation, first, interval, nullptr);
}

void Component::invokeRepeating(std::string_view name, float first, float interval, std::function<void()> fn) {
  Engine& e = engine();
  // A 0 here would look like the single call that invoke() adds. The assert is gone in builds with
  // NDEBUG, so callers must keep to this themselves.
  assert(interval > 0 && "a repeated call needs a positive interval");
  e.delayedCalls().add(*this, name, e.time().time + first, interval, e.time().frame, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) { engine().delayedCalls().cancel(*this, name); }
void Component::cancelInvoke() { engine().delayedCalls().cancelAll(*this); }
bool Component::isInvoking(std::string_view name) const { return engine().delayedCalls().pending(*this, name); }

}  // namespace vl
