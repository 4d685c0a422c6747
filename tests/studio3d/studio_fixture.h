#pragma once
// A loaded studio scene for tests: its GameManager, and presses and color
// picks that reach it as a player's taps do.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/os/platform_systems.h"
#include "platform/support/engine_fixture.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio3d/game_manager.h"

namespace vl::test {

class StudioTest : public EngineTest {
 public:
  StudioTest() : EngineTest({.input = true, .ui = true}) {}
  void SetUp() override {
    resetCrossSceneState();
    engine.registerScene({scenes::kStudio, "studio", buildStudioScene});
    engine.loadScene(scenes::kStudio);
    frames(2);
    gm = scene().find("GameManager")->getComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  void TearDown() override { input().reset(); }

  // Presses a scene button the way a tap does: it becomes the selected object
  // and its actions run.
  void press(std::string_view path) {
    GameObject* b = scene().find(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->activeInHierarchy()) << path;
    ui::setSelected(b);
    b->getComponent<ui::Button>()->click();
    frames(1);
  }
  void pick(const Color& c) {
    gm->cColor->setColor(c);
    frames(1);
  }

  GameManager* gm = nullptr;
};

}  // namespace vl::test
