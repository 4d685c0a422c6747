// Every scene of the game stands on a main camera that carries the fades, so
// a toast or a fade asked for in any scene finds its FadeInOut.
#include <gtest/gtest.h>

#include "platform/gfx/camera.h"
#include "platform/support/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/ui/ui.h"
#include "platform/os/platform_systems.h"
#include "shell/fade_in_out.h"
#include "shell/global_values.h"
#include "scenes/scene_table.h"
#include "shell/scene_table.h"

namespace vl {
namespace {

class SceneCameras : public test::EngineTest {};

TEST_F(SceneCameras, EverySceneHasAMainCameraWithTheFades) {
  resetCrossSceneState();
  const PlatformSystems systems(engine, {.input = true, .ui = true});
  registerGameScenes(engine);
  for (int index : {scenes::kHome, scenes::kShop, scenes::kStudio, scenes::kHub2D, scenes::kDesigner2D,
                    scenes::kStore2D, scenes::kGallery}) {
    SCOPED_TRACE(index);
    engine.loadScene(index);
    frames(2);
    GameObject* camera = scene().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->getComponent<FadeInOut>(), nullptr);
    EXPECT_EQ(fadeOnMainCamera(), camera->getComponent<FadeInOut>());
  }
  input().reset();
}

}  // namespace
}  // namespace vl
