#pragma once
// The headless game a scene benchmark runs on: a GL context, the renderer,
// the screen's size and silent audio, set up in the game's own order.
#include "platform/audio/audio.h"
#include "platform/gfx/context.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/screen.h"

namespace vl::bench {

struct HeadlessGame {
  gfx::Context context;
  gfx::Renderer renderer;
  bool isValid() const { return context.isValid(); }
};

// Without a GL context nothing else is set up; the caller skips its run.
inline HeadlessGame openHeadlessGame() {
  gfx::ContextOptions options;
  options.headless = true;
  HeadlessGame game{gfx::Context::create(options), {}};
  if (!game.isValid()) return game;
  game.renderer = gfx::Renderer::load();
  const auto px = game.context.drawableSize();
  screen() = {px.x, px.y};
  initAudio(true);
  return game;
}

}  // namespace vl::bench
