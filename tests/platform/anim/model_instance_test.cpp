// Model copies keep the reader's face winding and put a model's front at +Z:
// a shoe's shell is seen from outside, and its toe points forward.
#include "platform/anim/model_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/model.h"
#include "platform/gfx/render_components.h"
#include "platform/core/resources.h"
#include "platform/os/log.h"
#include "platform/support/engine_fixture.h"

namespace vl {
namespace {

// Triangles whose winding agrees with their vertex normals, minus those that
// disagree: positive when the winding is the same convention as the normals.
long windingAgreement(const gfx::MeshData& m) {
  long score = 0;
  for (std::size_t k = 0; k + 2 < m.indices.size(); k += 3) {
    const auto a = m.indices[k], b = m.indices[k + 1], c = m.indices[k + 2];
    const glm::vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
    score += glm::dot(face, n) > 0 ? 1 : -1;
  }
  return score;
}

class ModelCopies : public test::EngineTest {};

TEST_F(ModelCopies, KeepTheReadersWindingAndFaceForward) {
  const auto file = Resources::locate("3D/Meshes/2/0", ResourceKind::model);
  if (!file) GTEST_SKIP() << "generated models are not in this build";
  gfx::ModelData read = gfx::loadModel(file->string());
  const gfx::ModelNode* shell = gfx::findNode(read, "Shell");
  ASSERT_NE(shell, nullptr);
  ASSERT_FALSE(shell->primitives.empty());
  const long reader = windingAgreement(shell->primitives[0].mesh);
  ASSERT_NE(reader, 0);

  GameObject& front = instantiateModel("3D/Meshes/2/0", scene());
  GameObject* placed = front.findDescendant("Shell");
  ASSERT_NE(placed, nullptr);
  auto* r = placed->getComponent<MeshRenderer>();
  ASSERT_TRUE(r && r->mesh);
  const long copy = windingAgreement(r->mesh->data);
  EXPECT_EQ(copy > 0, reader > 0) << "a copy must not turn its faces inside out";

  // The toe (and the diamond's marker on it) lies ahead of the heel.
  GameObject* marker = front.findDescendant("Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_GT(marker->transform().position().z, 0.05f);
}

// What a copy is made of, depth first: names, mesh sizes, first vertices and
// placements, so two copies of one file compare equal.
std::string signature(GameObject& o) {
  std::string s = o.name() + "(";
  if (auto* r = o.getComponent<MeshRenderer>(); r && r->mesh) {
    const auto& d = r->mesh->data;
    s += std::to_string(d.positions.size()) + "," + std::to_string(d.indices.size());
    if (!d.positions.empty()) s += "," + std::to_string(d.positions[0].x) + "," + std::to_string(d.positions[0].z);
  }
  s += "@" + std::to_string(o.transform().localPosition().x);
  for (int i = 0; i < o.childCount(); ++i) s += signature(*o.child(i));
  return s + ")";
}

// Models read together on the workers are the same as models read one by
// one, and a missing one is still reported where the game places it.
TEST_F(ModelCopies, PreloadedOrPrefetchedModelsMatchOnesLoadedAlone) {
  const std::string_view paths[] = {"3D/Meshes/2/0", "3D/Meshes/0/1", "3D/Sets/Counter", "3D/Characters/Customer"};
  for (std::string_view p : paths)
    if (!Resources::locate(p, ResourceKind::model)) GTEST_SKIP() << "generated models are not in this build";
  releaseModels();
  std::vector<std::string> alone;
  for (std::string_view p : paths) alone.push_back(signature(instantiateModel(p, scene())));
  releaseModels();

  std::vector<std::string_view> asked(std::begin(paths), std::end(paths));
  asked.insert(asked.end(), {"3D/Sets/Counter", "3D/Missing"});
  log::clearRecent();
  preloadModels(asked);
  EXPECT_FALSE(log::contains("[Resources] missing 3D/Missing")) << "left to the copy that wants it";
  for (std::size_t i = 0; i < std::size(paths); ++i)
    EXPECT_EQ(signature(instantiateModel(paths[i], scene())), alone[i]) << paths[i];
  instantiateModel("3D/Missing", scene());
  EXPECT_TRUE(log::contains("[Resources] missing 3D/Missing"));
  releaseModels();

  // Placed while still being read on the workers (home places its shoe right
  // after starting the reads before the window): a finished read is taken,
  // one not started is read here, and none is left to land later.
  const std::vector<std::string> fetched(std::begin(paths), std::end(paths));
  prefetchModels(fetched);
  EXPECT_FALSE(modelsArrived(fetched));
  for (std::size_t i = 0; i < std::size(paths); ++i)
    EXPECT_EQ(signature(instantiateModel(paths[i], scene())), alone[i]) << paths[i] << ", placed on its way";
  EXPECT_TRUE(modelsArrived(fetched));
  // A read still running was left to finish and is dropped.
  ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
  for (std::size_t i = 0; i < std::size(paths); ++i)
    EXPECT_EQ(signature(instantiateModel(paths[i], scene())), alone[i]) << paths[i] << ", after the reads ended";
  releaseModels();
}

// After a load, a model stays only when the new scene asked for it while it
// built, whichever way: placed, read, or read ahead for the scene after it.
TEST_F(ModelCopies, ALoadKeepsTheModelsTheNewSceneAskedForAndDropsTheRest) {
  const std::string placed = "3D/Sets/Counter", read = "3D/Meshes/0/1", ahead = "3D/Meshes/2/0",
                    left = "3D/Sets/DebitCard";
  for (const std::string& p : {placed, read, ahead, left})
    if (!Resources::locate(p, ResourceKind::model)) GTEST_SKIP() << "generated models are not in this build";
  releaseModels();
  const auto hooks = installModelSweep(engine);
  engine.registerScene({1, "first", [&](Scene& s) {
                          for (const std::string& p : {placed, read, ahead, left}) instantiateModel(p, s);
                        }});
  engine.registerScene({2, "second", [&](Scene& s) {
                          instantiateModel(placed, s);
                          preloadModels(std::vector<std::string_view>{read});
                          prefetchModels(std::vector<std::string>{ahead});
                        }});
  engine.loadScene(1);
  frames(1);
  for (const std::string& p : {placed, read, ahead, left}) EXPECT_TRUE(modelLoaded(p)) << p;
  engine.loadScene(2);
  frames(1);
  ASSERT_TRUE(framesUntil([&] { return modelsArrived(std::vector<std::string>{ahead}); }));
  for (const std::string& p : {placed, read, ahead}) EXPECT_TRUE(modelLoaded(p)) << p << " was asked for";
  EXPECT_FALSE(modelLoaded(left)) << "nothing in the second scene wants it";
  for (HookId id : hooks) engine.removeHook(id);
  releaseModels();
}

}  // namespace
}  // namespace vl
