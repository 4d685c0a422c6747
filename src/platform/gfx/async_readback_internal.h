#pragma once
// Inside the read-backs (async_readback.h): the requests not yet served and
// the pixel buffers the copies go through, owned by the scene renderer.
//
// A slot goes
//   free -> drawn     (a camera with a target of its own) the camera drew in
//                     the request's frame; its target keeps the picture
//        -> packing   the pixels go into the slot's pixel buffer, behind a
//                     fence: for a drawn camera once its draw has passed its
//                     fence, for the screen (whose picture is gone after the
//                     swap) and a camera without a target size at once
//        -> mapped    once that fence has passed: a worker turns the mapped
//                     rows into an Image
//        -> free      the task's completion unmapped the buffer.
// A caller's own framebuffer (requestDrawnReadback) goes the same road as a
// drawn camera, from `drawn`; its worker runs the caller's job on the mapped
// rows instead of making an Image.
// Nothing polls a fence by waiting; one that has not passed is asked again the
// next frame. On a phone's GPU the packing is a transfer the GPU makes in
// its own time. The software rasterizer copies at once instead, after
// finishing what is drawn into the source: a drawn camera's target is
// finished by then (the frame's end finished it), so that copy waits for
// nothing; the screen's waits for the frame's own drawing, which the frame
// would wait for at its end anyway. Slots are kept for the next request;
// one whose buffer is large enough is taken first.
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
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
  // Placed after every command issued so far; the frame's swap flushes it.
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

// Runs on a worker with the mapped rows of a drawn framebuffer, bottom row
// first, as GL reads them.
using RowsJob = ReadbackRows;

struct Readbacks {
  struct Request {
    ReadbackId id;
    bool fromCamera = false;
    bool wholeScreen = false;  // the bars of a letterboxed window too
    Ref<Camera> camera;
    std::function<void(gfx::Image)> done;
    // Or a job on the mapped rows and its answer (requestWholeScreenRows).
    RowsJob rows;
    std::function<void(bool)> rowsDone;
    bool cancelled() const { return !done && !rowsDone; }
  };
  enum class Stage : std::uint8_t { free, drawn, packing, mapped };
  struct Slot {
    gfx::GlBuffer buffer;
    std::size_t capacity = 0;  // bytes the pixel buffer holds
    Stage stage = Stage::free;
    GlFence fence;
    int width = 0, height = 0;
    // A drawn camera and the framebuffer of its target when it drew: the
    // picture is read from there while both are still the same.
    Ref<Camera> camera;
    std::uint32_t framebuffer = 0;
    ReadbackId id;
    std::function<void(gfx::Image)> done;  // empty once cancelled
    // A caller's framebuffer (requestDrawnReadback): its job and answer.
    bool callerSource = false;
    RowsJob rows;
    std::function<void(bool)> rowsDone;  // empty once cancelled
    // Ready once the worker no longer reads the mapped rows (or never will).
    std::shared_future<void> rowsTaken;
  };
  std::vector<Request> waiting;  // asked for, served in the next render step
  std::vector<std::unique_ptr<Slot>> slots;
  std::uint64_t lastId = 0;
};

// The whole surface as this frame is drawn, the bars of a letterboxed window
// included: what a script's screenshot records. Served as
// requestScreenReadback, but a worker runs `rows` on the mapped buffer
// itself (as requestDrawnReadback's) instead of copying the rows into an
// Image, and `done(ok)` follows as there: a screenshot is encoded from where
// the pixels lie, with no second screen's worth of memory on the way.
ReadbackId requestWholeScreenRows(RowsJob rows, std::function<void(bool ok)> done);

// A picture the caller has just drawn into `framebuffer` (of `width` x
// `height`, read whole), read back as a camera's is: behind a fence placed
// now, packed once it has passed, mapped once the packing has. A worker then
// runs `rows` on the mapped buffer itself, so no thread copies the pixels,
// and `done(ok)` follows on the frame thread in the task completions phase:
// false when the buffer could not be mapped or lost its pixels, or `rows`
// threw. The framebuffer must keep the picture until readbackNeedsSource
// turns false (a caller that draws again into it waits for that), and a
// caller that deletes it first cancels the request (cancelReadback), which
// then reads nothing. Render step only (the caller draws there); no id
// without a scene renderer.
ReadbackId requestDrawnReadback(std::uint32_t framebuffer, int width, int height, RowsJob rows,
                                std::function<void(bool ok)> done);
// True while a request still has to read its source.
bool readbackNeedsSource(ReadbackId id);

// Render step, before the cameras: moves every slot whose fence has passed
// one stage on (drawn cameras into pixel buffers, packed buffers mapped and
// handed to workers). Returns the milliseconds spent in GL calls.
double pollReadbacks(SceneRenderer& owner);
// Render step, after the UI: draws the requested cameras and packs the
// screen's pictures. Returns the milliseconds spent in the packing (GL's).
double issueReadbacks(SceneRenderer& owner);
// Waits for workers still reading mapped rows, then deletes the buffers and
// forgets every request (before the GL context goes).
void releaseReadbacks(Readbacks& readbacks);

}  // namespace vl::render
