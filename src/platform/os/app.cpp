#include "platform/os/app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/startup_marks.h"
#include "platform/core/tasks.h"
#include "platform/input/input.h"
#include "platform/os/app_internal.h"
#include "platform/os/memory_return.h"
#include "platform/os/platform_systems.h"
#include "platform/core/elapsed.h"

namespace vl {
namespace {

constexpr int kDefaultHeadlessFrames = 180;

// Frames until the window closes, the script ends or the frame limit is
// reached; a paused frame does not count.
void runFrames(Engine& engine, gfx::Context& context, app::Pause& pause, std::optional<AutomationDriver>& script,
               int frameLimit, FrameStats& stats) {
  for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
    const auto began = std::chrono::steady_clock::now();
    if (app::pumpEvents(context, pause)) break;
    if (pause.active()) {
      pause.wait();
      --frame;
      continue;
    }
    // A surface can settle on its new size a frame after the event.
    app::syncScreen(context);
    if (script) {
      script->beforeFrame();
      if (script->finished()) break;
    }
    app::runMeasuredFrame(engine, stats,
                          msSince(began));
  }
}

// A script that did not finish fails the run, as does a failed expectation.
int scriptExitCode(const AutomationDriver& script, const std::string& file) {
  if (!script.finished()) std::printf("%s: the run ended before the script did\n", file.c_str());
  return script.finished() ? script.exitCode() : 1;
}

}  // namespace

int runApp(int argc, char** argv, const SceneRegistrar& registerScenes, const StartPreparer& prepareStart) {
  AppOptions opt;
  std::optional<AutomationDriver> script;
  markStartup("main");
  if (const std::optional<int> done = app::readOptions(argc, argv, opt, script)) return *done;
  markStartup("options");
  configureAllocator();
  // The engine (and with it its workers) comes first, so the first scene's
  // decodes run while the window, the GL context and the services open; it
  // still ends before them.
  std::optional<Engine> engine;
  engine.emplace(opt.headless ? FrameClock::fixed(1.0 / opt.fps) : FrameClock::real());
  // The store's first use is the settings, after the window: opened on a
  // worker meanwhile (its files and SQLite's set-up are real work on a phone).
  std::optional<app::Storage> storage;
  const TaskId opening = runAppTask([opt] { return app::openStorage(opt); },
                                    [&storage](app::Storage opened) { storage = std::move(opened); });
  app::startAudio(opt);
  if (prepareStart) prepareStart(opt.scene);
  markStartup("engine");
  gfx::Context context = app::openWindow(opt);
  if (!context.isValid()) return 1;
  completeTaskNow(opening);
  if (!storage) storage = app::openStorage(opt);  // the job failed: once more, here
  app::Services services = app::openServices(std::move(*storage));

  int exitCode = 0;
  {
    const PlatformSystems systems(*engine, {.dataFolder = &services.folder,
                                            .preferences = &services.store,
                                            .input = true,
                                            .ui = true,
                                            .shareSheet = true,
                                            .animation = true,
                                            .renderer = &services.renderer,
                                            .present = &context});
    app::startRun(opt, context);
    // F11 is read like any key (after the input phase has rolled the frame),
    // so a script's `key f11` switches as a player's press does.
    engine->addHook(Phase::input, [&context] {
      if (input().keyPressed("f11")) context.setFullscreen(!context.fullscreen());
    });
    FrameStats stats;
    engine->addHook(Phase::sceneEnded, [&stats, &engine] { stats.sceneEnded(engine->activeScene().name()); });
    registerScenes(*engine);
    if (!app::loadStartScene(*engine, opt.scene)) exitCode = 2;
    markStartup("first scene built");
    services.renderer.finishStartupWork();

    const int frameLimit = opt.frames ? *opt.frames : (opt.headless && opt.script.empty() ? kDefaultHeadlessFrames : -1);
    app::Pause pause(services.store);
    if (exitCode == 0) runFrames(*engine, context, pause, script, frameLimit, stats);
    if (!opt.screenshot.empty() && exitCode == 0 && !app::writeLastFrame(*engine, opt.screenshot)) exitCode = 1;
    if (!opt.stats.empty() && !app::writeStats(stats, opt.stats)) exitCode = std::max(exitCode, 1);
    if (script && exitCode == 0) exitCode = std::max(exitCode, scriptExitCode(*script, opt.script));
  }
  engine.reset();
  // Values the player changed and the disk never took are a failed run.
  if (!app::closeServices(services)) exitCode = std::max(exitCode, 1);
  return exitCode;
}

}  // namespace vl
