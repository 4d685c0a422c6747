#pragma once
// Memory the allocator keeps for the process, and giving it back.
//
// glibc keeps freed memory in its heaps for the next allocation. A scene's
// pictures, meshes and scene graph, and the driver's blocks of the frames it
// drew, are freed at a scene change: kept, they would stay resident under
// the next scene, as on a phone they would count against it. Each thread
// that allocates may also get a heap (an arena) of its own, and what one
// thread frees in its heap only serves the threads on that heap.
//
//   configureAllocator()   at start, before any thread: blocks of 128 KiB
//                          and more come from the system and go back when
//                          freed (glibc would otherwise raise that threshold
//                          to the largest block freed, and keep such blocks
//                          in heaps that rarely shrink), and the heaps are
//                          one for the frame thread and one for each
//                          worker (the workers, started before the window,
//                          take theirs at their first jobs; threads started
//                          later share them). A heap's lock is held while it serves a
//                          block: a worker, which runs below the frame
//                          thread, preempted there held up the frame thread
//                          for milliseconds in loads and first frames when
//                          two heaps served every thread.
//   returnFreedMemory()    hands the free pages of every heap back to the
//                          system; true when any went. It walks the heaps:
//                          0.1 to 1 ms at this game's scene changes, and
//                          the pages it gave back fault in again when used.
//   installMemoryReturn()  runs it once after every scene load of `engine`,
//                          kMemoryReturnDelayFrames frames into the new
//                          scene (the commit step of that frame), not in the
//                          load: there its walk of the heaps would add to
//                          the frame that already builds a room, and the
//                          build reuses much of what the old scene freed
//                          anyway. A load before then puts it off again, to
//                          as far into the scene after.
//
// Where the C library is not glibc (Android's bionic gives freed pages back
// by itself) these do nothing and returnFreedMemory is false.
#include <array>

#include "platform/core/hook_id.h"

namespace vl {

class Engine;

// A second of frames at 60 a second: past a room's first frames, which
// upload its pictures and take in what its workers made.
inline constexpr int kMemoryReturnDelayFrames = 60;

void configureAllocator();
bool returnFreedMemory();
std::array<HookId, 2> installMemoryReturn(Engine& engine);

}  // namespace vl
