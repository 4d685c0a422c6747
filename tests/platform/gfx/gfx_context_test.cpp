#include <cstdlib>
#include <string>

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "platform/support/gfx_gpu.h"
#include "platform/gfx/context.h"

namespace vl::gfx {
namespace {

TEST(GfxContext, HeadlessContextIsGles3WithTheAskedSize) {
  const Context& c = gfxtest::gpu().context;
  ASSERT_TRUE(c.isValid()) << c.error();
  EXPECT_TRUE(c.headless());
  EXPECT_EQ(c.drawableSize(), glm::ivec2(320, 180));
  EXPECT_NE(c.glVersion().find("OpenGL ES 3"), std::string::npos) << c.glVersion();
}

// The off-screen surface cannot grow after it is made: a resize asked of a
// headless window leaves the reported size at what is really drawn and read.
TEST(GfxContext, HeadlessSizeStaysWhatTheSurfaceIs) {
  Context& c = gfxtest::gpu().context;
  const glm::ivec2 before = c.drawableSize();
  c.setWindowSize(before.x * 2, before.y * 2);
  EXPECT_EQ(c.drawableSize(), before);
  Renderer& r = gfxtest::gpu().renderer;
  r.beginFrame(c.drawableSize());
  Camera cam;
  cam.clearColor = {1, 0, 1, 1};
  r.beginCamera(cam);
  r.endCamera();
  const Image shot = r.readScreen();
  cam.clearColor = {0, 0, 0, 1};  // leave the shared screen as other tests expect it
  r.beginCamera(cam);
  r.endCamera();
  r.endFrame(nullptr);
  ASSERT_EQ(shot.width, before.x);
  EXPECT_EQ(shot.pixel(shot.width - 1, 0), (Rgba8{255, 0, 255, 255})) << "the far corner is drawn, not outside the surface";
}

// Nothing waits for an off-screen swap, so the swap itself must finish the
// frame: a fence set after the frame's draws has passed once swap() returns.
TEST(GfxContext, HeadlessSwapFinishesTheFrame) {
  Context& c = gfxtest::gpu().context;
  Renderer& r = gfxtest::gpu().renderer;
  r.beginFrame(c.drawableSize());
  Camera cam;
  cam.projectionMatrix = glm::mat4(1);  // world is clip space: a 2 x 2 sprite fills the screen
  r.beginCamera(cam);
  Sprite cover;
  cover.rect = {-1, -1, 2, 2};
  cover.color = {1, 1, 1, 0.02f};
  for (int i = 0; i < 400; ++i) r.drawSprite(cover);  // a swap that only flushed would return before GL is done
  r.endCamera();
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ASSERT_NE(drawn, nullptr);
  r.endFrame(&c);
  EXPECT_EQ(glClientWaitSync(drawn, 0, 0), static_cast<GLenum>(GL_ALREADY_SIGNALED));
  glDeleteSync(drawn);
}

// Without a display SDL falls back to its offscreen driver; a windowed run
// must fail with a reason instead of drawing to nobody.
TEST(GfxContext, WindowedWithoutADisplayFailsWithAOneLineReason) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
    GTEST_SKIP() << "a display is present";
  }
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = asked ? asked : "";
  unsetenv("SDL_VIDEODRIVER");
  Context c = Context::create({});
  if (!saved.empty()) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  EXPECT_FALSE(c.isValid());
  EXPECT_NE(c.error().find("cannot open a display"), std::string::npos) << c.error();
  EXPECT_EQ(c.error().find('\n'), std::string::npos);
  EXPECT_EQ(c.drawableSize(), glm::ivec2(0, 0));
  c.swap();  // safe on an invalid context
}

}  // namespace
}  // namespace vl::gfx
