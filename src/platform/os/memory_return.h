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
//   installMemoryReturn()  runs it once the old scene has ended at every
//                          scene load of `engine` (its sceneEnded hook),
//                          before the new one is built: install it after
//                          whatever frees the old scene's memory there (the
//                          picture sweep), so the new scene starts from what
//                          is in use. (A second return after the build gave
//                          back little: the build reuses what the old scene
//                          freed.)
//
// Where the C library is not glibc (Android's bionic gives freed pages back
// by itself) these do nothing and returnFreedMemory is false.
#include "platform/core/hook_id.h"

namespace vl {

class Engine;

void configureAllocator();
bool returnFreedMemory();
HookId installMemoryReturn(Engine& engine);

}  // namespace vl
