#include "shell/home_back_key.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/share_sheet.h"
#include "shell/scene_table.h"

namespace vl {

void HomeBackKey::awake() {
  bind("Back", [this] { engine().loadScene(sceneIndex); });
}

void HomeBackKey::update() {
  // While the share dialog is up, the back key belongs to it: it closes the
  // dialog and the player stays in the room.
  if (input().keyPressed("back") && !shareSheetShowing()) engine().loadScene(scenes::kHomeName);
}

}  // namespace vl
