#include "platform/os/app.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/app_options.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/automation/automation.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"
#include "platform/anim/model_instance.h"
#include "platform/input/physics.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/screenshot.h"
#include "platform/ui/ui.h"
#include "platform/store/data_folder.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/context.h"
#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/core/random.h"
#include "platform/ui/screen.h"
#include "platform/os/services.h"
#include "platform/store/settings.h"
#include "platform/os/share_sheet.h"
#include "platform/os/url_opener.h"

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

// Starts the scene the options name: a build index or a scene name. False,
// with a one-line error, when the game has no such scene.
bool loadStartScene(Engine& engine, const std::string& scene) {
  if (scene.empty()) {
    engine.loadScene(0);
    return true;
  }
  const bool isIndex = scene.size() <= 6 && scene.find_first_not_of("0123456789") == std::string::npos;
  const int index = isIndex ? std::stoi(scene) : -1;
  std::string names;
  for (const SceneEntry& e : engine.sceneTable()) {
    if ((isIndex && e.buildIndex == index) || (!isIndex && e.name == scene)) {
      if (isIndex)
        engine.loadScene(index);
      else
        engine.loadScene(scene);
      return true;
    }
    if (!e.name.empty()) names += (names.empty() ? "" : ", ") + e.name;
  }
  std::fprintf(stderr, "vorlanto: --scene: no scene %s \"%s\" (scenes: %s)\n", isIndex ? "with build index" : "named",
               scene.c_str(), names.empty() ? "none" : names.c_str());
  return false;
}

}  // namespace

