#include "platform/gfx/async_readback.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/core/tasks.h"
#include "platform/gfx/async_readback_internal.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_handles.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/os/log.h"
#include "platform/ui/screen.h"
#include "platform/core/elapsed.h"

namespace vl {
namespace render {
namespace {

constexpr const char* kTag = "Readback";

using Clock = std::chrono::steady_clock;

// What one copy reads: a framebuffer's rectangle, bottom-left origin.
struct Source {
  std::uint32_t framebuffer = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

Source screenSource(bool wholeScreen) {
  Source s{0, 0, 0, screen().width, screen().height};
  // A shared picture shows the game, not the bars of a letterboxed window.
  if (!wholeScreen && screen().letterboxed()) {
    const Vec4 a = screen().gameArea();
    s = {0, int(a.x), int(a.y), int(a.z), int(a.w)};
  }
  return s;
}

gfx::Image rowsOf(const std::uint8_t* rows, int width, int height);
void finishSlot(ReadbackId id, gfx::Image image);
void finishRows(ReadbackId id, bool ran);

Readbacks::Slot& freeSlot(Readbacks& rb, std::size_t bytes) {
  // The smallest free buffer that holds the picture, else a free one to grow.
  Readbacks::Slot* fits = nullptr;
  Readbacks::Slot* any = nullptr;
  for (auto& s : rb.slots) {
    if (s->stage != Readbacks::Stage::free) continue;
    if (s->capacity >= bytes && (!fits || s->capacity < fits->capacity)) fits = s.get();
    if (!any) any = s.get();
  }
  if (fits) return *fits;
  if (any) return *any;
  rb.slots.push_back(std::make_unique<Readbacks::Slot>());
  rb.slots.back()->buffer = gfx::GlBuffer::make();
  return *rb.slots.back();
}

// A request that cannot be served still answers, with an empty picture (or
// false), in the task completions of a later frame like every other.
void answerEmpty(std::function<void(gfx::Image)> done) {
  if (done) runAppTask([] { return gfx::Image{}; }, std::move(done));
}
void answerFailed(std::function<void(bool)> done) {
  if (done) runAppTask([] { return false; }, std::move(done));
}

void freeUp(Readbacks::Slot& slot) {
  slot.stage = Readbacks::Stage::free;
  slot.fence = {};
  slot.camera = nullptr;
  slot.framebuffer = 0;
  slot.id = {};
  slot.rowsTaken = {};
  slot.callerSource = false;
  slot.rows = nullptr;
  slot.rowsDone = nullptr;
}

void fail(Readbacks::Slot& slot, const std::string& why) {
  log::warn(kTag, why);
  std::function<void(gfx::Image)> done = std::exchange(slot.done, nullptr);
  std::function<void(bool)> rowsDone = std::exchange(slot.rowsDone, nullptr);
  freeUp(slot);
  answerEmpty(std::move(done));
  answerFailed(std::move(rowsDone));
}

// Takes a slot for the picture of `width` x `height` and hands it the request.
Readbacks::Slot& takeSlot(Readbacks& rb, int width, int height, Readbacks::Request& request) {
  Readbacks::Slot& slot = freeSlot(rb, std::size_t(width) * std::size_t(height) * 4);
  slot.width = width;
  slot.height = height;
  slot.id = request.id;
  slot.done = std::move(request.done);
  slot.rows = std::move(request.rows);
  slot.rowsDone = std::move(request.rowsDone);
  return slot;
}

// The source's pixels into the slot's pixel buffer, behind a fence.
void pack(Readbacks::Slot& slot, const Source& src) {
  const std::size_t bytes = std::size_t(src.width) * std::size_t(src.height) * 4;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src.framebuffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.id());
  if (slot.capacity < bytes) {
    // The driver's storage, not touched until the pixels are written.
    glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_READ);
    slot.capacity = bytes;
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(src.x, src.y, src.width, src.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  slot.fence = GlFence::insert();
  slot.stage = Readbacks::Stage::packing;
  slot.camera = nullptr;
  slot.framebuffer = 0;
}

// A drawn camera's target, while it still holds the picture the slot waits for.
gfx::RenderTarget* drawnTarget(SceneRenderer& owner, const Readbacks::Slot& slot) {
  for (CameraTargets::Target& t : owner.targets.list)
    if (t.camera && t.camera.get() == slot.camera.get() && t.target.framebuffer() == slot.framebuffer &&
        t.target.width() == slot.width && t.target.height() == slot.height)
      return &t.target;
  return nullptr;
}

// The packed buffer mapped and handed to a worker.
void startRows(Readbacks::Slot& slot) {
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.id());
  const void* rows = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                      GLsizeiptr(std::size_t(slot.width) * std::size_t(slot.height) * 4),
                                      GL_MAP_READ_BIT);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  slot.fence = {};
  if (!rows) return fail(slot, "a pixel buffer could not be mapped; the picture is lost");
  slot.stage = Readbacks::Stage::mapped;
  auto taken = std::make_shared<std::promise<void>>();
  slot.rowsTaken = taken->get_future().share();
  if (slot.rows) {
    // The caller's job reads the mapped rows in place.
    const std::size_t bytes = std::size_t(slot.width) * std::size_t(slot.height) * 4;
    runAppTask(
        [rows = std::span(static_cast<const std::uint8_t*>(rows), bytes), w = slot.width, h = slot.height,
         job = slot.rows, taken] {
          bool ran = true;
          try {
            job(rows, w, h);
          } catch (...) {
            ran = false;
          }
          taken->set_value();
          return ran;
        },
        [id = slot.id](bool ran) { finishRows(id, ran); });
    return;
  }
  runAppTask(
      [rows = static_cast<const std::uint8_t*>(rows), w = slot.width, h = slot.height, taken] {
        gfx::Image image = rowsOf(rows, w, h);
        taken->set_value();
        return image;
      },
      [id = slot.id](gfx::Image image) { finishSlot(id, std::move(image)); });
}

// A camera's request: drawn now, read now or once the draw has passed.
// False when the camera is gone or its target cannot be made.
bool serveCamera(SceneRenderer& owner, Camera& cam, Readbacks::Request& request) {
  Readbacks& rb = owner.readbacks;
  // One picture at a time in a target: a second request waits until the
  // first one's pixels are out of it.
  for (const auto& s : rb.slots)
    if (s->stage == Readbacks::Stage::drawn && s->camera.get() == &cam) {
      rb.waiting.push_back(std::move(request));
      return true;
    }
  const bool ownTarget = cam.targetWidth > 0 && cam.targetHeight > 0;
  if (!ownTarget) {
    const Vec4 area = screen().gameArea();
    cam.targetWidth = std::max(1, int(area.z));
    cam.targetHeight = std::max(1, int(area.w));
  }
  const gfx::RenderTarget* t = owner.targets.of(cam);
  if (t) {
    drawCamera(owner, cam);
    Readbacks::Slot& slot = takeSlot(rb, t->width(), t->height(), request);
    if (ownTarget) {
      slot.stage = Readbacks::Stage::drawn;
      slot.camera = &cam;
      slot.framebuffer = t->framebuffer();
      slot.fence = GlFence::insert();
    } else {
      // The target is only lent for this draw.
      pack(slot, {t->framebuffer(), 0, 0, t->width(), t->height()});
    }
  }
  if (!ownTarget) cam.targetWidth = cam.targetHeight = 0;
  return t != nullptr;
}

// Worker side: the rows of the mapped buffer (bottom row first) into a
// top-down picture. Never throws: the buffer must come back either way.
gfx::Image rowsOf(const std::uint8_t* rows, int width, int height) {
  gfx::Image image;
  try {
    const std::size_t stride = std::size_t(width) * 4;
    image.rgba.resize(stride * std::size_t(height));
    for (int y = 0; y < height; ++y)
      std::memcpy(image.rgba.data() + stride * std::size_t(height - 1 - y), rows + stride * std::size_t(y), stride);
    image.width = width;
    image.height = height;
  } catch (const std::bad_alloc&) {
    image = {};
  }
  return image;
}

// The slot of a request, null once released.
Readbacks::Slot* slotOf(ReadbackId id) {
  Readbacks& rb = sceneRenderer().readbacks;
  auto it = std::find_if(rb.slots.begin(), rb.slots.end(), [id](const auto& s) { return s->id == id; });
  return it == rb.slots.end() ? nullptr : it->get();
}

// The buffer a worker has read goes back; false when the driver lost its
// contents while it was mapped.
bool unmap(Readbacks::Slot& slot) {
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer.id());
  const bool intact = glUnmapBuffer(GL_PIXEL_PACK_BUFFER) == GL_TRUE;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  return intact;
}

// Once no readback is asked for or on its way, the pixel buffers give their
// storage back: a whole screen's is 3.5 MiB at 720p, and a share or a photo
// comes seconds apart, while a burst of requests keeps reusing them.
void releaseIdleStorage(Readbacks& rb) {
  if (!rb.waiting.empty()) return;
  for (const auto& s : rb.slots)
    if (s->stage != Readbacks::Stage::free) return;
  for (auto& s : rb.slots) {
    if (s->capacity == 0) continue;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, s->buffer.id());
    glBufferData(GL_PIXEL_PACK_BUFFER, 0, nullptr, GL_STREAM_READ);
    s->capacity = 0;
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void finishRows(ReadbackId id, bool ran) {
  Readbacks::Slot* slot = slotOf(id);
  if (!slot) return;
  const bool intact = unmap(*slot);
  std::function<void(bool)> done = std::exchange(slot->rowsDone, nullptr);
  freeUp(*slot);
  releaseIdleStorage(sceneRenderer().readbacks);
  if (!intact) log::warn(kTag, "a picture's pixels were lost on the way back");
  if (!ran) log::warn(kTag, "a picture's rows could not be used");
  if (done) done(intact && ran);
}

// The completion: the buffer goes back, then `done` sees the picture.
void finishSlot(ReadbackId id, gfx::Image image) {
  Readbacks::Slot* found = slotOf(id);
  if (!found) return;  // released meanwhile
  Readbacks::Slot& slot = *found;
  const bool intact = unmap(slot);
  std::function<void(gfx::Image)> done = std::exchange(slot.done, nullptr);
  freeUp(slot);
  releaseIdleStorage(sceneRenderer().readbacks);
  if (!intact) {
    // The driver lost the buffer's contents while it was mapped.
    log::warn(kTag, "a picture's pixels were lost on the way back");
    image = {};
  } else if (!image.isValid()) {
    log::warn(kTag, "no memory for a " + std::to_string(slot.width) + " x " + std::to_string(slot.height) + " picture");
  }
  if (done) done(std::move(image));
}

}  // namespace

GlFence GlFence::insert() {
  GlFence f;
  // The frame's swap (or finish) sends it to the GPU with the frame.
  f.sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  return f;
}

GlFence::GlFence(GlFence&& other) noexcept : sync_(std::exchange(other.sync_, nullptr)) {}

GlFence& GlFence::operator=(GlFence&& other) noexcept {
  if (this != &other) {
    if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
    sync_ = std::exchange(other.sync_, nullptr);
  }
  return *this;
}

GlFence::~GlFence() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
}

