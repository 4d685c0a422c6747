// The 2D designer is still a bare room (see bare_2d_room.h).
#include "scenes/bare_2d_room.h"
#include "scenes/builders.h"

namespace vl {

void buildDesigner2DScene(Scene& scene) { buildBare2DRoom(scene, "UI/Designer/Background", "Shoe Designer"); }

}  // namespace vl
