#pragma once
// The game's scene table: every scene's build index and name (the ids in
// shell/scene_table.h) paired with its builder (scenes/builders.h).
#include <string>

namespace vl {

class Engine;

// Registers every scene of the game with its builder.
void registerGameScenes(Engine& engine);
// Before the window opens: starts the decodes of the pictures the start
// scene (a build index or a name, empty for home) shows in its first frame.
void prepareGameStart(const std::string& startScene);

}  // namespace vl
