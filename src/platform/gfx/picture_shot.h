#pragma once
// Picture shots: a large picture of part of the world with a transparent
// background, drawn off screen over several frames so that no frame pays for
// it all.
//
// A shot covers its picture, times `samples` on each side, with square tiles
// of `tileSide` pixels and draws one tile a frame, in the render step after
// the cameras (so its GL work is booked as GL's, as the cameras' is). A tile
// goes back through the read-backs that bring the screen's and the cameras'
// pictures back (async_readback.h, the same pixel buffers and fences): packed
// into a pixel buffer a frame later, once a fence says GL has drawn it, and
// mapped once another fence says the copy is done: nothing waits for the
// GPU. The next tile is drawn into the same target once the last one's
// pixels are out of it. A worker (platform/core/tasks.h) averages the mapped
// tile `samples` x `samples` straight from the buffer (the samples are
// premultiplied by alpha, as blending into a clear target leaves them, so
// edges average right, supersample.h) and turns it into straight alpha, in
// a picture the workers also make and free; no thread copies a tile out of
// its buffer. When the last tile is in,
// `done` gets the picture, rows top-down, on the frame thread in the "task
// completions" phase; an empty picture when the shot failed (its camera
// went, a target could not be made).
//
// Two kinds:
//   startMeshShot    the meshes below `root` as they are at the call (a
//                    still: their meshes, places and materials are copied,
//                    so a shoe that turns on or is destroyed later does not
//                    change the picture), through a view and projection of
//                    the whole picture (squareView frames one). Meshes are
//                    drawn in their rest shape: blend-shape weights (which
//                    no shoe part has) are not applied.
//   startCameraShot  what `camera` sees (everything, or its renderOnly
//                    object), drawn live tile by tile with its own view and
//                    projection; the camera's clear colour is replaced by
//                    transparent black.
//
// Lighting is the renderer's, as on screen. Shots run one after another in
// the order started. Frame thread only; without the scene renderer (no GL
// context) a start fails at once: `done` never runs and the id is 0.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"

namespace vl {

class Camera;
class GameObject;

struct ShotId {
  std::uint64_t value = 0;  // 0: no shot
  friend bool operator==(ShotId, ShotId) = default;
};

struct ShotSize {
  int width = 2048;
  int height = 2048;
  int samples = 2;      // drawn samples per picture pixel on each side
  int tileSide = 512;  // drawn pixels per tile side
};

// GL-style matrices: world to eye (looking down -Z) and eye to clip.
struct ShotView {
  Mat4 view{1};
  Mat4 projection{1};
};

using ShotDone = std::function<void(gfx::Image picture)>;

ShotId startMeshShot(GameObject& root, const ShotView& view, const ShotSize& size, ShotDone done);
ShotId startCameraShot(Camera& camera, const ShotSize& size, ShotDone done);
// 0 to 1: the share of tiles drawn and averaged (1 once `done` ran).
float shotProgress(ShotId id);
bool shotRunning(ShotId id);
// Drops the shot; `done` does not run.
void cancelShot(ShotId id);
// Shots started and not yet done or dropped.
std::size_t runningShotCount();

// World bounds of the meshes below `root` (active objects, enabled renderers).
gfx::Bounds meshBoundsBelow(GameObject& root);
// `viewer`'s view, with a square projection around `bounds`: its field of
// view (or orthographic size) cropped so the bounds fill the square but for
// `margin` (0.08: 8 % of the side free at the widest edge).
ShotView squareView(const Camera& viewer, const gfx::Bounds& bounds, float margin = 0.08f);
// The same, fitted to the meshes below `root` themselves (every vertex as it
// stands now) rather than to a box round them: a turned shoe fills the
// square, where the box of its turned boxes would leave it small and off
// centre. Costs one pass over the vertices (a shoe's few thousand).
ShotView squareViewOfMeshes(const Camera& viewer, GameObject& root, float margin = 0.08f);

}  // namespace vl
