/*
 * Turns a .glb into a small picture with transparent edges. Loading flattens the node tree into a
 * list of pieces, each with its own world matrix and bounds; one framing step then fits an
 * orthographic camera around them, and either the GL renderer or the CPU rasterizer draws that
 * framing at a multiple of the size before it is averaged down. The GL path needs an order of
 * calls: open the Gpu, load with upload, then shoot. The CPU path needs no Gpu and works from the
 * loaded geometry alone. The shadow is a separate last step on a finished picture.
 */
#include "thumbnails/shots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/model.h"
#include "platform/gfx/render_target.h"
#include "common/mesh_raster.h"
#include "common/portable_math.h"
#include "thumbnails/raster_mesh.h"

namespace vl::thumbs {

namespace mesh = tools::mesh;

bool Gpu::open() {
  gfx::ContextOptions options;
  options.headless = true;
  // The window can stay tiny, because shoot draws into a render target of its own size.
  options.width = 64;
  options.height = 64;
  options.title = "gen_thumbnails";
  context = gfx::Context::create(options);
  if (!context.isValid()) {
    std::fprintf(stderr, "gen_thumbnails: no GL context: %s\n", context.error().c_str());
    return false;
  }
  // Comes after the context, since shaders can only compile with a GL context current.
  renderer = gfx::Renderer::load();
  if (!renderer.isValid()) {
    std::fprintf(stderr, "gen_thumbnails: the renderer's shaders do not compile\n");
    return false;
  }
  renderer.setCulling(false);
  return true;
}

int Model::triangles() const {
  int t = 0;
  for (const Piece& p : pieces) t += p.triangles;
  return t;
}

// Walks the tree depth first, a node's own primitives before its children. A file that loads but
// holds no valid mesh also gives an empty Model, without a message.
Model loadModelData(const std::string& file, bool unhide) {
  Model out;
  gfx::ModelData data = gfx::loadModel(file);
  if (!data.isValid()) {
    std::fprintf(stderr, "gen_thumbnails: cannot load %s\n", file.c_str());
    return out;
  }
  // A std::function rather than auto, so that the lambda can call itself by name.
  std::function<void(const gfx::ModelNode&, const glm::mat4&, int, int)> walk =
      [&](const gfx::ModelNode& n, const glm::mat4& parent, int depth, int top) {
        // Only a scale of zero on all three axes counts as hidden. Left at zero it would collapse
        // the node and everything below it to a point.
        const glm::vec3 scale = unhide && n.scale == glm::vec3(0) ? glm::vec3(1) : n.scale;
        // Read from the right: a vertex is scaled, rotated, moved, then taken through the parent.
        glm::mat4 w = parent * glm::translate(glm::mat4(1), n.translation) * glm::mat4_cast(n.rotation) *
                      glm::scale(glm::mat4(1), scale);
        for (const gfx::Primitive& p : n.primitives) {
          if (!p.mesh.isValid()) continue;
          Piece piece;
          piece.data = p.mesh;
          // Measured in the mesh's own space; frame applies the world matrix to the corners.
          piece.bounds = gfx::computeBounds(p.mesh);
          piece.world = w;
          piece.material.color = p.material.baseColor;
          piece.material.doubleSided = p.material.doubleSided;
          piece.material.lit = !p.material.unlit;
          if (p.material.blend) piece.material.blend = gfx::BlendMode::alpha;
          piece.top = top;
          piece.name = n.name;
          piece.triangles = int(p.mesh.triangleCount());
          out.pieces.push_back(std::move(piece));
        }
        // Only a root's direct children set `top`; deeper nodes inherit it. A mesh under root,
        // child 2, child 0 gets 2, and one on the root itself keeps -1. With several roots the
        // count restarts at each.
        for (size_t i = 0; i < n.children.size(); ++i)
          walk(n.children[i], w, depth + 1, depth == 0 ? int(i) : top);
      };
  for (const gfx::ModelNode& root : data.roots) walk(root, glm::mat4(1), 0, -1);
  return out;
}

// Needs a current GL context for the upload. A piece that fails to upload is dropped, so it no
// longer counts in the framing either.
Model loadModel(const std::string& file, bool unhide) {
  Model out = loadModelData(file, unhide);
  std::erase_if(out.pieces, [](Piece& p) {
    p.mesh = gfx::Mesh::load(p.data);
    return !p.mesh.isValid();
  });
  return out;
}

namespace {

// The camera's frame in the game's left-handed world: it looks along its +Z.
glm::mat4 cameraWorld(glm::vec3 eye, glm::vec3 forward) {
  // `forward` must be of unit length. Within about 2.6 degrees of vertical the cross product with
  // +Y nearly vanishes and could not be normalized reliably, so +Z stands in as up.
  glm::vec3 up(0, 1, 0);
  if (std::fabs(glm::dot(forward, up)) > 0.999f) up = glm::vec3(0, 0, 1);
  glm::vec3 right = glm::normalize(glm::cross(up, forward));
  glm::vec3 trueUp = glm::cross(forward, right);
  glm::mat4 m(1);
  m[0] = glm::vec4(right, 0);
  m[1] = glm::vec4(trueUp, 0);
  m[2] = glm::vec4(forward, 0);
  m[3] = glm::vec4(eye, 1);
  return m;
}

}  // namespace

namespace {

// An orthographic camera that frames every piece from the view's direction.
struct Framing {
  glm::mat4 view{1};  // world to OpenGL's eye space
  glm::vec3 eye{0};
  float half = 1;     // half the picture's height, in world units
  float nearClip = 0.01f, farClip = 1;
};

// The model must not be empty: with no corners to fit, lo and hi would keep their huge start
// values. Both callers return before that.
Framing frame(const Model& model, const View& view, float aspect) {
  // The loader turns the file's +Z front into the game's -Z, so yaw 0 looks
  // from -Z towards +Z.
  const float yaw = glm::radians(view.yaw), pitch = glm::radians(view.pitch);
  // Unit vector from the model to the eye: yaw 0, pitch 0 gives (0, 0, -1), and yaw 90 gives (-1,
  // 0, 0).
  const glm::vec3 toEye(-pm::sin(yaw) * pm::cos(pitch), pm::sin(pitch), -pm::cos(yaw) * pm::cos(pitch));
  // Rotation only, placed at the origin: the eye's distance depends on the extent measured with
  // it.
  glm::mat4 orient = cameraWorld(glm::vec3(0), -toEye);
  glm::mat4 toCamera = glm::inverse(orient);

  // Fit the corners of every piece's bounds, as the camera sees them.
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const Piece& p : model.pieces) {
    const gfx::Bounds& b = p.bounds;
    for (int c = 0; c < 8; ++c) {
      // The bits of c pick min or max per axis: c = 5 is max x, min y, max z.
      glm::vec3 corner((c & 1) ? b.max.x : b.min.x, (c & 2) ? b.max.y : b.min.y, (c & 4) ? b.max.z : b.min.z);
      glm::vec3 q = glm::vec3(toCamera * p.world * glm::vec4(corner, 1));
      lo = glm::min(lo, q);
      hi = glm::max(hi, q);
    }
  }
  const glm::vec3 centreCam = (lo + hi) * 0.5f;
  const glm::vec3 extent = hi - lo;
  const float depth = std::max(extent.z, 0.01f);
  const glm::vec3 centre = glm::vec3(orient * glm::vec4(centreCam, 1));
  Framing f;
  // The tighter direction decides. A model 2 wide and 1 high at aspect 1 with margin 0.07 gives
  // max(0.5, 1) / 0.86 = 1.16, so its width fills 86 % of the picture. The margin must stay below
  // 0.5.
  f.half = std::max(extent.y * 0.5f, extent.x * 0.5f / aspect) / (1.0f - 2.0f * view.margin);
  // Distance does not change the size in an orthographic view; it only keeps the model between the
  // clip planes. At depth 2 the eye is 5 from the centre, the model spans 4 to 6, and the far
  // plane is at 11.
  f.eye = centre + toEye * (depth * 2.0f + 1.0f);
  // Our frame is left-handed (+Z forward); OpenGL's eye space looks down -Z.
  f.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraWorld(f.eye, -toEye));
  f.farClip = depth * 4.0f + 3.0f;
  return f;
}

}  // namespace

