#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/core/startup_marks.h"
#include "platform/core/random.h"
#include "platform/os/app_internal.h"
#include "platform/os/log.h"
#include "platform/os/share_sheet.h"
#include "platform/os/url_opener.h"
#include "platform/store/settings.h"

namespace vl::app {

namespace {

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
  // Read a block at a time up to one byte past the limit: a buffer of the
  // whole limit, zeroed first, would cost the start a few milliseconds.
  std::string text;
  char block[16384];
  while (text.size() <= kMaxScriptBytes) {
    in.read(block, static_cast<std::streamsize>(std::min(sizeof block, kMaxScriptBytes + 1 - text.size())));
    text.append(block, static_cast<std::size_t>(in.gcount()));
    if (!in) break;
  }
  if (in.bad()) {
    error = "vorlanto: --script: cannot read " + path;
    return std::nullopt;
  }
  if (text.size() > kMaxScriptBytes) {
    error = "vorlanto: --script: " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) +
            " MiB; a script is a text of commands";
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<int> readOptions(int argc, char** argv, AppOptions& options, std::optional<AutomationDriver>& script) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "vorlanto: %s\n", parsed.error.c_str());
    return 2;
  }
  options = parsed.options;
  if (options.help) {
    std::fputs(optionsHelp(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", versionLine());
    return 0;
  }
  // Without its pictures, sounds and fonts the game would run blind; say
  // where it looked instead.
  if (!Resources::found()) {
    std::fprintf(stderr, "vorlanto: %s\n", Resources::problem().c_str());
    return 1;
  }
  if (!options.script.empty()) {
    std::string error;
    if (const auto text = readScript(options.script, error))
      script = AutomationDriver::parse(*text, options.script, error);
    if (!script) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
  }
  return std::nullopt;
}

gfx::Context openWindow(const AppOptions& opt) {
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
    // The game needs a screen to be played; headless runs only serve scripts
    // and screenshots, so they are named as that, not as a way to play.
    std::fprintf(stderr,
                 "vorlanto: %s (is DISPLAY or WAYLAND_DISPLAY set? --headless runs scripts and screenshots "
                 "without one)\n",
                 why.c_str());
    return {};
  }
  return context;
}

Storage openStorage(const AppOptions& opt) {
  DataFolder folder(opt.dataDir.empty() ? DataFolder::defaultRoot() : std::filesystem::path(opt.dataDir));
  if (!folder.isValid()) log::error("App", "no usable data folder; nothing will be saved this run");
  markStartup("data folder");
  PreferenceStore store = folder.isValid()
                              ? PreferenceStore::open(std::filesystem::path(folder.root()) / "preferences.db")
                              : PreferenceStore::inMemory();
  markStartup("preference store");
  return {std::move(folder), std::move(store)};
}

Services openServices(Storage storage) {
  gfx::Renderer renderer = gfx::Renderer::load();
  if (!renderer.isValid()) log::error("App", "the renderer could not start; the screen stays empty");
  markStartup("renderer");
  return {std::move(storage.folder), std::move(storage.store), std::move(renderer)};
}

void startRun(const AppOptions& opt, const gfx::Context& context) {
  reloadSettings();
  markStartup("settings");
  // Only a run with a display reaches outside: headless runs record what the
  // game would open or share, for the automation driver.
  setUrlOpenerLive(!opt.headless);
  setShareSheetLive(!opt.headless);
  if (opt.seed) seedRandom(*opt.seed);
  syncScreen(context);
}

void startAudio(const AppOptions& opt) {
  // Headless runs are silent but record what plays; a missing sound device
  // means silence too, never a failure.
  initAudio(opt.headless || (SDL_getenv("SDL_AUDIODRIVER") && std::string_view(SDL_getenv("SDL_AUDIODRIVER")) == "dummy"));
  markStartup("audio");
}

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

}  // namespace vl::app
