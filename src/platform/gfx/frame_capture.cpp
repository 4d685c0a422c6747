#include "platform/gfx/screenshot.h"

#include <memory>

#include "platform/core/tasks.h"
#include "platform/gfx/async_readback_internal.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/os/log.h"
#include "platform/ui/screen.h"

namespace vl {
namespace render {

void FrameCaptures::serve(gfx::Renderer& r) {
  if (!captures.empty()) {
    auto waiting = std::move(captures);
    captures.clear();
    // A shared picture shows the game, not the bars of a letterboxed window.
    gfx::Image shot = r.readScreen();
    if (screen().letterboxed() && shot.width == screen().width && shot.height == screen().height) {
      const Vec4 a = screen().gameArea();
      const int top = screen().height - static_cast<int>(a.y + a.w);
      shot = gfx::cropImage(shot, static_cast<int>(a.x), top, static_cast<int>(a.z), static_cast<int>(a.w));
    }
    // The last one takes the picture over: one copy fewer in this frame.
    for (std::size_t i = 0; i + 1 < waiting.size(); ++i) waiting[i](shot);
    waiting.back()(std::move(shot));
  }
  if (!shots.empty()) {
    const gfx::Image shot = r.readScreen();
    auto waiting = std::move(shots);
    shots.clear();
    for (auto& sh : waiting) {
      const bool ok = gfx::savePng(shot, sh.file);
      if (ok) log::info("Screenshot", sh.file);
      if (sh.done) sh.done(ok);
    }
  }
}

}  // namespace render

void requestScreenshot(std::string file, std::function<void(bool)> done) {
  render::sceneRenderer().captures.shots.push_back({std::move(file), std::move(done)});
}

bool requestScreenshotLater(std::string file, std::function<void(bool)> done) {
  auto answer = [file, done = std::move(done)](gfx::Image shot) mutable {
    if (!shot.isValid()) {  // the read-back said why
      if (done) done(false);
      return;
    }
    // Encoding a full screen takes tens of milliseconds: a worker does it.
    auto picture = std::make_shared<const gfx::Image>(std::move(shot));
    runAppTask([picture, file] { return gfx::savePng(*picture, file); },
               [file, done = std::move(done)](bool ok) {
                 if (ok) log::info("Screenshot", file);
                 if (done) done(ok);
               });
  };
  return bool(render::requestWholeScreenReadback(std::move(answer)));
}

bool screenshotPending() { return !render::sceneRenderer().captures.shots.empty(); }

void requestScreenCapture(std::function<void(gfx::Image)> done) {
  render::sceneRenderer().captures.captures.push_back(std::move(done));
}

}  // namespace vl
