/*
 * Ties each scene's id and name to the function that builds it, and prepares home early when the
 * game is to start there.
 */
#include "scenes/scene_table.h"

#include "shell/scene_table.h"

#include "platform/core/engine.h"
#include "scenes/builders.h"
#include "shell/store_notice_toast.h"

namespace vl {

void registerGameScenes(Engine& engine) {
  engine.registerScene({scenes::kHome, std::string(scenes::kHomeName), buildHomeScene});
  engine.registerScene({scenes::kShop, "shop", buildShopScene});
  engine.registerScene({scenes::kStudio, "studio", buildStudioScene});
  engine.registerScene({scenes::kHub2D, "hub2d", buildHub2DScene});
  // The two 2D rooms also pass a prepare function, which the other scenes leave out. Their names
  // come from the same constants the hub's buttons hand to LoadScene, so both sides stay in step.
  engine.registerScene(
      {scenes::kDesigner2D, std::string(scenes::kDesigner2DName), buildDesigner2DScene, prepareDesigner2DScene});
  engine.registerScene({scenes::kStore2D, std::string(scenes::kStore2DName), buildStore2DScene, prepareStore2DScene});
  engine.registerScene({scenes::kGallery, std::string(scenes::kGalleryName), buildGalleryScene});
  // What the store had to do with the player's data shows over every scene.
  createStoreNoticeOverlay(engine.persistentScene());
}

// Home is recognised by an empty string, its name or its index written as a decimal; for another
// start scene nothing is prepared here.
void prepareGameStart(const std::string& startScene) {
  if (startScene.empty() || startScene == scenes::kHomeName || startScene == std::to_string(scenes::kHome))
    prepareHomeScene();
}

}  // namespace vl
