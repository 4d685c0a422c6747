// The CPU rasterizer's lit drawing (tools/common/mesh_raster.h) against the
// game's renderer: the same meshes, camera and lights drawn both ways must
// give the same picture, so the menu pictures drawn on the CPU look like the
// game's meshes. A change to the mesh shader's lighting, or to which faces
// the renderer culls, shows up here until the CPU copy follows it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "common/mesh_builder.h"
#include "common/mesh_raster.h"
#include "platform/gfx/context.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "thumbnails/raster_mesh.h"
#include "thumbnails/soft_lighting.h"

namespace vl {
namespace {

namespace mesh = tools::mesh;

constexpr int kSize = 128;

struct Gl {
  gfx::Context context;
  gfx::Renderer renderer;
};

Gl& gl() {
  static std::unique_ptr<Gl> made = [] {
    auto g = std::make_unique<Gl>();
    gfx::ContextOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    g->context = gfx::Context::create(options);
    if (g->context.isValid()) g->renderer = gfx::Renderer::load();
    return g;
  }();
  return *made;
}

// A tools mesh (right-handed, counter-clockwise fronts, as glTF files hold
// them) in the game's frame, turned the way the model loader turns a file.
gfx::MeshData inGameFrame(const mesh::Mesh& m) {
  gfx::MeshData d;
  for (glm::vec3 p : m.positions) d.positions.push_back({p.x, p.y, -p.z});
  for (glm::vec3 n : m.normals) d.normals.push_back({n.x, n.y, -n.z});
  d.uvs = m.uvs;
  d.indices = m.indices;
  return d;
}

struct Drawn {
  gfx::MeshData data;
  glm::mat4 model{1};
  glm::vec4 color{1};
  bool doubleSided = false;
};

struct Case {
  std::string name;
  std::vector<Drawn> meshes;
  glm::vec3 eye;          // the camera looks from here at the origin
  gfx::Lighting lighting;
};

// The renderer's picture and the CPU's, both 8 bits a channel, top row first.
struct Pair {
  gfx::Image gpu;
  std::vector<uint8_t> cpu;
};

Pair drawBoth(const Case& c) {
  const glm::vec3 forward = glm::normalize(-c.eye);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
  glm::mat4 world(1);
  world[0] = glm::vec4(right, 0);
  world[1] = glm::vec4(glm::cross(forward, right), 0);
  world[2] = glm::vec4(forward, 0);
  world[3] = glm::vec4(c.eye, 1);
  gfx::Camera cam;
  cam.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(world);
  cam.projection.orthographic = true;
  cam.projection.orthoSize = 0.6f;
  cam.projection.nearClip = 0.01f;
  cam.projection.farClip = 10.0f;
  cam.clearColor = {0, 0, 0, 0};
  const gfx::RenderTarget target = gfx::RenderTarget::load(kSize, kSize);
  cam.target = &target;

  std::vector<gfx::Mesh> uploaded;
  for (const Drawn& d : c.meshes) uploaded.push_back(gfx::Mesh::load(d.data));
  gfx::Renderer& r = gl().renderer;
  r.lighting() = c.lighting;
  r.setCulling(false);
  r.beginFrame({kSize, kSize});
  r.beginCamera(cam);
  for (size_t i = 0; i < c.meshes.size(); ++i) {
    gfx::Material m;
    m.color = c.meshes[i].color;
    m.doubleSided = c.meshes[i].doubleSided;
    r.drawMesh(uploaded[i], c.meshes[i].model, m);
  }
  r.endCamera();
  Pair out;
  out.gpu = r.readPixels(target);
  r.endFrame();

  mesh::Eye eye;
  eye.viewProjection = glm::ortho(-0.6f, 0.6f, -0.6f, 0.6f, 0.01f, 10.0f) * cam.view;
  eye.position = c.eye;
  mesh::Canvas canvas(kSize, kSize, glm::vec4(0));
  for (const Drawn& d : c.meshes) {
    mesh::Surface s;
    s.color = d.color;
    s.doubleSided = d.doubleSided;
    canvas.drawLit(thumbs::rasterMesh(d.data), d.model, s, eye, c.lighting);
  }
  out.cpu = canvas.rgba8();
  return out;
}

std::vector<Case> cases() {
  const gfx::MeshData egg = inGameFrame(mesh::ellipsoid({0.35f, 0.25f, 0.3f}, 24, 16));
  const gfx::MeshData box = inGameFrame(mesh::cuboid({0.15f, 0.15f, 0.15f}));
  const gfx::MeshData pipe = inGameFrame(mesh::cylinder(0.3f, -0.25f, 0.25f, 24, false));
  const glm::mat4 turned = glm::rotate(glm::mat4(1), 0.6f, glm::vec3(0.3f, 1, 0.2f));
  const glm::mat4 mirrored = glm::scale(turned, glm::vec3(-1, 1, 1));
  const glm::mat4 inFront = glm::translate(glm::mat4(1), glm::vec3(0.15f, 0.05f, -0.3f)) * turned;
  const glm::vec4 grey{0.78f, 0.78f, 0.79f, 1}, pink{0.95f, 0.56f, 0.70f, 1}, blue{0.66f, 0.74f, 0.90f, 1};
  return {
      {"a smooth closed shape, the renderer's own lights", {{egg, turned, pink}}, {-1.2f, 0.8f, -1.5f}, {}},
      {"a mirroring model matrix turns the fronts", {{egg, mirrored, grey}}, {1.4f, 0.5f, -1.1f}, thumbs::softLighting()},
      {"a shape in front of one drawn after it", {{box, inFront, blue}, {egg, glm::mat4(1), grey}}, {-0.5f, 1.2f, -1.6f}, {}},
      {"an open double-sided tube shows its inside", {{pipe, turned, grey, true}}, {-0.7f, 1.6f, -0.9f},
       thumbs::softLighting()},
      {"an open single-sided tube hides its inside", {{pipe, turned, grey}}, {-0.7f, 1.6f, -0.9f}, thumbs::softLighting()},
  };
}

TEST(MeshRaster, LitDrawingMatchesTheGamesRenderer) {
  ASSERT_TRUE(gl().context.isValid()) << gl().context.error();
  ASSERT_TRUE(gl().renderer.isValid());
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Pair p = drawBoth(c);
    ASSERT_EQ(p.gpu.rgba.size(), p.cpu.size());
    int covered = 0, coverageDiffers = 0, colourOff = 0, worst = 0;
    double total = 0;
    for (size_t k = 0; k < p.cpu.size(); k += 4) {
      const bool inGpu = p.gpu.rgba[k + 3] > 0, inCpu = p.cpu[k + 3] > 0;
      covered += inGpu;
      if (inGpu != inCpu) {
        ++coverageDiffers;
        continue;
      }
      if (!inGpu) continue;
      int d = 0;
      for (int ch = 0; ch < 3; ++ch) d = std::max(d, std::abs(int(p.gpu.rgba[k + ch]) - int(p.cpu[k + ch])));
      total += d, worst = std::max(worst, d), colourOff += d > 3;
    }
    std::printf("  %s: %d pixels covered, %d differ in coverage, %d by more than 3 steps, mean %.2f, worst %d\n",
                c.name.c_str(), covered, coverageDiffers, colourOff, total / std::max(covered, 1), worst);
    ASSERT_GT(covered, kSize * kSize / 10) << "the shapes fill a good part of the picture";
    // Rasterizers may round an edge pixel's centre either way, nothing more.
    EXPECT_LT(coverageDiffers, covered / 50);
    // Same shading: within a step or two where the surfaces agree; where a
    // nearer surface meets a farther one a pixel may take either.
    EXPECT_LT(total / covered, 0.25);
    EXPECT_LT(colourOff, covered / 100);
  }
}

}  // namespace
}  // namespace vl
