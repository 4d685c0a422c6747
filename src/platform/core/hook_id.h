#pragma once
// Names one hook installed on the engine (platform/core/engine.h), so that
// whoever installed it can remove it again. Ids are never reused in a
// process: an id from an engine that has ended names nothing in the next one.
#include <cstdint>

namespace vl {

struct HookId {
  std::uint64_t value = 0;  // 0: no hook
  friend bool operator==(HookId, HookId) = default;
};

}  // namespace vl
