/*
 * Runs the removal of a stored design through the component on the main camera, calling its
 * operations by name. The fixture fills a store in memory with three designs and installs it as
 * the platform's preferences, so the component and the test's own `store` see the same keys.
 * Removal takes two steps: "delete" leaves the count alone, and "Arrange" closes the gap and
 * lowers it.
 */
#include "studio3d/delete_model.h"

#include <gtest/gtest.h>

#include "platform/support/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/os/services.h"
#include "platform/os/platform_systems.h"
#include "scenes/empty_room.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio3d/save_model.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

// The removal as the scenes run it: the component on the main camera, with
// its operations by name, acting on destroyShoe in the installed store.
class DeleteModelOnCamera : public test::EngineTest {
 protected:
  DeleteModelOnCamera() {
    resetCrossSceneState();
    remover = &createMainCamera(scene()).addComponent<DeleteModel>();
    for (int n = 0; n < 3; ++n) {
      StoredDesign d;
      // Patterns 10, 11 and 12 mark the designs at 0, 1 and 2, so a moved record can be
      // recognized.
      d.patternNum = 10 + n;
      writeStoredDesign(store, n, d);
    }
    setStoredDesignCount(store, 3);
  }
  ~DeleteModelOnCamera() override { resetCrossSceneState(); }
  PreferenceStore store = PreferenceStore::inMemory();
  // Declared after `store`, whose address it takes, so it is destroyed first.
  PlatformSystems services{{.preferences = &store}};
  DeleteModel* remover = nullptr;
};

TEST_F(DeleteModelOnCamera, OperationsByNameRemoveDestroyShoe) {
  EXPECT_EQ(findDeleteModel(), remover);
  GlobalValues::destroyShoe = 1;
  GlobalValues::PriceRecord = {"$20", "$21", "$22"};
  ASSERT_TRUE(remover->call("delete"));
  EXPECT_EQ(store.getInt(keys::ModelNo), 3) << "delete leaves the count";
  ASSERT_TRUE(remover->call("Arrange"));
  EXPECT_EQ(store.getInt(keys::ModelNo), 2);
  // Pattern 12 was at index 2 and has moved down to the freed index 1.
  EXPECT_EQ(store.getInt(keys::PatternNum(1)), 12);
  EXPECT_FALSE(store.hasKey(keys::PatternNum(2)));
  EXPECT_EQ(GlobalValues::PriceRecord, (std::vector<std::string>{"$20", "$22"}));
}

TEST_F(DeleteModelOnCamera, LeavingAFullStudioRemovesTheOldestThroughTheCamera) {
  GlobalValues::destroyShoe = 2;  // the exit always removes design 0
  GlobalValues::DeleteShoe = true;
  leaveStudioStore(preferences(), false);
  EXPECT_FALSE(GlobalValues::DeleteShoe);
  EXPECT_EQ(GlobalValues::destroyShoe, 0);
  EXPECT_EQ(store.getInt(keys::ModelNo), 2);
  EXPECT_EQ(store.getInt(keys::PatternNum(0)), 11);
}

}  // namespace
}  // namespace vl
