#include "platform/os/app.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/os/app_internal.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

constexpr int kDefaultHeadlessFrames = 180;
// Far above any script a person writes; it stops a device such as /dev/zero
// from filling memory.
constexpr std::size_t kMaxScriptBytes = 4u << 20;

// The script's text, or nothing with a one-line error. A folder or an
// endless file is refused rather than run as an empty or giant script.
std::optional<std::string> readScript(const std::string& path, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "vorlanto: --script: " + path + " is a folder, not a script";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "vorlanto: --script: cannot read " + path;
    return std::nullopt;
  }
  std::string text(kMaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) {
    error = "vorlanto: --script: cannot read " + path;
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxScriptBytes) {
    error = "vorlanto: --script: " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
            " MiB; a script is a text of commands";
    return std::nullopt;
  }
  return text;
}

// Frames until the window closes, the script ends or the frame limit is
// reached; a paused frame does not count.
void runFrames(Engine& engine, gfx::Context& context, app::Pause& pause, std::optional<AutomationDriver>& script,
               int frameLimit, FrameStats& stats) {
  for (int frame = 0; frameLimit < 0 || frame < frameLimit; ++frame) {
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
    app::runMeasuredFrame(engine, stats);
  }
}

// A script that did not finish fails the run, as does a failed expectation.
int scriptExitCode(const AutomationDriver& script, const std::string& file) {
  if (!script.finished()) std::printf("%s: the run ended before the script did\n", file.c_str());
  return script.finished() ? script.exitCode() : 1;
}

}  // namespace

int runApp(int argc, char** argv, const SceneRegistrar& registerScenes) {
  AppOptions opt;
  std::optional<AutomationDriver> script;
  if (const std::optional<int> done = app::readOptions(argc, argv, opt, script)) return *done;
  gfx::Context context = app::openWindow(opt);
  if (!context.isValid()) return 1;
  app::Services services = app::openServices(opt);

  int exitCode = 0;
  {
    Engine engine(opt.headless ? FrameClock::fixed(1.0 / opt.fps) : FrameClock::real());
    const PlatformSystems systems(engine, {.dataFolder = &services.folder,
                                           .preferences = &services.store,
                                           .input = true,
                                           .ui = true,
                                           .shareSheet = true,
                                           .animation = true,
                                           .renderer = &services.renderer,
                                           .present = &context});
    app::startRun(opt, context);
    registerScenes(engine);
    if (!app::loadStartScene(engine, opt.scene)) exitCode = 2;

    const int frameLimit = opt.frames ? *opt.frames : (opt.headless && opt.script.empty() ? kDefaultHeadlessFrames : -1);
    FrameStats stats;
    app::Pause pause(services.store);
    if (exitCode == 0) runFrames(engine, context, pause, script, frameLimit, stats);
    if (!opt.screenshot.empty() && exitCode == 0 && !app::writeLastFrame(engine, opt.screenshot)) exitCode = 1;
    if (!opt.stats.empty() && !app::writeStats(stats, opt.stats)) exitCode = std::max(exitCode, 1);
    if (script && exitCode == 0) exitCode = std::max(exitCode, scriptExitCode(*script, opt.script));
  }
  // Values the player changed and the disk never took are a failed run.
  if (!app::closeServices(services)) exitCode = std::max(exitCode, 1);
  return exitCode;
}

}  // namespace vl
