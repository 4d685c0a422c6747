#pragma once
// The app: everything between main() and the first scene.
//
// runApp parses the options, opens the window (or the off-screen surface
// when headless), the data folder, the preference store and the renderer,
// builds the engine with the platform's systems (platform/os/platform_systems.h),
// reads the settings (platform/store/settings.h), lets the URL opener and the
// share sheet reach outside unless headless (then they only record), starts
// audio, adds the game's scenes, and runs frames until the window closes, the
// automation script ends or the frame limit is reached. Closing
// saves the store (commit, flush, checkpoint) and exits cleanly. Minimising
// the window pauses the game and checkpoints the store.
//
// Exit status: 0 normally (and when every script expectation held), 1 when a
// script expectation failed, no display could be opened, the stats or the
// screenshot could not be written, or changed preferences could not be saved
// at close; 2 for bad options (a script that is a folder or over 4 MiB too).
#include <functional>

namespace vl {

class Engine;

using SceneRegistrar = std::function<void(Engine&)>;
int runApp(int argc, char** argv, const SceneRegistrar& registerScenes);

}  // namespace vl
