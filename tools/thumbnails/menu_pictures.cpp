#include "thumbnails/menu_pictures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "common/draw_png.h"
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

// The pattern texture at uv, bilinear, repeating, each channel 0..1.
glm::vec4 sampleRepeat(const gfx::Image& t, glm::vec2 uv) {
  const float fx = uv.x * static_cast<float>(t.width) - 0.5f, fy = uv.y * static_cast<float>(t.height) - 0.5f;
  const float x0 = std::floor(fx), y0 = std::floor(fy);
  const float ax = fx - x0, ay = fy - y0;
  auto texel = [&](int x, int y) {
    x = ((x % t.width) + t.width) % t.width;
    y = ((y % t.height) + t.height) % t.height;
    const uint8_t* p = &t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
  const glm::vec4 top = texel(ix, iy) * (1 - ax) + texel(ix + 1, iy) * ax;
  const glm::vec4 bottom = texel(ix, iy + 1) * (1 - ax) + texel(ix + 1, iy + 1) * ax;
  return top * (1 - ay) + bottom * ay;
}

}  // namespace

gfx::Image patternSwatch(const std::string& patternFile, int index, int size) {
  // Pastel ground, deeper motif: one friendly pair per pattern.
  static const glm::vec3 ground[] = {{0.99f, 0.89f, 0.93f}, {0.88f, 0.95f, 0.99f}, {0.92f, 0.97f, 0.88f},
                                     {0.99f, 0.94f, 0.84f}, {0.94f, 0.90f, 0.99f}, {0.86f, 0.96f, 0.95f}};
  static const glm::vec3 motif[] = {{0.91f, 0.42f, 0.62f}, {0.33f, 0.60f, 0.90f}, {0.45f, 0.72f, 0.36f},
                                    {0.90f, 0.58f, 0.24f}, {0.58f, 0.42f, 0.86f}, {0.22f, 0.66f, 0.64f}};
  const int k = index % 6;
  const gfx::Image pattern = gfx::loadImage(patternFile);
  if (!pattern.isValid()) return gfx::makeImage(size, size);
  // Drawn on the CPU, not through GL: a software GL's float code differs
  // between CPUs, and these pixels must be the same bytes on every machine.
  // A rounded square one unit across (corner radius 0.2) fills the middle
  // 80 % of the picture, the pattern repeating 1.25 times across it, laid
  // over the ground as the studio's pattern layer is (colour times texture,
  // blended by the texture's alpha). Four by four samples a pixel.
  constexpr float kRadius = 0.2f, kTiles = 1.25f, kLift = 0.02f;
  const float half = 0.5f / (1.0f - 2.0f * 0.10f);
  const int ss = 4, big = size * ss;
  gfx::Image shot = gfx::makeImage(big, big);
  for (int row = 0; row < big; ++row)
    for (int col = 0; col < big; ++col) {
      const float x = -half + (static_cast<float>(col) + 0.5f) / static_cast<float>(big) * 2 * half;
      const float y = half - (static_cast<float>(row) + 0.5f) / static_cast<float>(big) * 2 * half - kLift;
      const float dx = std::max(std::abs(x) - (0.5f - kRadius), 0.0f), dy = std::max(std::abs(y) - (0.5f - kRadius), 0.0f);
      if (std::abs(x) > 0.5f || std::abs(y) > 0.5f || dx * dx + dy * dy > kRadius * kRadius) continue;
      const glm::vec4 t = sampleRepeat(pattern, {(x + 0.5f) * kTiles, (0.5f - y) * kTiles});
      const glm::vec3 c = motif[k] * glm::vec3(t) * t.a + ground[k] * (1 - t.a);
      shot.setPixel(col, row, {uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255)),
                               uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255)),
                               uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255)), 255});
    }
  shot = downsample(shot, ss);
  addSoftShadow(shot, size / 40 + 1, size / 40 + 1, {0.30f, 0.22f, 0.38f}, 0.30f);
  return shot;
}

int writeMenuPictures(const std::string& res) {
  const gfx::Lighting lighting = softLighting();
  int written = 0;
  bool ok = true;
  for (int c : {0, 1, 2, 3, 5}) {
    for (int i = 0; fs::exists(modelFile(res, c, i)); ++i) {
      Model m = loadModelData(modelFile(res, c, i));
      if (m.empty()) {
        ok = false;
        continue;
      }
      for (Piece& p : m.pieces) p.material.color = c == 5 ? glm::vec4(0.66f, 0.74f, 0.90f, 1) : greyFor(p.top);
      gfx::Image shot = shootOnCpu(m, viewFor(c), kMenuPictureSize, kMenuPictureSize, lighting);
      addSoftShadow(shot, 3, 3, {0.30f, 0.22f, 0.38f}, 0.28f);
      ok = save(shot, res + "/3D/Menu/" + std::to_string(c) + "/" + std::to_string(i) + ".png") && ok;
      ++written;
    }
  }
  for (int i = 0;; ++i) {
    const std::string file = res + "/3D/Meshes/4/" + std::to_string(i) + ".png";
    if (!fs::exists(file)) break;
    ok = save(patternSwatch(file, i, kMenuPictureSize), res + "/3D/Menu/4/" + std::to_string(i) + ".png") && ok;
    ++written;
  }
  return ok ? written : -1;
}

}  // namespace vl::thumbs
