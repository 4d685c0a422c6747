#pragma once
// One GL context and renderer for every gfx test in this program: creating
// a context is the slow part, so it is made on first use and kept.
#include <gtest/gtest.h>

#include "platform/gfx/context.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"

namespace vl::gfxtest {

struct Gpu {
  gfx::Context context;
  gfx::Renderer renderer;
};

// Headless context (the test environment sets SDL_VIDEODRIVER=offscreen).
Gpu& gpu();

// A camera looking along +Z at the XY plane, one world unit per pixel of a
// `width` x `height` target with the origin at its centre.
gfx::Camera pixelCamera(const gfx::RenderTarget& target, glm::vec4 clear = {0, 0, 0, 1});

// Colour of a pixel, top-down coordinates, as 0..255 channels.
inline gfx::Rgba8 at(const gfx::Image& image, int x, int y) { return image.pixel(x, y); }
// Channels within `tolerance` of each other.
bool near(gfx::Rgba8 a, gfx::Rgba8 b, int tolerance = 3);
std::string describe(gfx::Rgba8 c);

}  // namespace vl::gfxtest

#define EXPECT_PIXEL(image, x, y, expected)                                              \
  EXPECT_TRUE(::vl::gfxtest::near((image).pixel((x), (y)), (expected)))                 \
      << "pixel (" << (x) << ", " << (y) << ") is " << ::vl::gfxtest::describe((image).pixel((x), (y))) \
      << ", expected " << ::vl::gfxtest::describe(expected)
