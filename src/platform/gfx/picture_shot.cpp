#include "platform/gfx/picture_shot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/gfx/async_readback_internal.h"
#include "platform/core/tasks.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_handles.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/gfx/supersample.h"
#include "platform/os/log.h"
#include "platform/core/elapsed.h"

namespace vl {
namespace {

constexpr const char* kTag = "PictureShot";
// Tiles on their way back at once: one drawn, one being packed, one being
// averaged, so each frame draws one while the others move on.
constexpr std::size_t kTilesInFlight = 3;

using Clock = std::chrono::steady_clock;

struct StillMesh {
  MeshRef mesh;
  Mat4 model{1};
  std::vector<Material> materials;  // copied: pictures stay alive with the shot
  bool blended = false;
};

// The picture the tile tasks write, disjoint blocks each; made by the first
// of them, on a worker, so the frame that starts a shot does not clear
// 16 MiB.
struct Canvas {
  int width = 0, height = 0;
  std::once_flag made;
  gfx::Image image;
  gfx::Image& get() {
    std::call_once(made, [this] { image = gfx::makeImage(width, height); });
    return image;
  }
};

struct Shot {
  Shot() = default;
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  // Its target goes with it: reads still waiting to pack it read nothing.
  ~Shot() {
    for (ReadbackId read : reads) cancelReadback(read);
  }

  std::uint64_t id = 0;
  ShotSize size;
  ShotDone done;
  // What is photographed: a still of meshes, or a camera drawn live.
  bool live = false;
  ShotView view;
  std::vector<StillMesh> meshes;
  Ref<Camera> camera;

  int tilesX = 0, tilesY = 0;
  int nextTile = 0;
  int resolved = 0;  // tiles averaged into the picture
  gfx::RenderTarget target;
  std::vector<ReadbackId> reads;  // tiles drawn and on their way back, oldest first
  std::shared_ptr<Canvas> picture;

  int tileCount() const { return tilesX * tilesY; }
};

struct Shots {
  std::deque<std::unique_ptr<Shot>> queue;
  std::uint64_t lastId = 0;
  std::vector<gfx::Material> scratch;
};

Shots& shots() {
  static Shots s;
  return s;
}

Shot* findShot(std::uint64_t id) {
  for (auto& s : shots().queue)
    if (s->id == id) return s.get();
  return nullptr;
}

void removeShot(std::uint64_t id) {
  std::erase_if(shots().queue, [id](const std::unique_ptr<Shot>& s) { return s->id == id; });
}

bool validSize(const ShotSize& s) {
  return s.width > 0 && s.height > 0 && s.samples >= 1 && s.tileSide >= s.samples && s.tileSide % s.samples == 0 &&
         s.width <= gfx::kMaxImageSide && s.height <= gfx::kMaxImageSide;
}

ShotId enqueue(std::unique_ptr<Shot> shot) {
  if (!render::sceneRenderer().renderer || !validSize(shot->size)) {
    log::warn(kTag, "no picture: the renderer is not running or the size is not possible");
    return {};
  }
  Shot& s = *shot;
  s.id = ++shots().lastId;
  const int drawnW = s.size.width * s.size.samples, drawnH = s.size.height * s.size.samples;
  s.tilesX = (drawnW + s.size.tileSide - 1) / s.size.tileSide;
  s.tilesY = (drawnH + s.size.tileSide - 1) / s.size.tileSide;
  s.picture = std::make_shared<Canvas>();
  s.picture->width = s.size.width;
  s.picture->height = s.size.height;
  shots().queue.push_back(std::move(shot));
  return {s.id};
}

// The projection of one tile: the picture's, enlarged and shifted so the
// tile's part of it fills clip space.
Mat4 tileProjection(const Shot& s, int tile, const Mat4& whole) {
  const int tx = tile % s.tilesX, ty = tile / s.tilesX;
  const float drawnW = float(s.size.width * s.size.samples), drawnH = float(s.size.height * s.size.samples);
  const float t = float(s.size.tileSide);
  const float x0 = -1 + 2 * tx * t / drawnW, x1 = -1 + 2 * (tx + 1) * t / drawnW;
  const float y0 = -1 + 2 * ty * t / drawnH, y1 = -1 + 2 * (ty + 1) * t / drawnH;
  Mat4 m(1);
  m[0][0] = 2 / (x1 - x0);
  m[1][1] = 2 / (y1 - y0);
  m[3][0] = -(x0 + x1) / (x1 - x0);
  m[3][1] = -(y0 + y1) / (y1 - y0);
  return m * whole;
}

// The camera's projection for the picture's shape rather than its own target's.
Mat4 cameraProjection(const Camera& c, float aspect) {
  if (c.orthographic) return glm::ortho(-c.orthoSize * aspect, c.orthoSize * aspect, -c.orthoSize, c.orthoSize,
                                        c.nearClip, c.farClip);
  return glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearClip, c.farClip);
}

void drawStill(Shot& s, gfx::Renderer& r, const Mat4& projection) {
  gfx::Camera g;
  g.view = s.view.view;
  g.projectionMatrix = projection;
  g.clear = gfx::ClearMode::color;
  g.clearColor = {0, 0, 0, 0};
  g.target = &s.target;
  r.beginCamera(g);
  std::vector<gfx::Material>& materials = shots().scratch;
  for (const StillMesh& m : s.meshes) {  // in drawing order since the start
    const gfx::Mesh* mesh = m.mesh ? m.mesh->gpu() : nullptr;
    if (!mesh) continue;
    render::toDrawMaterials(m.materials, materials);
    r.drawMesh(*mesh, m.model, materials);
  }
  r.endCamera();
}

bool drawTile(Shot& s, gfx::Renderer& r, int tile) {
  if (!s.target.isValid()) return false;
  if (s.live) {
    Camera* cam = s.camera.get();
    if (!cam) return false;
    const Mat4 whole = cameraProjection(*cam, float(s.size.width) / float(s.size.height));
    const render::CameraRedirect redirect{&s.target, tileProjection(s, tile, whole)};
    render::drawCamera(render::sceneRenderer(), *cam, &redirect);
  } else {
    drawStill(s, r, tileProjection(s, tile, s.view.projection));
  }
  return true;
}

void failShot(Shot& s);

// One tile's read came back: averaged into the picture on its worker, or lost.
void tileRead(std::uint64_t id, ReadbackId read, bool ok) {
  Shot* s = findShot(id);
  if (!s) return;  // cancelled meanwhile
  std::erase(s->reads, read);
  if (!ok) return failShot(*s);
  if (++s->resolved < s->tileCount()) return;
  ShotDone done = std::move(s->done);
  gfx::Image picture = std::move(s->picture->get());
  removeShot(id);
  if (done) done(std::move(picture));
}

// The drawn tile goes back through the read-backs (async_readback_internal.h):
// packed once GL has drawn it, mapped once GL has copied it, and averaged on
// a worker straight from the mapped buffer into its blocks of the picture.
bool readTile(Shot& s, int tile) {
  const int t = s.size.tileSide, f = s.size.samples;
  const int outX = (tile % s.tilesX) * t / f, outYUp = (tile / s.tilesX) * t / f;
  auto read = std::make_shared<ReadbackId>();
  *read = render::requestDrawnReadback(
      s.target.framebuffer(), t, t,
      [picture = s.picture, t, f, outX, outYUp](std::span<const std::uint8_t> rows, int, int) {
        gfx::resolveTile(rows, t, t, f, picture->get(), outX, outYUp);
      },
      [id = s.id, read](bool ok) { tileRead(id, *read, ok); });
  if (!*read) return false;
  s.reads.push_back(*read);
  return true;
}

void failShot(Shot& s) {
  log::warn(kTag, "the picture could not be drawn");
  ShotDone done = std::move(s.done);
  removeShot(s.id);
  if (done) done({});
}

}  // namespace

