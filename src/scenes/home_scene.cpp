// This scene's room is still empty: it holds its main camera, so a visitor
// has somewhere to stand until the scene's own layout lands.
#include "scenes/builders.h"
#include "scenes/empty_room.h"

namespace vl {

void buildHomeScene(Scene& scene) { createMainCamera(scene); }

}  // namespace vl
