#include "platform/core/routine_runner.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace vl {

RoutineId RoutineRunner::start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineWait& wait = routine.beginAsRoot();
  const RoutineId id = nextId_++;
  // Run at once up to the first wait. The routine object lives on the heap
  // through its coroutine frame, so moving the Entry later is harmless.
  auto handle = routine.handle();
  entries_.push_back(Entry{id, Ref<Component>(&owner), std::move(routine), &wait});
  ++resuming_;
  handle.resume();
  --resuming_;
  return id;
}

void RoutineRunner::stop(RoutineId id) {
  for (auto& e : entries_)
    if (e.id == id) e.stopped = true;
  if (resuming_ == 0) sweep();
}

void RoutineRunner::stopAll(const Component& owner) {
  for (auto& e : entries_)
    if (e.owner.get() == &owner) e.stopped = true;
  if (resuming_ == 0) sweep();
}

void RoutineRunner::stopAllBelow(const GameObject& object) {
  for (auto& e : entries_) {
    Component* c = e.owner.get();
    if (c && (&c->gameObject() == &object || c->gameObject().isDescendantOf(object))) e.stopped = true;
  }
  if (resuming_ == 0) sweep();
}

void RoutineRunner::clear() {
  for (auto& e : entries_) e.stopped = true;
  if (resuming_ == 0) {
    // Destroy in start order so locals unwind predictably.
    std::vector<Entry> old;
    old.swap(entries_);
  }
}

void RoutineRunner::resume(Entry& e) {
  RoutineWait& w = *e.wait;
  w.kind = WaitKind::none;
  w.leaf.resume();
}

void RoutineRunner::resumeTimed(double now, std::uint64_t frame) {
  ++resuming_;
  // Index loop: routines started while resuming append entries that must not
  // run in this pass (they already ran up to their first wait).
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.wait->finished || !e.owner) continue;
    const RoutineWait& w = *e.wait;
    const bool due = (w.kind == WaitKind::frame && frame > w.afterFrame) ||
                     (w.kind == WaitKind::seconds && frame > w.afterFrame && now + 1e-9 >= w.until);
    if (due) resume(entries_[i]);
  }
  --resuming_;
  sweep();
}

void RoutineRunner::resumeEndOfFrame() {
  ++resuming_;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (e.stopped || e.wait->finished || !e.owner) continue;
    if (e.wait->kind == WaitKind::endOfFrame) resume(entries_[i]);
  }
  --resuming_;
  sweep();
}

void RoutineRunner::sweep() {
  if (resuming_ != 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.stopped || e.wait->finished || !e.owner; });
}

}  // namespace vl
