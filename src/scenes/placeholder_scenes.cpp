// Scenes whose rooms are still empty: each holds its main camera, so a
// visitor has somewhere to stand until the scene's own layout lands.
#include "platform/scene.h"
#include "scenes/builders.h"

namespace vl {
namespace {
void emptyRoom(Scene& scene) { scene.createObject("Main Camera").setTag("MainCamera"); }
}  // namespace

void buildHomeScene(Scene& scene) { emptyRoom(scene); }
void buildShopScene(Scene& scene) { emptyRoom(scene); }
void buildStudioScene(Scene& scene) { emptyRoom(scene); }
void buildHub2DScene(Scene& scene) { emptyRoom(scene); }
void buildDesigner2DScene(Scene& scene) { emptyRoom(scene); }
void buildStore2DScene(Scene& scene) { emptyRoom(scene); }
}  // namespace vl
