#include "thumbnails/menu_pictures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "common/draw_png.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "common/portable_math.h"

namespace vl::thumbs {

namespace fs = std::filesystem;

namespace {

std::string modelFile(const std::string& res, int k, int i) {
  return res + "/3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i) + ".glb";
}

// Light greys that keep a part's sub-meshes apart without colouring them.
glm::vec4 greyFor(int subMesh) {
  static const float tone[] = {0.80f, 0.70f, 0.74f, 0.58f};
  const float t = tone[std::clamp(subMesh, 0, 3)];
  return {t, t, t * 1.01f, 1};
}

// How each category is looked at, always from the side the key light falls
// on (the shoe's -X side): parts from a little above and ahead; heels and soles more from the side; gems from above their table.
View viewFor(int category) {
  switch (category) {
    case 0: return {55, 18, 0.07f};
    case 1: return {70, -4, 0.10f};  // from below the seat: its open top stays hidden
    case 2: return {40, 24, 0.07f};
    case 3: return {62, 10, 0.06f};
    default: return {20, 38, 0.12f};
  }
}

bool save(const gfx::Image& image, const std::string& path) {
  draw::PngOptions options;
  options.quantize = true;
  const std::vector<uint8_t> bytes = draw::encodePng(image.rgba, image.width, image.height, options);
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  return !bytes.empty() && gfx::writeFileBytes(path, bytes);
}

// A rounded square in the XY plane, centred, one unit across, uv (0, 0) at
// its top-left, for the pattern swatches.
gfx::MeshData roundedSquare(float radius, int cornerSegments, float tiles) {
  gfx::MeshData m;
  m.positions.push_back({0, 0, 0});
  const glm::vec2 corners[] = {{0.5f - radius, 0.5f - radius}, {-0.5f + radius, 0.5f - radius},
                               {-0.5f + radius, -0.5f + radius}, {0.5f - radius, -0.5f + radius}};
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= cornerSegments; ++s) {
      const float a = glm::radians(90.0f * c + 90.0f * s / cornerSegments);
      m.positions.push_back({corners[c].x + radius * pm::cos(a), corners[c].y + radius * pm::sin(a), 0});
    }
  for (auto& p : m.positions) {
    m.uvs.push_back({(p.x + 0.5f) * tiles, (0.5f - p.y) * tiles});
    m.normals.push_back({0, 0, -1});
  }
  const uint32_t ring = uint32_t(m.positions.size() - 1);
  for (uint32_t i = 0; i < ring; ++i) {
    m.indices.push_back(0);
    m.indices.push_back(1 + (i + 1) % ring);
    m.indices.push_back(1 + i);
  }
  return m;
}

}  // namespace

gfx::Image patternSwatch(Gpu& gpu, const std::string& patternFile, int index, int size) {
  // Pastel ground, deeper motif: one friendly pair per pattern.
  static const glm::vec3 ground[] = {{0.99f, 0.89f, 0.93f}, {0.88f, 0.95f, 0.99f}, {0.92f, 0.97f, 0.88f},
                                     {0.99f, 0.94f, 0.84f}, {0.94f, 0.90f, 0.99f}, {0.86f, 0.96f, 0.95f}};
  static const glm::vec3 motif[] = {{0.91f, 0.42f, 0.62f}, {0.33f, 0.60f, 0.90f}, {0.45f, 0.72f, 0.36f},
                                    {0.90f, 0.58f, 0.24f}, {0.58f, 0.42f, 0.86f}, {0.22f, 0.66f, 0.64f}};
  const int k = index % 6;
  gfx::Image pattern = gfx::loadImage(patternFile);
  if (!pattern.isValid()) return gfx::makeImage(size, size);
  gfx::TextureOptions options;
  options.wrap = gfx::TextureWrap::repeat;
  options.mipmaps = true;
  gfx::Texture texture = gfx::Texture::load(pattern, options);

  Model swatch;
  Piece piece;
  piece.mesh = gfx::Mesh::load(roundedSquare(0.2f, 10, 1.25f));
  piece.material.color = glm::vec4(ground[k], 1);
  piece.material.lit = false;
  piece.material.doubleSided = true;
  piece.triangles = piece.mesh.triangleCount();
  swatch.pieces.push_back(std::move(piece));

  // The motif is the same geometry with the pattern as a second material,
  // the way the studio lays a pattern over a sub-mesh.
  gfx::Material base = swatch.pieces[0].material;
  gfx::Material over;
  over.color = glm::vec4(motif[k], 1);
  over.mainTexture = &texture;
  over.lit = false;
  over.doubleSided = true;
  const int ss = 4, big = size * ss;
  gfx::RenderTarget target = gfx::RenderTarget::load(big, big);
  gfx::Camera cam;
  const float half = 0.5f / (1.0f - 2.0f * 0.10f);
  cam.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::translate(glm::mat4(1), glm::vec3(0, 0.02f, 5));
  cam.projection.orthographic = true;
  cam.projection.orthoSize = half;
  cam.projection.farClip = 20;
  cam.clearColor = {0, 0, 0, 0};
  cam.target = &target;
  gfx::Renderer& r = gpu.renderer;
  r.beginFrame({big, big});
  r.beginCamera(cam);
  const gfx::Material both[] = {base, over};
  r.drawMesh(swatch.pieces[0].mesh, glm::mat4(1), both);
  r.endCamera();
  gfx::Image shot = downsample(r.readPixels(target), ss);
  r.endFrame();
  addSoftShadow(shot, size / 40 + 1, size / 40 + 1, {0.30f, 0.22f, 0.38f}, 0.30f);
  return shot;
}

int writeMenuPictures(Gpu& gpu, const std::string& res) {
  gpu.renderer.lighting() = softLighting();
  int written = 0;
  bool ok = true;
  for (int c : {0, 1, 2, 3, 5}) {
    for (int i = 0; fs::exists(modelFile(res, c, i)); ++i) {
      Model m = loadModel(modelFile(res, c, i));
      if (m.empty()) {
        ok = false;
        continue;
      }
      for (Piece& p : m.pieces) p.material.color = c == 5 ? glm::vec4(0.66f, 0.74f, 0.90f, 1) : greyFor(p.top);
      gfx::Image shot = shoot(gpu, m, viewFor(c), kMenuPictureSize, kMenuPictureSize);
      addSoftShadow(shot, 3, 3, {0.30f, 0.22f, 0.38f}, 0.28f);
      ok = save(shot, res + "/3D/Menu/" + std::to_string(c) + "/" + std::to_string(i) + ".png") && ok;
      ++written;
    }
  }
  for (int i = 0;; ++i) {
    const std::string file = res + "/3D/Meshes/4/" + std::to_string(i) + ".png";
    if (!fs::exists(file)) break;
    ok = save(patternSwatch(gpu, file, i, kMenuPictureSize), res + "/3D/Menu/4/" + std::to_string(i) + ".png") && ok;
    ++written;
  }
  return ok ? written : -1;
}

}  // namespace vl::thumbs