namespace render {

double advancePictureShots(gfx::Renderer& r) {
  Shots& all = shots();
  if (all.queue.empty()) return 0;
  Shot& s = *all.queue.front();
  // The next tile, one a frame, into the one target: once the last tile's
  // pixels are out of it (the read-backs, polled before the cameras, packed
  // them this frame or earlier) and few enough tiles are on their way back.
  // Drawing is booked as GL's by the renderer itself; the read-backs book
  // their copies and maps as GL's too.
  if (s.nextTile >= s.tileCount() || s.reads.size() >= kTilesInFlight) return 0;
  if (!s.reads.empty() && render::readbackNeedsSource(s.reads.back())) return 0;
  double glMs = 0;
  if (!s.target.isValid()) {
    const auto t = Clock::now();
    s.target = gfx::RenderTarget::load(s.size.tileSide, s.size.tileSide);
    glMs += msSince(t);
  }
  const int tile = s.nextTile++;
  if (!drawTile(s, r, tile) || !readTile(s, tile)) failShot(s);
  return glMs;
}

void releasePictureShots() { shots().queue.clear(); }

}  // namespace render

ShotId startMeshShot(GameObject& root, const ShotView& view, const ShotSize& size, ShotDone done) {
  auto shot = std::make_unique<Shot>();
  shot->size = size;
  shot->done = std::move(done);
  shot->view = view;
  const Vec3 eye = Vec3(glm::inverse(view.view)[3]);
  for (MeshRenderer* m : root.getComponentsInChildren<MeshRenderer>()) {
    if (!m->enabled() || m->gameObject().destroyPending() || !m->mesh || m->materials.empty()) continue;
    StillMesh still{m->mesh, m->transform().localToWorld(), m->materials, m->materials[0].transparent};
    // An opaque base shows no alpha on screen; in the picture it is solid.
    if (!still.blended) still.materials[0].color.a = 1;
    shot->meshes.push_back(std::move(still));
  }
  // Opaque first, then see-through ones far to near, as the camera pass draws them.
  auto distance = [&](const StillMesh& m) {
    const Vec3 centre = Vec3(m.model * Vec4(m.mesh->bounds.center(), 1));
    return glm::dot(centre - eye, centre - eye);
  };
  const auto firstBlended = std::stable_partition(shot->meshes.begin(), shot->meshes.end(),
                                                  [](const StillMesh& m) { return !m.blended; });
  std::stable_sort(firstBlended, shot->meshes.end(),
                   [&](const StillMesh& a, const StillMesh& b) { return distance(a) > distance(b); });
  return enqueue(std::move(shot));
}

