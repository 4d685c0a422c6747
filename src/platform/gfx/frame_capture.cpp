#include "platform/gfx/screenshot.h"

#include <cstdio>
#include <memory>
#include <span>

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
  // Encoding a full screen takes tens of milliseconds: a worker encodes the
  // mapped rows where they lie and writes the file as it goes.
  auto wrote = std::make_shared<bool>(false);
  auto rows = [file, wrote](std::span<const std::uint8_t> bottomUp, int width, int height) {
    *wrote = gfx::savePngRows(bottomUp, width, height, gfx::RowOrder::bottomUp, file);
  };
  auto answer = [file, wrote, done = std::move(done)](bool ok) {
    if (ok && *wrote) {
      log::info("Screenshot", file);
    } else if (*wrote) {
      // The rows were lost while the file was written (the read-back said so).
      std::remove(file.c_str());
    }
    if (done) done(ok && *wrote);
  };
  return bool(render::requestWholeScreenRows(std::move(rows), std::move(answer)));
}

bool screenshotPending() { return !render::sceneRenderer().captures.shots.empty(); }

void requestScreenCapture(std::function<void(gfx::Image)> done) {
  render::sceneRenderer().captures.captures.push_back(std::move(done));
}

}  // namespace vl
