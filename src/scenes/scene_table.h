#pragma once
// The game's scene table: every scene's build index and name (the ids in
// shell/scene_table.h) paired with its builder (scenes/builders.h).
namespace vl {

class Engine;

// Registers every scene of the game with its builder.
void registerGameScenes(Engine& engine);

}  // namespace vl