bool GlFence::passed() const {
  if (!sync_) return true;
  const GLenum r = glClientWaitSync(static_cast<GLsync>(sync_), 0, 0);
  return r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED;
}

double pollReadbacks(SceneRenderer& owner) {
  Readbacks& rb = owner.readbacks;
  double glMs = 0;
  for (auto& s : rb.slots) {
    if (s->stage != Readbacks::Stage::drawn && s->stage != Readbacks::Stage::packing) continue;
    const auto t = Clock::now();
    if (s->fence.passed()) {
      if (s->stage == Readbacks::Stage::packing) {
        startRows(*s);
      } else if (s->callerSource) {
        pack(*s, {s->framebuffer, 0, 0, s->width, s->height});
      } else if (gfx::RenderTarget* target = drawnTarget(owner, *s)) {
        Camera& cam = *s->camera;
        if (cam.targetOnlyForReadbacks && target->hasDepthStencil()) {
          // Its depth and stencil go first and the pixels are read a frame
          // later, once the driver has let them go: the copy and the whole
          // target are never in memory together.
          target->dropDepthStencil();
        } else {
          pack(*s, {target->framebuffer(), 0, 0, target->width(), target->height()});
          if (cam.targetOnlyForReadbacks) owner.targets.release(cam);
        }
      } else {
        fail(*s, "the camera or its target went before its picture was read");
      }
    }
    glMs += msSince(t);
  }
  return glMs;
}

