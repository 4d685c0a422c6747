// What a shared mesh keeps on the CPU once it is on the GPU: the positions
// and triangles stay for whoever measures or frames it; what only the GPU
// reads goes, unless blend shapes will morph private copies from it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/render_components.h"
#include "platform/support/gfx_gpu.h"

namespace vl {
namespace {

TEST(MeshAsset, UploadGivesBackWhatOnlyTheGpuReadsUnlessBlendShapesNeedIt) {
  ASSERT_TRUE(gfxtest::gpu().context.isValid()) << gfxtest::gpu().context.error();
  struct Case {
    const char* name;
    bool morphs;
  };
  for (const Case c : {Case{"plain", false}, Case{"with a blend shape", true}}) {
    SCOPED_TRACE(c.name);
    gfx::MeshData data = gfx::makeBox({1, 2, 3});
    data.colors.assign(data.positions.size(), glm::vec4(1, 0, 0, 1));
    if (c.morphs) data.morphTargets.push_back({"up", std::vector<glm::vec3>(data.positions.size(), {0, 1, 0}), {}});
    const std::size_t vertices = data.positions.size(), indices = data.indices.size();
    ASSERT_FALSE(data.normals.empty());
    ASSERT_FALSE(data.uvs.empty());
    const auto asset = std::make_shared<const MeshAsset>(std::move(data), "box");
    const gfx::Bounds before = asset->bounds;

    const gfx::Mesh* gpu = asset->gpu();
    ASSERT_NE(gpu, nullptr);
    EXPECT_EQ(gpu->vertexCount(), int(vertices));
    EXPECT_EQ(asset->gpu(), gpu) << "uploaded once, then shared";
    EXPECT_TRUE(asset->isValid());
    EXPECT_EQ(asset->data.positions.size(), vertices);
    EXPECT_EQ(asset->data.indices.size(), indices);
    EXPECT_EQ(asset->data.triangleCount(), indices / 3);
    EXPECT_EQ(asset->bounds.min, before.min);
    EXPECT_EQ(asset->bounds.max, before.max);
    const std::size_t kept = c.morphs ? vertices : 0;
    EXPECT_EQ(asset->data.normals.size(), kept);
    EXPECT_EQ(asset->data.uvs.size(), kept);
    EXPECT_EQ(asset->data.colors.size(), kept);
    EXPECT_EQ(asset->data.morphTargets.size(), c.morphs ? 1u : 0u);

    // A renderer morphing the shared mesh makes its own copy from the data.
    if (c.morphs) {
      MeshRenderer r;
      r.mesh = asset;
      const gfx::Mesh* morphed = r.drawableMesh({100.0f});
      ASSERT_NE(morphed, nullptr);
      EXPECT_NE(morphed, gpu);
      EXPECT_EQ(morphed->vertexCount(), int(vertices));
    }
  }
}

}  // namespace
}  // namespace vl
