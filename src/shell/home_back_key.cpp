#include "shell/home_back_key.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace vl {

void HomeBackKey::awake() {
  bind("Back", [this] { engine().loadScene(sceneIndex); });
}

void HomeBackKey::update() {
  if (input().keyPressed("back")) engine().loadScene(sceneIndex);
}

}  // namespace vl
