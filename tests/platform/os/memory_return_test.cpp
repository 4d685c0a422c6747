// Memory freed before a scene change goes back to the system a while into the
// next scene, from the frame thread's heap and from a worker's.
#include "platform/os/memory_return.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "platform/core/engine.h"

namespace vl {
namespace {

// Blocks of the allocator's heaps (under the 128 KiB that come from the
// system one by one), written so that their pages are resident.
struct Blocks {
  static constexpr std::size_t kCount = 64, kSize = 64 * 1024;
  std::vector<void*> list;
  void allocate() {
    for (std::size_t i = 0; i < kCount; ++i) {
      list.push_back(std::malloc(kSize));
      std::memset(list.back(), 0x5a, kSize);
    }
  }
  void free() {
    for (void* p : list) std::free(p);
  }
  // Of the pages wholly inside the blocks (their ends may hold the
  // allocator's own bookkeeping), how many are resident.
  std::size_t residentPages(std::size_t& pages) const {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    std::size_t resident = 0;
    pages = 0;
    for (void* p : list) {
      const std::uintptr_t from = (std::uintptr_t(p) + 2 * page - 1) / page * page;
      const std::uintptr_t to = (std::uintptr_t(p) + kSize - page) / page * page;
      if (to <= from) continue;
      std::vector<unsigned char> in((to - from) / page);
      if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) continue;
      for (unsigned char c : in) resident += c & 1;
      pages += in.size();
    }
    return resident;
  }
};

// The return comes kMemoryReturnDelayFrames frames into the next scene, not
// in its load; a load before then puts it off to as far into the scene after.
TEST(MemoryReturn, PagesFreedBeforeASceneChangeGoBackAWhileIntoTheNextScene) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc keeps freed pages";
#else
  configureAllocator();
  for (bool onWorker : {false, true}) {
    SCOPED_TRACE(onWorker ? "freed on a worker" : "freed on the frame thread");
    Engine engine;
    installMemoryReturn(engine);
    Blocks blocks;
    void* guard = nullptr;  // keeps the freed blocks from being the heap's shrinkable top
    auto allocateAndFree = [&] {
      blocks.allocate();
      guard = std::malloc(Blocks::kSize);
      std::memset(guard, 1, Blocks::kSize);
      blocks.free();
    };
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) engine.runFrame();
    };
    std::size_t pages = 0, residentAtBuild = 0;
    engine.registerScene({-1, "before", [](Scene&) {}});
    engine.registerScene({-1, "after", [&](Scene&) { residentAtBuild = blocks.residentPages(pages); }});
    engine.registerScene({-1, "next", [](Scene&) {}});
    engine.loadScene("before");
    frames(kMemoryReturnDelayFrames + 1);  // the first scene's own return is over
    if (onWorker) std::thread(allocateAndFree).join();
    else allocateAndFree();
    ASSERT_GT(blocks.residentPages(pages), pages * 9 / 10) << "freed pages stay resident until given back";
    engine.loadScene("after");
    ASSERT_GT(pages, 0u);
    EXPECT_GT(residentAtBuild, pages * 9 / 10) << "not given back in the load";
    frames(kMemoryReturnDelayFrames / 2);
    // This one from inside a frame, as a tap loads a room.
    bool loadNext = true;
    const HookId tap = engine.addHook(Phase::input, [&] {
      if (std::exchange(loadNext, false)) engine.loadScene("next");
    });
    frames(kMemoryReturnDelayFrames);
    EXPECT_GT(blocks.residentPages(pages), pages * 9 / 10) << "put off by the load";
    frames(1);
    const std::size_t resident = blocks.residentPages(pages);
    EXPECT_LT(resident, pages / 10) << resident << " of " << pages << " pages still resident";
    engine.removeHook(tap);
    std::free(guard);
  }
#endif
}

}  // namespace
}  // namespace vl
