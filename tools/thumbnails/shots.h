#pragma once
// Pictures of the game's models: the menu thumbnails and the contact sheets.
//
// What it does: loads a .glb with gfx::loadModel (the loader the game uses),
// frames its sub-meshes with an orthographic camera from a given direction
// and draws them `supersample` times the asked size, then box-filters down,
// so edges come out anti-aliased. The background is transparent unless a
// clear colour is given. Two ways to draw the same framing:
//   - shootOnCpu: tools/common/mesh_raster with the renderer's lighting
//     model, culling and depth test. Plain float code, so the same files and
//     views give the same bytes on every CPU: the pictures that ship.
//   - shoot: the game's own renderer (platform/gfx) into a render target.
//     Needs a current gfx::Context (Gpu::open makes one, headless through
//     SDL's offscreen driver) and models from loadModel (uploaded). A software
//     GL compiles its shaders for the CPU it runs on, so its last bits differ
//     between machines: good for contact sheets, not for shipped content.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/context.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"
#include "thumbnails/soft_lighting.h"

namespace vl::thumbs {

struct Gpu {
  gfx::Context context;
  gfx::Renderer renderer;
  // False (with a line on stderr) when no headless GL context opens.
  bool open();
};

// One drawn sub-mesh: `top` is the index of the root's child it sits under
// (the sub-mesh index of a part model), `name` its node's name.
struct Piece {
  gfx::MeshData data;  // the file's geometry, as loaded
  gfx::Bounds bounds;
  gfx::Mesh mesh;      // uploaded by loadModel only
  glm::mat4 world{1};
  gfx::Material material;
  int top = -1;
  std::string name;
  int triangles = 0;
};

struct Model {
  std::vector<Piece> pieces;
  bool empty() const { return pieces.empty(); }
  int triangles() const;
};

// Empty Model (and a line on stderr) when the file does not load. With
// `unhide`, nodes scaled to zero (shown by the game later, such as the rack
// shoe's price tag) are drawn at scale 1. loadModelData needs no GL;
// loadModel also uploads every piece for shoot.
Model loadModelData(const std::string& file, bool unhide = false);
Model loadModel(const std::string& file, bool unhide = false);

struct View {
  float yaw = 0;    // degrees about +Y; 0 looks at the model's front (its +Z in the file)
  float pitch = 0;  // degrees above the horizon
  float margin = 0.08f;  // empty border, as a fraction of the picture
};

gfx::Image shoot(Gpu& gpu, const Model& model, const View& view, int width, int height, int supersample = 4,
                 glm::vec4 clear = {0, 0, 0, 0});
// The same picture on the CPU, on a transparent background, lit by `lighting`.
gfx::Image shootOnCpu(const Model& model, const View& view, int width, int height, const gfx::Lighting& lighting,
                      int supersample = 4);

// Box filter by an integer factor, averaging premultiplied colour, so a
// transparent background leaves no dark fringe.
gfx::Image downsample(const gfx::Image& big, int factor);

// A soft shadow of the picture's own shape under it: its alpha blurred,
// moved down by `drop` pixels, in `color` at `opacity`.
void addSoftShadow(gfx::Image& image, int blur, int drop, glm::vec3 color, float opacity);

}  // namespace vl::thumbs