gfx::Image shoot(Gpu& gpu, const Model& model, const View& view, int width, int height, int supersample,
                 glm::vec4 clear) {
  const int w = width * supersample, h = height * supersample;
  gfx::RenderTarget target = gfx::RenderTarget::load(w, h);
  if (!target.isValid() || model.empty()) return gfx::makeImage(width, height);
  const Framing f = frame(model, view, float(w) / float(h));

  gfx::Camera cam;
  cam.view = f.view;
  cam.projection.orthographic = true;
  cam.projection.orthoSize = f.half;
  cam.projection.nearClip = f.nearClip;
  cam.projection.farClip = f.farClip;
  cam.clearColor = clear;
  cam.target = &target;

  gfx::Renderer& r = gpu.renderer;
  r.beginFrame({w, h});
  r.beginCamera(cam);
  // Blended pieces mix with what is already drawn, so they wait for the opaque ones. Among
  // themselves they keep the file's order, with no sorting by distance.
  for (const Piece& p : model.pieces)
    if (p.material.blend == gfx::BlendMode::opaque) r.drawMesh(p.mesh, p.world, p.material);
  for (const Piece& p : model.pieces)
    if (p.material.blend != gfx::BlendMode::opaque) r.drawMesh(p.mesh, p.world, p.material);
  r.endCamera();
  gfx::Image big = r.readPixels(target);
  r.endFrame();
  return downsample(big, supersample);
}