int runApp(int argc, char** argv, const SceneRegistrar& registerScenes) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorlanto: %s\n", parsed.error.c_str());
    return 2;
  }
  const AppOptions& opt = parsed.options;
  if (opt.help) {
    std::fputs(optionsHelp(), stdout);
    return 0;
  }

  std::optional<AutomationDriver> script;
  if (!opt.script.empty()) {
    std::string error;
    if (const auto text = readScript(opt.script, error)) script = AutomationDriver::parse(*text, opt.script, error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }

  // The phone's back button arrives as a key instead of closing the game.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  gfx::ContextOptions co;
  co.width = opt.width;
  co.height = opt.height;
  co.headless = opt.headless;
  gfx::Context context = gfx::Context::create(co);
  // SDL falls back to its off-screen driver when no display answers; a player
  // who did not ask for headless would see nothing, so that counts as failure.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool offscreenFallback = context.isValid() && !opt.headless && driver &&
                                 (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
                                 !SDL_getenv("SDL_VIDEODRIVER");
  if (!context.isValid() || offscreenFallback) {
    const std::string why = offscreenFallback ? "cannot open a display: no window system answered" : context.error();
    std::fprintf(stderr, "vorlanto: %s; run with --headless to play without one\n", why.c_str());
    return 1;
  }
  DataFolder folder(opt.dataDir.empty() ? DataFolder::defaultRoot() : std::filesystem::path(opt.dataDir));
  if (!folder.isValid()) log::error("App", "no usable data folder; nothing will be saved this run");
  PreferenceStore store = folder.isValid()
                              ? PreferenceStore::open(std::filesystem::path(folder.root()) / "preferences.db")
                              : PreferenceStore::inMemory();
  installDataFolder(&folder);
  installPreferences(&store);
  reloadSettings();
  // Only a run with a display reaches outside: headless runs record what the
  // game would open or share, for the automation driver.
  setUrlOpenerLive(!opt.headless);
  setShareSheetLive(!opt.headless);
  if (opt.seed) seedRandom(*opt.seed);

  auto syncScreen = [&] {
    const auto px = context.drawableSize();
    // A window on its way to being minimised can report no pixels at all;
    // the last real size stays until it has some again.
    if (px.x <= 0 || px.y <= 0) return;
    screen().width = px.x;
    screen().height = px.y;
  };
  syncScreen();

  // Headless runs are silent but record what plays; a missing sound device
  // means silence too, never a failure.
  initAudio(opt.headless || (SDL_getenv("SDL_AUDIODRIVER") && std::string_view(SDL_getenv("SDL_AUDIODRIVER")) == "dummy"));
  gfx::Renderer renderer = gfx::Renderer::load();
  if (!renderer.isValid()) log::error("App", "the renderer could not start; the screen stays empty");

  int exitCode = 0;
  {
    Engine engine(opt.headless ? FrameClock::fixed(1.0 / opt.fps) : FrameClock::real());
    // Hook order within a phase is the order of installation: input first, so
    // the UI and colliders see this frame's rolled input state.
    installInputAndPhysics(engine);
    ui::install(engine);
    installShareSheet(engine);
    installAnimation(engine);
    installSceneRenderer(engine, renderer, &context);
    engine.addHook(Phase::commit, [&] { store.commitFrame(); });
    registerScenes(engine);
    if (!loadStartScene(engine, opt.scene)) exitCode = 2;

    const int frameLimit = opt.frames ? *opt.frames : (opt.headless && opt.script.empty() ? kDefaultHeadlessFrames : -1);
    FrameStats stats;
    bool quit = false, paused = false;
    for (int frame = 0; exitCode == 0 && !quit && (frameLimit < 0 || frame < frameLimit); ++frame) {
      SDL_Event e;
      // Minimised (or, on a phone, sent to the background): hold the game
      // and its sounds, and put the store on disk in case we never return.
      auto pause = [&] {
        if (!paused) pauseAudio(true);
        paused = true;
        store.checkpoint();
      };
      auto resume = [&] {
        if (paused) pauseAudio(false);
        paused = false;
      };
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) quit = true;
        if (e.type == SDL_APP_WILLENTERBACKGROUND) pause();
        if (e.type == SDL_APP_DIDENTERFOREGROUND) resume();
        if (e.type == SDL_WINDOWEVENT) {
          if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
            pause();
          } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
            resume();
          } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            syncScreen();
          }
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
          context.setFullscreen(!context.fullscreen());
        input().feed(e);
      }
      if (quit) break;
      if (paused) {
        SDL_WaitEventTimeout(nullptr, 100);
        --frame;
        continue;
      }
      // A surface can settle on its new size a frame after the event.
      syncScreen();
      if (script) {
        script->beforeFrame();
        if (script->finished()) break;
      }
      const auto t0 = std::chrono::steady_clock::now();
      renderTimings() = {};
      engine.runFrame();  // the render phase swaps; its wait counts as GL wait
      stats.record(engine.lastTimings(), renderTimings(),
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!opt.screenshot.empty() && exitCode == 0) {
      // The last frame, drawn once more so the picture is read before a swap.
      bool written = false;
      requestScreenshot(opt.screenshot, [&](bool ok) { written = ok; });
      engine.runFrame();
      if (!written) exitCode = exitCode ? exitCode : 1;
    }
    if (!opt.stats.empty() && !stats.writeJson(opt.stats)) {
      std::fprintf(stderr, "vorlanto: cannot write the stats to %s\n", opt.stats.c_str());
      exitCode = std::max(exitCode, 1);
    }
    if (script && exitCode == 0) {
      if (!script->finished()) std::printf("%s: the run ended before the script did\n", opt.script.c_str());
      exitCode = std::max(exitCode, script->finished() ? script->exitCode() : 1);
    }
  }
  // GPU copies go before their context.
  releaseGpuCopies();
  renderer.unload();
  shutdownAudio();
  store.close();
  // Values the player changed and the disk never took are a failed run.
  if (const std::size_t lost = store.stats().keysAwaitingRetry; lost > 0) {
    std::fprintf(stderr, "vorlanto: %zu changed values could not be saved to %s\n", lost, store.file().c_str());
    exitCode = std::max(exitCode, 1);
  }
  installPreferences(nullptr);
  installDataFolder(nullptr);
  return exitCode;
}

}  // namespace vl
