#pragma once
// The 2D designer and the 2D store wait as bare rooms until their own layouts
// land: a main camera with the fades, a backdrop with the room's name, a back
// button to the 2D hub, and the phone's back key, which leads home.
#include <string_view>

namespace vl {

class Scene;

void buildBare2DRoom(Scene& scene, std::string_view backdrop, std::string_view name);

}  // namespace vl