gfx::Image shootOnCpu(const Model& model, const View& view, int width, int height, const gfx::Lighting& lighting,
                      int supersample) {
  const int w = width * supersample, h = height * supersample;
  if (model.empty()) return gfx::makeImage(width, height);
  const float aspect = float(w) / float(h);
  const Framing f = frame(model, view, aspect);
  mesh::Eye eye;
  // glm::ortho by default expects an eye space looking down -Z, which is why f.view flips Z.
  eye.viewProjection = glm::ortho(-f.half * aspect, f.half * aspect, -f.half, f.half, f.nearClip, f.farClip) * f.view;
  eye.position = f.eye;

  mesh::Canvas canvas(w, h, glm::vec4(0));
  // Opaque pieces first, then the blended ones over them, as the renderer orders them.
  for (bool blended : {false, true})
    for (const Piece& p : model.pieces) {
      if ((p.material.blend != gfx::BlendMode::opaque) != blended) continue;
      mesh::Surface s;
      s.color = p.material.color;
      s.lit = p.material.lit;
      s.doubleSided = p.material.doubleSided;
      s.blend = blended;
      canvas.drawLit(rasterMesh(p.data), p.world, s, eye, lighting);
    }
  gfx::Image big = gfx::makeImage(w, h);
  big.rgba = canvas.rgba8();
  return downsample(big, supersample);
}

gfx::Image downsample(const gfx::Image& big, int factor) {
  if (factor <= 1) return big;
  // A remainder is dropped: 130 pixels at factor 4 give 32, and the last two columns are not read.
  gfx::Image out = gfx::makeImage(big.width / factor, big.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) {
          const uint8_t* p = &big.rgba[(size_t(y * factor + j) * big.width + size_t(x * factor + i)) * 4];
          const double pa = p[3] / 255.0;
          // Weighting by alpha keeps empty pixels out of the colour. In a 2 by 2 block with one
          // opaque pixel of red 200 and three clear ones, red stays 200 and alpha becomes 64; a
          // plain mean would darken red to 50.
          r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa;
        }
      uint8_t* o = &out.rgba[(size_t(y) * out.width + size_t(x)) * 4];
      if (a > 0) {
        o[0] = uint8_t(std::lround(std::min(255.0, r / a)));
        o[1] = uint8_t(std::lround(std::min(255.0, g / a)));
        o[2] = uint8_t(std::lround(std::min(255.0, b / a)));
      }
      o[3] = uint8_t(std::lround(255.0 * a / (factor * factor)));
    }
  return out;
}

// Works in place and cannot grow the picture: the blur spreads up to 3 * blur pixels each way, and
// what passes the border is cut off.
void addSoftShadow(gfx::Image& image, int blur, int drop, glm::vec3 color, float opacity) {
  const int w = image.width, h = image.height;
  std::vector<float> a(size_t(w) * h), tmp(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sy = y - drop;
      a[size_t(y) * w + x] = sy >= 0 && sy < h ? image.rgba[(size_t(sy) * w + x) * 4 + 3] / 255.0f : 0.0f;
    }
  // Three box passes each way come close to a Gaussian.
  for (int pass = 0; pass < 3; ++pass) {
    // Rows go into tmp and columns back into a, so no sum reads a value already blurred in the
    // same direction. Samples past the border repeat the edge pixel, which keeps the divisor
    // constant.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -blur; k <= blur; ++k) s += a[size_t(y) * w + std::clamp(x + k, 0, w - 1)];
        tmp[size_t(y) * w + x] = s / float(2 * blur + 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float s = 0;
        for (int k = -blur; k <= blur; ++k) s += tmp[size_t(std::clamp(y + k, 0, h - 1)) * w + x];
        a[size_t(y) * w + x] = s / float(2 * blur + 1);
      }
  }
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t* p = &image.rgba[i * 4];
    // The shadow shows only where the picture leaves room. A clear pixel under full shadow at
    // opacity 0.28 gets alpha 71; an opaque pixel gets sa = 0 and keeps its colour.
    const float fa = p[3] / 255.0f, sa = a[i] * opacity * (1.0f - fa);
    const float outA = fa + sa;
    // Nothing here from picture or shadow, and the division below would be by zero.
    if (outA <= 0) continue;
    for (int c = 0; c < 3; ++c)
      p[c] = uint8_t(std::lround(std::clamp((p[c] / 255.0f * fa + color[c] * sa) / outA, 0.0f, 1.0f) * 255.0f));
    p[3] = uint8_t(std::lround(outA * 255.0f));
  }
}

}  // namespace vl::thumbs
