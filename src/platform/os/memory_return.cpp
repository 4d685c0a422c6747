#include "platform/os/memory_return.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/tasks.h"

namespace vl {

void configureAllocator() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 1 + TaskPool::defaultWorkers());
#endif
}

bool returnFreedMemory() {
#if defined(__GLIBC__)
  return malloc_trim(0) != 0;
#else
  return false;
#endif
}

std::array<HookId, 2> installMemoryReturn(Engine& engine) {
  // Commit steps left before the return; 0: none due. A load inside a frame
  // has that frame's own commit step still to come.
  auto due = std::make_shared<int>(0);
  return {engine.addHook(Phase::sceneEnded,
                         [due, &engine] { *due = kMemoryReturnDelayFrames + (engine.inFrame() ? 1 : 0); }),
          engine.addHook(Phase::commit, [due] {
            if (*due > 0 && --*due == 0) returnFreedMemory();
          })};
}

}  // namespace vl
