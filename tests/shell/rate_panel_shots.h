#pragma once
// Screenshots of shell panels from unit tests: one headless GL context for
// the whole test program, the scene renderer installed on a test's engine,
// and the pictures written under the build folder ("shots/"), where a
// developer opens them.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/gfx/context.h"
#include "platform/gfx/image.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/ui/screen.h"
#include "platform/gfx/screenshot.h"
#include "platform/os/platform_systems.h"

namespace vl::test {

struct ShotGpu {
  gfx::Context context;
  gfx::Renderer renderer;
};

inline ShotGpu& shotGpu() {
  static std::unique_ptr<ShotGpu> g = [] {
    auto made = std::make_unique<ShotGpu>();
    gfx::ContextOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    made->context = gfx::Context::create(options);
    if (made->context.isValid()) made->renderer = gfx::Renderer::load();
    return made;
  }();
  return *g;
}

// Installs the renderer on `engine` for the life of this object.
class ShotRenderer {
 public:
  explicit ShotRenderer(Engine& engine) {
    ShotGpu& g = shotGpu();
    if (!g.context.isValid() || !g.renderer.isValid()) return;
    const auto px = g.context.drawableSize();
    screen().width = px.x;
    screen().height = px.y;
    systems_.emplace(engine, PlatformOptions{.renderer = &g.renderer});
  }
  bool ok() const { return systems_.has_value(); }

 private:
  std::optional<PlatformSystems> systems_;
};

inline std::filesystem::path shotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(VORLANTO_TEST_BINARY_DIR) / "shots";
  std::filesystem::create_directories(dir);
  return dir / name;
}

}  // namespace vl::test