double issueReadbacks(SceneRenderer& owner) {
  Readbacks& rb = owner.readbacks;
  if (rb.waiting.empty()) return 0;
  std::vector<Readbacks::Request> waiting = std::move(rb.waiting);
  rb.waiting.clear();
  double glMs = 0;
  for (Readbacks::Request& request : waiting) {
    if (request.cancelled()) continue;  // before it was served
    if (request.fromCamera) {
      Camera* cam = request.camera.get();
      if (!cam || !serveCamera(owner, *cam, request)) {
        log::warn(kTag, "the camera has no picture to read");
        answerEmpty(std::move(request.done));
        answerFailed(std::move(request.rowsDone));
      }
      continue;
    }
    const Source src = screenSource(request.wholeScreen);
    if (src.width <= 0 || src.height <= 0) {
      log::warn(kTag, "the screen has no size");
      answerEmpty(std::move(request.done));
      answerFailed(std::move(request.rowsDone));
      continue;
    }
    const auto t = Clock::now();
    pack(takeSlot(rb, src.width, src.height, request), src);
    glMs += msSince(t);
  }
  return glMs;
}

void releaseReadbacks(Readbacks& rb) {
  for (auto& s : rb.slots)
    if (s->rowsTaken.valid()) s->rowsTaken.wait();
  rb.slots.clear();  // deleting a mapped buffer unmaps it
  rb.waiting.clear();
}

}  // namespace render

