// Going back and forth between scenes leaves nothing behind: each visit of a
// scene holds the same pictures as the visit before.
#include <gtest/gtest.h>

#include <map>

#include "platform/gfx/picture.h"
#include "platform/input/input.h"
#include "platform/support/engine_fixture.h"
#include "scenes/scene_table.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"

namespace vl {
namespace {

class SceneMemory : public test::EngineTest {};

TEST_F(SceneMemory, RoundTripsBetweenScenesKeepTheCacheSteady) {
  resetCrossSceneState();
  const PlatformSystems systems(engine, {.input = true, .ui = true});
  const auto sweep = installPictureSweep(engine);
  registerGameScenes(engine);
  // The 3D pair and the 2D rooms through the hub, as players go round.
  const int trips[][2] = {{scenes::kStudio, scenes::kShop}, {scenes::kDesigner2D, scenes::kHub2D},
                          {scenes::kStore2D, scenes::kHome}};
  for (const auto& pair : trips) {
    std::map<int, std::size_t> steady;  // held on the second visit
    // The first visit of each starts from what the scenes before left queued
    // ahead (without a renderer nothing queued goes up, and the queue asks
    // for its pictures a few at a time); from the second on, every visit
    // starts from the same state and must hold the same.
    for (int round = 0; round < 4; ++round) {
      for (int index : pair) {
        SCOPED_TRACE(testing::Message() << "scene " << index << ", round " << round);
        engine.loadScene(index);
        frames(3);
        ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
        const std::size_t held = cachedPictureCount();
        EXPECT_GT(held, 0u);
        if (round == 1) steady[index] = held;
        else if (round > 1) EXPECT_EQ(held, steady[index]) << "a visit keeps what the visit before it left";
      }
    }
  }
  for (HookId id : sweep) engine.removeHook(id);
  input().reset();
}

}  // namespace
}  // namespace vl
