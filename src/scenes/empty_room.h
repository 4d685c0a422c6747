#pragma once
// A room with nothing in it but its main camera: where a scene stands until
// its own layout lands, and the base every scene's layout starts from.
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vl {

inline GameObject& createMainCamera(Scene& scene) {
  GameObject& camera = scene.createObject("Main Camera");
  camera.setTag("MainCamera");
  return camera;
}

}  // namespace vl
