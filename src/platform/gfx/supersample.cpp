/*
 * Works out picture pixels on the CPU, by block averages for drawn tiles and by bilinear sampling
 * for whole pictures. Both sum colour weighted by alpha and divide by the summed alpha at the end,
 * so clear pixels add no colour of their own. They share no state: resolveTile writes into the
 * caller's picture, resampled returns a new one.
 */
#include "platform/gfx/supersample.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vl::gfx {

void resolveTile(std::span<const std::uint8_t> tile, int tileWidth, int tileHeight, int factor, Image& out,
                 int outX, int outYUp) {
  assert(factor >= 1 && "a tile is averaged over at least one sample a side");
  assert(tile.size() >= std::size_t(tileWidth) * std::size_t(tileHeight) * 4 && "the tile holds its pixels");
  const int blocksX = tileWidth / factor, blocksY = tileHeight / factor;
  const std::uint32_t count = std::uint32_t(factor * factor);
  for (int by = 0; by < blocksY; ++by) {
    const int yUp = outYUp + by;
    if (yUp < 0 || yUp >= out.height) continue;
    // The tile counts rows from the bottom, the picture from the top: with a height of 100, yUp 0
    // is row 99.
    std::uint8_t* row = out.rgba.data() + std::size_t(out.height - 1 - yUp) * std::size_t(out.width) * 4;
    for (int bx = 0; bx < blocksX; ++bx) {
      const int x = outX + bx;
      if (x < 0 || x >= out.width) continue;
      std::uint32_t sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < factor; ++sy) {
        const std::uint8_t* p = tile.data() + (std::size_t(by * factor + sy) * std::size_t(tileWidth) +
                                               std::size_t(bx * factor)) * 4;
        for (int sx = 0; sx < factor; ++sx, p += 4)
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
      }
      std::uint8_t* o = row + std::size_t(x) * 4;
      // With factor 2, two opaque red samples and two clear ones sum to red 510 and alpha 510,
      // giving red 255 and alpha (510 + 2) / 4 = 128. A zero sum has to leave first, as the
      // colours are divided by it.
      const std::uint32_t a = sum[3];
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Straight colour from the sums: colour = premultiplied / alpha.
      for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(std::min<std::uint32_t>(255, (sum[c] * 255 + a / 2) / a));
      o[3] = std::uint8_t((a + count / 2) / count);
    }
  }
}

}  // namespace vl::gfx

namespace vl::gfx {

Image resampled(const Image& image, int width, int height) {
  if (!image.isValid() || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return {};
  Image out = makeImage(width, height);
  const float sx = float(image.width) / float(width), sy = float(image.height) / float(height);
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    return image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + std::size_t(c)];
  };
  for (int y = 0; y < height; ++y) {
    // Maps pixel centre to pixel centre. Doubling a height of 2 puts y = 0 at -0.25: floor gives
    // y0 = -1 and wy = 0.75, where a plain cast would give 0 and a negative weight. at() then
    // clamps row -1 to 0.
    const float fy = (float(y) + 0.5f) * sy - 0.5f;
    const int y0 = int(std::floor(fy));
    const float wy = fy - float(y0);
    for (int x = 0; x < width; ++x) {
      const float fx = (float(x) + 0.5f) * sx - 0.5f;
      const int x0 = int(std::floor(fx));
      const float wx = fx - float(x0);
      float sum[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // Bit 0 of k picks the column, bit 1 the row; the four weights add up to 1.
        const int px = x0 + (k & 1), py = y0 + (k >> 1);
        const float w = ((k & 1) ? wx : 1 - wx) * ((k >> 1) ? wy : 1 - wy);
        const float a = float(at(px, py, 3)) / 255.0f;
        for (int c = 0; c < 3; ++c) sum[c] += w * a * float(at(px, py, c));
        sum[3] += w * a;
      }
      std::uint8_t* o = out.rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
      if (sum[3] <= 0) continue;
      for (int c = 0; c < 3; ++c) o[c] = std::uint8_t(std::clamp(sum[c] / sum[3] + 0.5f, 0.0f, 255.0f));
      o[3] = std::uint8_t(std::clamp(sum[3] * 255.0f + 0.5f, 0.0f, 255.0f));
    }
  }
  return out;
}

}  // namespace vl::gfx
