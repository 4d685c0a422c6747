// The generator's PNG writer stores a picture cropped to what is not clear
// black, and the game's decoder puts it back on its canvas pixel for pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/draw_png.h"
#include "platform/gfx/image.h"

namespace {

using vl::gfx::Image;

// A 64 x 40 canvas clear but for a patch of pw x ph at (30, 11), of a few
// colours or of every pixel its own, and one clear pixel of another colour
// at (27, 15): it still blends when sampled, so it is kept.
Image patchOn(int pw, int ph, bool few) {
  Image img = vl::gfx::makeImage(64, 40);
  for (int y = 11; y < 11 + ph; ++y)
    for (int x = 30; x < 30 + pw; ++x)
      img.setPixel(x, y, few ? vl::gfx::Rgba8{std::uint8_t(x % 3 * 80), 90, std::uint8_t(y % 2 * 100), 255}
                             : vl::gfx::Rgba8{std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 3), std::uint8_t(y * 9),
                                              std::uint8_t(128 + x)});
  img.setPixel(27, 15, {200, 10, 10, 0});
  return img;
}

// Palette pictures and, with more colours than a palette holds, RGBA ones;
// a picture drawn to its edges is stored whole.
TEST(DrawPng, CroppedPicturesComeBackAsTheirCanvas) {
  struct Case {
    const char* name;
    Image canvas;
    int x, y, w, h;  // the rectangle stored
  };
  Image full = vl::gfx::makeImage(8, 6);
  for (int y = 0; y < 6; ++y) full.setPixel(0, y, {1, 2, 3, 255});
  full.setPixel(7, 5, {1, 2, 3, 255});
  for (const Case& c : {Case{"palette", patchOn(11, 9, true), 26, 10, 11 + 5, 9 + 2},
                        Case{"rgba", patchOn(30, 20, false), 26, 10, 30 + 5, 20 + 2},
                        Case{"drawn to its edges", full, 0, 0, 8, 6}}) {
    const std::vector<std::uint8_t> png =
        vl::draw::encodePng(c.canvas.rgba, c.canvas.width, c.canvas.height, {.cropToDrawn = true});
    const vl::gfx::PlacedImage placed = vl::gfx::decodePlacedImage(png, c.name);
    EXPECT_EQ((std::vector{placed.x, placed.y, placed.pixels.width, placed.pixels.height}),
              (std::vector{c.x, c.y, c.w, c.h}))
        << c.name;
    EXPECT_EQ((std::vector{placed.canvasWidth, placed.canvasHeight}), (std::vector{c.canvas.width, c.canvas.height}));
    const Image back = vl::gfx::decodeImage(png, c.name);
    EXPECT_TRUE(back.rgba == c.canvas.rgba) << c.name;
  }
}

}  // namespace
