#pragma once
// Pictures of the game's models taken with the game's own renderer
// (platform/gfx), off screen: the menu thumbnails and the contact sheets.
//
// What it does: loads a .glb with gfx::loadModel (the loader the game uses),
// uploads its sub-meshes, frames them with an orthographic camera from a
// given direction and renders into a render target `supersample` times the
// asked size, then box-filters down, so edges come out anti-aliased. The
// background is transparent unless a clear colour is given.
//
// Rules of use: needs a current gfx::Context (Gpu::open makes one, headless
// through SDL's offscreen driver). Deterministic: the same files and views
// give the same pixels on the same GL driver.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/context.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/renderer.h"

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
  gfx::Mesh mesh;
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
// shoe's price tag) are drawn at scale 1.
Model loadModel(const std::string& file, bool unhide = false);

struct View {
  float yaw = 0;    // degrees about +Y; 0 looks at the model's front (its +Z in the file)
  float pitch = 0;  // degrees above the horizon
  float margin = 0.08f;  // empty border, as a fraction of the picture
};

// The game's lights, softened for small pictures on pale buttons.
gfx::Lighting softLighting();

gfx::Image shoot(Gpu& gpu, const Model& model, const View& view, int width, int height, int supersample = 4,
                 glm::vec4 clear = {0, 0, 0, 0});

// Box filter by an integer factor, averaging premultiplied colour, so a
// transparent background leaves no dark fringe.
gfx::Image downsample(const gfx::Image& big, int factor);

// A soft shadow of the picture's own shape under it: its alpha blurred,
// moved down by `drop` pixels, in `color` at `opacity`.
void addSoftShadow(gfx::Image& image, int blur, int drop, glm::vec3 color, float opacity);

}  // namespace vl::thumbs
