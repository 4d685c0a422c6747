#include "platform/os/memory_return.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

HookId installMemoryReturn(Engine& engine) { return engine.addHook(Phase::sceneEnded, [] { returnFreedMemory(); }); }

}  // namespace vl
