#pragma once
// Delayed and repeated calls of one scene, by operation name. Game code uses
// Component::invoke / invokeRepeating / cancelInvoke.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"

namespace vl {

class Component;

class DelayedCalls {
 public:
  // interval <= 0: once. `fn` empty: the operation named `name` on `owner`.
  void add(Component& owner, std::string_view name, double due, double interval, std::uint64_t frame,
           std::function<void()> fn);
  void cancel(const Component& owner, std::string_view name);
  void cancelAll(const Component& owner);
  bool pending(const Component& owner, std::string_view name) const;
  void clear() { calls_.clear(); }

  // Engine phase: runs every call that is due, in the order they fall due
  // (ties in the order they were made).
  void run(double now, std::uint64_t frame);
  std::size_t size() const { return calls_.size(); }

 private:
  struct Call {
    Ref<Component> owner;
    std::string name;
    double due;
    double interval;
    std::uint64_t afterFrame;
    std::uint64_t order;
    std::function<void()> fn;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace vl
