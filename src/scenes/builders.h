#pragma once
// Builders of the game's scenes: each lays out one scene's object tree in
// code, with the names and child order its controllers rely on.
namespace vl {
class Scene;
void buildHomeScene(Scene& scene);
// Before the window opens: starts reading what home's first frame shows (its
// pictures and its shoes) on the engine's workers.
void prepareHomeScene();
void buildShopScene(Scene& scene);
void buildStudioScene(Scene& scene);
void buildHub2DScene(Scene& scene);
void buildDesigner2DScene(Scene& scene);
void buildStore2DScene(Scene& scene);
// Once the player has chosen the room, in the frame its load is asked for:
// start decoding what its first frame shows.
void prepareDesigner2DScene();
void prepareStore2DScene();
void buildGalleryScene(Scene& scene);
}  // namespace vl
