/*
 * Gives the player two ways out: a bound button loading by index and a polled key loading by name.
 */
#include "shell/home_back_key.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "shell/scene_table.h"

namespace vl {

void HomeBackKey::awake() {
  bind("Back", [this] { engine().loadScene(sceneIndex); });
}

void HomeBackKey::update() {
  if (input().keyPressed("back")) engine().loadScene(scenes::kHomeName);
}

}  // namespace vl
