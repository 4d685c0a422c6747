#pragma once
// Inside the read-backs (async_readback.h): the requests not yet served and
// the pixel buffers the copies go through, owned by the scene renderer.
//
// A buffer goes free -> copying (the copy is issued, its fence not yet
// passed) -> mapped (a worker is turning its rows into an Image) -> free
// (the task's completion unmapped it). Buffers are kept for the next
// request; one of the right size or larger is taken first.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "platform/core/ref.h"
#include "platform/gfx/async_readback.h"
#include "platform/gfx/gl_object.h"
#include "platform/gfx/image.h"

namespace vl {
class Camera;
}

namespace vl::render {

struct SceneRenderer;

// A GL fence sync object, deleted with its owner.
class GlFence {
 public:
  // Placed after every command issued so far (and flushed toward the GPU).
  static GlFence insert();
  GlFence() = default;
  GlFence(GlFence&& other) noexcept;
  GlFence& operator=(GlFence&& other) noexcept;
  GlFence(const GlFence&) = delete;
  GlFence& operator=(const GlFence&) = delete;
  ~GlFence();
  explicit operator bool() const { return sync_ != nullptr; }
  // Whether the GPU is past it; polls, never waits.
  bool passed() const;

 private:
  void* sync_ = nullptr;  // a GLsync
};

struct Readbacks {
  struct Request {
    ReadbackId id;
    bool fromCamera = false;
    Ref<Camera> camera;
    std::function<void(gfx::Image)> done;
  };
  enum class Stage : std::uint8_t { free, copying, mapped };
  struct Slot {
    gfx::GlBuffer buffer;
    std::size_t capacity = 0;  // bytes the buffer holds
    Stage stage = Stage::free;
    GlFence fence;
    int width = 0, height = 0;
    ReadbackId id;
    std::function<void(gfx::Image)> done;  // empty once cancelled
    // Ready once the worker no longer reads the mapped rows (or never will).
    std::shared_future<void> rowsTaken;
  };
  std::vector<Request> waiting;  // asked for, served in the next render step
  std::vector<std::unique_ptr<Slot>> slots;
  std::uint64_t lastId = 0;
};

// Render step, before the cameras: maps the buffers whose fences have passed
// and starts their workers. Returns the milliseconds spent in GL calls.
double pollReadbacks(SceneRenderer& owner);
// Render step, after the UI: draws the requested cameras and issues every
// waiting copy. Returns the milliseconds spent in the copy calls (GL's).
double issueReadbacks(SceneRenderer& owner);
// Waits for workers still reading mapped rows, then deletes the buffers and
// forgets every request (before the GL context goes).
void releaseReadbacks(Readbacks& readbacks);

}  // namespace vl::render
