// The studio's menu pictures of models ("3D/Menu/c/i" for the parts and the
// gems), as the player sees them on the menu's slots: the model framed inside
// the picture's margin, shaded in light tones, and its anti-aliased edges
// blending the model into its own soft shadow without a dark fringe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/gfx/image.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMenu = fs::path(VORLANTO_TEST_BINARY_DIR) / "resources/3D/Menu";

// The shadow the pictures lay under the model, and how strong it gets.
constexpr int kShadow[3] = {77, 56, 97};
constexpr int kShadowAlpha = 72;
// A palette PNG moves a colour a few steps.
constexpr int kPaletteSteps = 10;

struct Looks {
  int category;
  const char* what;
  float minLight, maxLight;  // mean brightness of the model's own pixels, 0..1
};

// Parts in light greys, gems in pale blue: bright, never washed out to white.
const Looks kLooks[] = {
    {0, "backs and uppers", 0.48f, 0.75f}, {1, "heels", 0.30f, 0.65f}, {2, "fronts", 0.68f, 0.90f},
    {3, "soles", 0.55f, 0.85f},            {5, "diamonds", 0.62f, 0.85f},
};

float brightness(const uint8_t* p) { return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f; }

TEST(MenuPictures, ModelsAreFramedShadedAndFringeFree) {
  for (const Looks& looks : kLooks) {
    const fs::path folder = kMenu / std::to_string(looks.category);
    int pictures = 0;
    for (int i = 0; fs::exists(folder / (std::to_string(i) + ".png")); ++i, ++pictures) {
      const fs::path file = folder / (std::to_string(i) + ".png");
      SCOPED_TRACE(file.string());
      const vl::gfx::Image image = vl::gfx::loadImage(file.string());
      ASSERT_TRUE(image.isValid());
      ASSERT_EQ(image.width, 128);
      ASSERT_EQ(image.height, 128);

      // The model's own pixels: fully covered, so no shadow shows through.
      int x0 = image.width, x1 = -1, y0 = image.height, y1 = -1, count = 0;
      float light = 0, darkest = 1, lightest = 0;
      int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
      for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
          const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
          if (p[3] != 255) continue;
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
          const float b = brightness(p);
          light += b, darkest = std::min(darkest, b), lightest = std::max(lightest, b), ++count;
          for (int c = 0; c < 3; ++c) low[c] = std::min<int>(low[c], p[c]), high[c] = std::max<int>(high[c], p[c]);
        }
      ASSERT_GT(count, 128 * 128 / 20) << "the model fills a good part of the picture";
      light /= float(count);

      // Framed: inside the empty margin on every side, filling it across or down.
      EXPECT_GE(std::min({x0, y0, 127 - x1, 127 - y1}), 4) << "the model stays off the picture's edge";
      EXPECT_GE(std::max(x1 - x0, y1 - y0), 64) << "the model is framed to fill the picture";

      // Lit: light tones with form, not a flat silhouette and not blown out.
      EXPECT_GE(light, looks.minLight) << looks.what;
      EXPECT_LE(light, looks.maxLight) << looks.what;
      EXPECT_GT(lightest - darkest, 0.2f) << "light and shade give the model its form";

      // Edges: a pixel the model mostly covers mixes the model's own colours
      // with its shadow's; a filter that averaged in the transparent
      // background's black would leave it darker than both.
      for (int c = 0; c < 3; ++c) low[c] = std::min(low[c], kShadow[c]), high[c] = std::max(high[c], kShadow[c]);
      int fringe = 0;
      for (size_t k = 0; k < image.rgba.size(); k += 4) {
        const uint8_t* p = &image.rgba[k];
        if (p[3] == 255 || p[3] <= kShadowAlpha * 2) continue;
        for (int c = 0; c < 3; ++c) fringe += p[c] + kPaletteSteps < low[c] || p[c] > high[c] + kPaletteSteps;
      }
      EXPECT_EQ(fringe, 0) << "edge channels outside the model's and the shadow's colours";
    }
    EXPECT_GT(pictures, 0) << looks.what;
  }
}

}  // namespace
