// What a scene reads ahead for the next one covers what that scene's load
// places: a model missing from the list is read on the frame thread again,
// in the load frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/model_instance.h"
#include "platform/core/resources.h"
#include "platform/os/services.h"
#include "platform/store/preference_store.h"
#include "platform/support/engine_fixture.h"
#include "scenes/scene_models.h"
#include "shop3d/shoe_rack.h"
#include "studio3d/shoe_assembly.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

class SceneModels : public test::EngineTest {
 protected:
  void SetUp() override {
    if (!Resources::locate("3D/Sets/ShopRoom", ResourceKind::model)) GTEST_SKIP() << "generated models are not in this build";
    installPreferences(&store);
    releaseModels();
  }
  void TearDown() override {
    releaseModels();
    installPreferences(nullptr);
  }
  // Designs on different parts, one with a diamond, two sharing a pattern.
  void storeDesigns() {
    const int parts[][kPartCount] = {{0, 1, 2, 3}, {4, 5, 6, 6}, {1, 1, 7, 0}};
    for (int n = 0; n < 3; ++n) {
      StoredDesign d;
      for (int k = 0; k < kPartCount; ++k) d.parts[k] = parts[n][k];
      d.patternNum = n == 2 ? 2 : n + 2;
      if (n == 1) d.diamond = StoredDiamond{3, Color::white()};
      writeStoredDesign(store, n, d);
      designs.push_back(d);
    }
    setStoredDesignCount(store, 3);
  }
  // What the rack's build of `designs` reads, as the shoe assembly names it.
  std::vector<std::string> rackReads() const {
    std::vector<std::string> out = {"3D/Prefabs/Shop_Prefab/0"};
    for (const StoredDesign& d : designs) {
      for (int k = 0; k < kPartCount; ++k) out.push_back(shoeMeshPath(k, d.parts[k]));
      if (d.diamond) out.push_back(shoeMeshPath(kDiamondCategory, d.diamond->index));
    }
    return out;
  }

  PreferenceStore store = PreferenceStore::inMemory();
  std::vector<StoredDesign> designs;
};

TEST_F(SceneModels, EveryListedModelAndPictureExistsWithOrWithoutDesigns) {
  for (bool stored : {false, true}) {
    SCOPED_TRACE(stored ? "three designs" : "none stored");
    if (stored) storeDesigns();
    for (const auto& list : {scene_models::shop(), scene_models::studio()})
      for (const std::string& p : list) EXPECT_TRUE(Resources::locate(p, ResourceKind::model)) << p;
    const std::vector<std::string> patterns = scene_models::shopPictures();
    EXPECT_EQ(patterns.size(), stored ? 2u : 0u) << "one pattern each, shared ones once";
    for (const std::string& p : patterns) EXPECT_TRUE(Resources::locate(p, ResourceKind::picture)) << p;
  }
}

TEST_F(SceneModels, ReadAheadLoadsEveryModelTheRackPlacesAndQueuesItsPieces) {
  storeDesigns();
  const std::vector<std::string> list = scene_models::shop();
  for (const std::string& p : rackReads()) {
    EXPECT_NE(std::find(list.begin(), list.end(), p), list.end()) << p << " is left to the shop's load";
    EXPECT_FALSE(modelLoaded(p)) << p;
  }
  scene_models::readAhead(list);
  ASSERT_TRUE(framesUntil([&] { return modelsArrived(list); }));
  for (const std::string& p : list) EXPECT_TRUE(modelLoaded(p)) << p;
  // Nothing is uploaded without a renderer; every arrived piece waits for it.
  EXPECT_GT(modelPiecesQueued(), list.size());
}

}  // namespace
}  // namespace vl