ShotId startCameraShot(Camera& camera, const ShotSize& size, ShotDone done) {
  auto shot = std::make_unique<Shot>();
  shot->size = size;
  shot->done = std::move(done);
  shot->live = true;
  shot->camera = &camera;
  return enqueue(std::move(shot));
}

float shotProgress(ShotId id) {
  const Shot* s = findShot(id.value);
  if (!s) return id.value != 0 && id.value <= shots().lastId ? 1.0f : 0.0f;
  return float(s->resolved) / float(std::max(1, s->tileCount()));
}

bool shotRunning(ShotId id) { return findShot(id.value) != nullptr; }

void cancelShot(ShotId id) { removeShot(id.value); }

std::size_t runningShotCount() { return shots().queue.size(); }

gfx::Bounds meshBoundsBelow(GameObject& root) {
  gfx::Bounds b;
  for (MeshRenderer* m : root.getComponentsInChildren<MeshRenderer>())
    if (m->enabled() && !m->gameObject().destroyPending()) b.add(m->worldBounds());
  return b;
}

namespace {

// Fits the square projection to points given in world space one by one.
class SquareFit {
 public:
  SquareFit(const Camera& viewer) : viewer_(viewer) { v_.view = viewer.viewMatrix(); }

  // Eye space looks down -Z: for a perspective view, where the point crosses
  // the plane one unit ahead.
  void add(const Vec3& world) {
    const Vec3 e = Vec3(v_.view * Vec4(world, 1));
    const float depth = std::max(-e.z, 1e-3f);
    nearest_ = std::min(nearest_, depth);
    farthest_ = std::max(farthest_, depth);
    const float px = viewer_.orthographic ? e.x : e.x / depth, py = viewer_.orthographic ? e.y : e.y / depth;
    lo_[0] = std::min(lo_[0], px), hi_[0] = std::max(hi_[0], px);
    lo_[1] = std::min(lo_[1], py), hi_[1] = std::max(hi_[1], py);
    any_ = true;
  }

  ShotView view(float margin) const {
    ShotView v = v_;
    if (!any_) {
      v.projection = cameraProjection(viewer_, 1);
      return v;
    }
    const float cx = 0.5f * (lo_[0] + hi_[0]), cy = 0.5f * (lo_[1] + hi_[1]);
    const float half = 0.5f * std::max(hi_[0] - lo_[0], hi_[1] - lo_[1]) / std::max(1e-3f, 1 - 2 * margin);
    const float nearClip = std::max(viewer_.nearClip, 0.5f * nearest_), farClip = 2 * farthest_ + 1;
    if (viewer_.orthographic) {
      v.projection = glm::ortho(cx - half, cx + half, cy - half, cy + half, nearClip, farClip);
    } else {
      v.projection = glm::frustum(nearClip * (cx - half), nearClip * (cx + half), nearClip * (cy - half),
                                  nearClip * (cy + half), nearClip, farClip);
    }
    return v;
  }

 private:
  const Camera& viewer_;
  ShotView v_;
  float lo_[2] = {1e30f, 1e30f}, hi_[2] = {-1e30f, -1e30f};
  float nearest_ = 1e30f, farthest_ = 0;
  bool any_ = false;
};

}  // namespace

ShotView squareView(const Camera& viewer, const gfx::Bounds& bounds, float margin) {
  SquareFit fit(viewer);
  if (!bounds.isEmpty())
    for (int i = 0; i < 8; ++i)
      fit.add({(i & 1) ? bounds.max.x : bounds.min.x, (i & 2) ? bounds.max.y : bounds.min.y,
               (i & 4) ? bounds.max.z : bounds.min.z});
  return fit.view(margin);
}

ShotView squareViewOfMeshes(const Camera& viewer, GameObject& root, float margin) {
  SquareFit fit(viewer);
  for (MeshRenderer* m : root.getComponentsInChildren<MeshRenderer>()) {
    if (!m->enabled() || m->gameObject().destroyPending() || !m->mesh) continue;
    const Mat4 toWorld = m->transform().localToWorld();
    for (const glm::vec3& p : m->mesh->data.positions) fit.add(Vec3(toWorld * Vec4(p, 1)));
  }
  return fit.view(margin);
}

}  // namespace vl