namespace {

ReadbackId request(bool fromCamera, bool wholeScreen, Camera* camera, std::function<void(gfx::Image)> done) {
  render::SceneRenderer& s = render::sceneRenderer();
  if (!s.renderer) return {};
  render::Readbacks& rb = s.readbacks;
  const ReadbackId id{++rb.lastId};
  rb.waiting.push_back({id, fromCamera, wholeScreen, Ref<Camera>(camera), std::move(done)});
  return id;
}

// A request whose worker runs `rows` on the mapped buffer.
ReadbackId requestRows(bool wholeScreen, Camera* camera, render::RowsJob rows, std::function<void(bool ok)> done) {
  const ReadbackId id = request(camera != nullptr, wholeScreen, camera, nullptr);
  if (id) {
    render::Readbacks::Request& r = render::sceneRenderer().readbacks.waiting.back();
    r.rows = std::move(rows);
    r.rowsDone = std::move(done);
  }
  return id;
}

}  // namespace

namespace render {

ReadbackId requestWholeScreenRows(RowsJob rows, std::function<void(bool ok)> done) {
  return requestRows(true, nullptr, std::move(rows), std::move(done));
}

ReadbackId requestDrawnReadback(std::uint32_t framebuffer, int width, int height, RowsJob rows,
                                std::function<void(bool ok)> done) {
  SceneRenderer& s = sceneRenderer();
  if (!s.renderer) return {};
  Readbacks& rb = s.readbacks;
  const ReadbackId id{++rb.lastId};
  Readbacks::Slot& slot = freeSlot(rb, std::size_t(width) * std::size_t(height) * 4);
  slot.width = width;
  slot.height = height;
  slot.id = id;
  slot.callerSource = true;
  slot.framebuffer = framebuffer;
  slot.rows = std::move(rows);
  slot.rowsDone = std::move(done);
  slot.stage = Readbacks::Stage::drawn;
  slot.fence = GlFence::insert();
  return id;
}

bool readbackNeedsSource(ReadbackId id) {
  for (const auto& s : sceneRenderer().readbacks.slots)
    if (s->id == id) return s->stage == Readbacks::Stage::drawn;
  return false;
}

}  // namespace render

ReadbackId requestScreenReadback(std::function<void(gfx::Image)> done) {
  return request(false, false, nullptr, std::move(done));
}

ReadbackId requestScreenRows(ReadbackRows rows, std::function<void(bool ok)> done) {
  return requestRows(false, nullptr, std::move(rows), std::move(done));
}

ReadbackId requestCameraReadback(Camera& camera, std::function<void(gfx::Image)> done) {
  return request(true, false, &camera, std::move(done));
}

ReadbackId requestCameraRows(Camera& camera, ReadbackRows rows, std::function<void(bool ok)> done) {
  return requestRows(false, &camera, std::move(rows), std::move(done));
}

void cancelReadback(ReadbackId id) {
  if (!id) return;
  render::Readbacks& rb = render::sceneRenderer().readbacks;
  for (auto& r : rb.waiting)
    if (r.id == id) r.done = nullptr, r.rowsDone = nullptr;
  for (auto& s : rb.slots) {
    if (s->id != id) continue;
    // A caller's framebuffer may go once this returns: nothing reads it.
    if (s->callerSource && s->stage == render::Readbacks::Stage::drawn) {
      render::freeUp(*s);
      continue;
    }
    s->done = nullptr;
    s->rowsDone = nullptr;
  }
}

std::size_t pendingReadbackCount() {
  const render::Readbacks& rb = render::sceneRenderer().readbacks;
  std::size_t n = 0;
  for (const auto& r : rb.waiting) n += r.cancelled() ? 0 : 1;
  for (const auto& s : rb.slots)
    n += (s->stage != render::Readbacks::Stage::free && (s->done || s->rowsDone)) ? 1 : 0;
  return n;
}

std::size_t readbackStorageBytes() {
  std::size_t bytes = 0;
  for (const auto& s : render::sceneRenderer().readbacks.slots) bytes += s->capacity;
  return bytes;
}

}  // namespace vl
