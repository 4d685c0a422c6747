// The 2D store is still a bare room (see bare_2d_room.h).
#include "scenes/bare_2d_room.h"
#include "scenes/builders.h"

namespace vl {

void buildStore2DScene(Scene& scene) { buildBare2DRoom(scene, "UI/Hub/Background", "Shoe Store"); }

}  // namespace vl
