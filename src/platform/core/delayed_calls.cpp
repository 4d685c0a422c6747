/*
 * Holds timed calls in one flat list and fires those that fall due. Cancelling only marks an
 * entry; run() does the erasing after its last callback, so callbacks may add, cancel or query
 * calls while it walks the list by index.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/os/log.h"

namespace vl {

void DelayedCalls::add(Component& owner, std::string_view name, double due, double interval, std::uint64_t frame,
                       std::function<void()> fn) {
  calls_.push_back(Call{Ref<Component>(&owner), std::string(name), due, interval, frame, nextOrder_++, std::move(fn)});
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
  for (auto& c : calls_)
    if (c.owner.get() == &owner && c.name == name) c.cancelled = true;
}

void DelayedCalls::cancelAll(const Component& owner) {
  for (auto& c : calls_)
    if (c.owner.get() == &owner) c.cancelled = true;
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner.get() == &owner && c.name == name;
  });
}

void DelayedCalls::run(double now, std::uint64_t frame) {
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    // Both tests must pass: a zero delay added in frame 7 is due at once but waits for frame 8.
    // The tiny tolerance keeps floating-point rounding from costing a call one more frame.
    if (!c.cancelled && frame > c.afterFrame && now + 1e-9 >= c.due) due.push_back(i);
  }
  std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].order < calls_[b].order;
  });
  // Calls made while running land at the end of calls_ and wait for a later
  // frame; indices of the due ones stay valid because nothing is erased here.
  for (std::size_t i : due) {
    if (calls_[i].cancelled) continue;
    Component* owner = calls_[i].owner.get();
    if (!owner) {
      calls_[i].cancelled = true;
      continue;
    }
    // Copied out because the callback may add calls, and a growing vector would move the entry.
    const std::string name = calls_[i].name;
    std::function<void()> fn = calls_[i].fn;
    if (calls_[i].interval > 0) {
      // Counted from the due time, not from now, so repeats do not drift. A late call runs once
      // per frame until it catches up.
      calls_[i].due += calls_[i].interval;
      calls_[i].afterFrame = frame;
    } else {
      calls_[i].cancelled = true;
    }
    log::debug("Invoke", name);
    if (fn)
      fn();
    else
      owner->call(name);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
}

}  // namespace vl
