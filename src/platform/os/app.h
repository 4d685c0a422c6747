#pragma once
// The app: everything between main() and the first scene.
//
// runApp parses the options, starts the engine and audio (the engine's
// workers begin the first scene's preparation, see StartPreparer), opens the window (or the off-screen surface
// when headless), the data folder, the preference store and the renderer,
// builds the engine with the platform's systems (platform/os/platform_systems.h),
// reads the settings (platform/store/settings.h), lets the URL opener and the
// share sheet reach outside unless headless (then they only record), adds
// the game's scenes, and runs frames until the window closes, the
// automation script ends or the frame limit is reached. Closing
// saves the store (commit, flush, checkpoint) and exits cleanly. Minimising
// the window pauses the game and checkpoints the store.
//
// Exit status: 0 normally (and when every script expectation held), 1 when a
// script expectation failed, no display could be opened, the stats or the
// screenshot could not be written, or changed preferences could not be saved
// at close; 2 for bad options (a script that is a folder or over 4 MiB too).
#include <functional>
#include <string>

namespace vl {

class Engine;

using SceneRegistrar = std::function<void(Engine&)>;
// Called with the --scene option (empty: the first scene) once the engine
// exists, before the window opens: it starts the background work the first
// scene's build will want (its pictures' decodes, platform/core/tasks.h).
using StartPreparer = std::function<void(const std::string& startScene)>;
int runApp(int argc, char** argv, const SceneRegistrar& registerScenes, const StartPreparer& prepareStart = {});

}  // namespace vl
