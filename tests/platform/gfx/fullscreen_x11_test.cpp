// F11 on an X server without a window manager (the desktop test runs this
// under Xvfb with SDL_VIDEODRIVER=x11; elsewhere it is skipped). Nothing
// there answers a full-screen request, yet SDL reports the display's size
// for the window at once; clicks are scaled by that size, so they would
// land in the wrong places. The window's size as SDL reports it must stay
// the size of the surface really drawn, in the full screen and after it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/gfx/context.h"

namespace vl::gfx {
namespace {

void runFrames(Context& ctx, int frames) {
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    ctx.settleFullscreen();
    ctx.swap();
    SDL_Delay(5);
  }
}

TEST(FullscreenOnX11, CoversTheDisplayAndComesBackWithoutAWindowManager) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver || std::string_view(driver) != "x11" || !std::getenv("DISPLAY"))
    GTEST_SKIP() << "needs an X server (the desktop test runs it under Xvfb)";
  ContextOptions options;
  options.width = 800;
  options.height = 450;
  Context ctx = Context::create(options);
  ASSERT_TRUE(ctx.isValid()) << ctx.error();
  runFrames(ctx, 10);
  ASSERT_EQ(ctx.drawableSize(), glm::ivec2(800, 450));
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);

  ctx.setFullscreen(true);
  runFrames(ctx, 60);
  EXPECT_TRUE(ctx.fullscreen());
  EXPECT_EQ(ctx.drawableSize(), glm::ivec2(display.w, display.h)) << "the picture covers the display";
  EXPECT_EQ(ctx.windowSize(), ctx.drawableSize()) << "clicks are scaled by the window's size";

  ctx.setFullscreen(false);
  runFrames(ctx, 30);
  EXPECT_FALSE(ctx.fullscreen());
  EXPECT_EQ(ctx.drawableSize(), glm::ivec2(800, 450)) << "back to the window it was";
  EXPECT_EQ(ctx.windowSize(), ctx.drawableSize());
}

}  // namespace
}  // namespace vl::gfx
