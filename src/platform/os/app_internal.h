#pragma once
// The app's steps, one file each; runApp (app.cpp) calls them in order:
//   set-up        app_setup.cpp       options, script, window, services
//   event pump    app_events.cpp      platform events to input, pause, screen
//   pause         app_pause.cpp       minimised or in the background
//   stats         app_stats.cpp       each frame's timings, written at the end
//   screenshot    app_screenshot.cpp  the last frame as a picture
//   teardown      app_teardown.cpp    the services close after the engine
#include <optional>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/context.h"
#include "platform/gfx/renderer.h"
#include "platform/os/app_options.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"

namespace vl {

class Engine;

namespace app {

// --- Set-up ------------------------------------------------------------------------

// Reads the arguments and loads the script they name. A value: the run ends
// at once with that exit status (help, bad options, an unreadable script).
std::optional<int> readOptions(int argc, char** argv, AppOptions& options, std::optional<AutomationDriver>& script);

// The window, or the off-screen surface when headless. Invalid, with the
// reason printed, when no display answers.
gfx::Context openWindow(const AppOptions& options);

// The data folder and the preference store: no window or GL needed, so the
// app opens them on a worker while the window opens. Any thread.
struct Storage {
  DataFolder folder;
  PreferenceStore store;
};
Storage openStorage(const AppOptions& options);

// What the run closes after its engine: the storage and the renderer (made
// here, with the GL context current).
struct Services {
  DataFolder folder;
  PreferenceStore store;
  gfx::Renderer renderer;
};
Services openServices(Storage storage);

// The sound device (or the headless recorder), before the window: the first
// scene's sounds load for it while the window opens.
void startAudio(const AppOptions& options);

// Once the services are installed: the settings, whether the game reaches
// outside, the random seed and the screen size.
void startRun(const AppOptions& options, const gfx::Context& context);

// Starts the scene the options name: a build index or a scene name. False,
// with a one-line error, when the game has no such scene.
bool loadStartScene(Engine& engine, const std::string& scene);

// --- Pause -------------------------------------------------------------------------

// Minimised (or, on a phone, sent to the background): the game and its
// sounds hold, and the store goes to disk in case we never return.
class Pause {
 public:
  explicit Pause(PreferenceStore& store) : store_(store) {}
  void enter();
  void leave();
  bool active() const { return paused_; }
  // Sleeps until an event arrives or a tenth of a second has passed.
  void wait() const;

 private:
  PreferenceStore& store_;
  bool paused_ = false;
};

// --- Event pump --------------------------------------------------------------------

// The screen takes the drawable's size in pixels.
void syncScreen(const gfx::Context& context);

// Hands every waiting event on: to the pause, the screen size and input
// (F11 is read from input in the frame), and judges a pending full-screen
// switch. True when the game is to close.
bool pumpEvents(gfx::Context& context, Pause& pause);

// --- Stats -------------------------------------------------------------------------

// Runs one frame and records what it cost; `beforeFrameMs` is the frame
// thread's input work for it before the engine's frame began.
void runMeasuredFrame(Engine& engine, FrameStats& stats, double beforeFrameMs = 0);
// False, with a one-line error, when the file cannot be written.
bool writeStats(const FrameStats& stats, const std::string& file);

// --- Screenshot --------------------------------------------------------------------

// Draws the last frame once more and writes it to `file`; true when written.
bool writeLastFrame(Engine& engine, const std::string& file);

// --- Teardown ----------------------------------------------------------------------

// After the engine has gone: GPU copies before the renderer, audio, then the
// store is put on disk.
// False when changed values could not be written before the store closed.
bool closeServices(Services& services);

}  // namespace app
}  // namespace vl
