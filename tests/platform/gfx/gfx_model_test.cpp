/*
 * Checks the model loader by round trip: a builder assembles glTF models in memory, tinygltf
 * serialises them to GLB bytes, and the tests load those bytes and compare the resulting node tree
 * with values worked out by hand. The first test covers the change of handedness, node extras,
 * materials, blend shapes and loading through a file. The second feeds damaged bytes and an
 * undecodable picture, and the third uses a text glTF with a separate buffer file. Failures are
 * expected as an invalid model plus a tagged log line, so the log is cleared before the loads
 * whose messages matter.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/image.h"
#include "platform/gfx/model.h"
#include "platform/gfx/tiny_gltf_include.h"
#include "platform/os/log.h"

namespace vl::gfx {
namespace {

// Builds glTF models in memory the way an exporter lays them out.
class GltfBuilder {
 public:
  GltfBuilder() {
    model.asset.version = "2.0";
    // Buffer 0 must exist before the first call to view(), which appends to it and names it in
    // each buffer view.
    model.buffers.emplace_back();
  }

  // Appends the bytes to the one shared buffer and returns the index of a new view over them.
  // Padding goes in before the offset is taken, so each view starts on a multiple of 4: three
  // 16-bit indices ending at byte 102 push the next view to 104. The padding belongs to no view,
  // as byteLength counts only the caller's bytes.
  int view(const void* data, size_t bytes) {
    auto& buf = model.buffers[0].data;
    while (buf.size() % 4) buf.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = buf.size();
    v.byteLength = bytes;
    buf.insert(buf.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    model.bufferViews.push_back(v);
    return int(model.bufferViews.size() - 1);
  }

  // Takes a flat list of floats and derives the element count from the type, so 9 floats as VEC3
  // give 3 elements. The list's length must be a multiple of the component count, or the division
  // drops the remainder.
  int accessor(const std::vector<float>& values, int type) {
    tinygltf::Accessor a;
    a.bufferView = view(values.data(), values.size() * 4);
    a.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    a.type = type;
    a.count = values.size() / size_t(tinygltf::GetNumComponentsInType(uint32_t(type)));
    // The bounds are a loose fixed box, not computed from the values, so test positions should
    // stay within 10 of the origin. Normals and blend shape deltas are VEC3 too and get the same
    // box.
    if (type == TINYGLTF_TYPE_VEC3) {  // glTF requires bounds on positions
      a.minValues = {-10, -10, -10};
      a.maxValues = {10, 10, 10};
    }
    model.accessors.push_back(a);
    return int(model.accessors.size() - 1);
  }

  int indices(const std::vector<uint16_t>& values) {
    tinygltf::Accessor a;
    a.bufferView = view(values.data(), values.size() * 2);
    a.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    a.type = TINYGLTF_TYPE_SCALAR;
    a.count = values.size();
    model.accessors.push_back(a);
    return int(model.accessors.size() - 1);
  }

  std::vector<uint8_t> glb() const {
    tinygltf::TinyGLTF writer;
    std::ostringstream out;
    // The last two arguments turn pretty printing off and binary GLB output on.
    writer.WriteGltfSceneToStream(&model, out, false, true);
    const std::string s = out.str();
    return {s.begin(), s.end()};
  }

  tinygltf::Model model;
};

// A shoe root tagged "Shoe" with one child sub-mesh "Sole": a triangle with
// a textured material, a blend shape and a box collider.
std::vector<uint8_t> shoeGlb() {
  GltfBuilder b;
  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = b.accessor({0, 0, 1, 1, 0, 1, 0, 1, 1}, TINYGLTF_TYPE_VEC3);
  prim.attributes["NORMAL"] = b.accessor({0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
  prim.attributes["TEXCOORD_0"] = b.accessor({0, 1, 1, 1, 0, 0}, TINYGLTF_TYPE_VEC2);
  prim.indices = b.indices({0, 1, 2});
  // Only the third corner moves, by (0, 0.5, 2), so a test can tell both that deltas stay matched
  // to their vertices and that their Z is mirrored.
  prim.targets.push_back({{"POSITION", b.accessor({0, 0, 0, 0, 0, 0, 0, 0.5f, 2}, TINYGLTF_TYPE_VEC3)}});
  prim.material = 0;
  prim.mode = TINYGLTF_MODE_TRIANGLES;

  tinygltf::Mesh mesh;
  mesh.primitives.push_back(prim);
  mesh.weights = {0.25};
  // Core glTF has no field for blend shape names; by convention they sit in the mesh's extras
  // under targetNames, in target order.
  mesh.extras = tinygltf::Value(tinygltf::Value::Object{
      {"targetNames", tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(std::string("Smile"))})}});
  b.model.meshes.push_back(mesh);

  Image pic = makeImage(3, 2, {10, 200, 30, 255});
  const std::vector<uint8_t> png = encodePng(pic);
  tinygltf::Image image;
  image.bufferView = b.view(png.data(), png.size());
  image.mimeType = "image/png";
  b.model.images.push_back(image);
  tinygltf::Texture tex;
  tex.source = 0;
  b.model.textures.push_back(tex);
  tinygltf::Material mat;
  mat.name = "Leather";
  mat.pbrMetallicRoughness.baseColorFactor = {0.8, 0.2, 0.1, 1};
  mat.pbrMetallicRoughness.baseColorTexture.index = 0;
  mat.doubleSided = true;
  b.model.materials.push_back(mat);

  tinygltf::Node root;
  root.name = "Shoe";
  root.translation = {1, 2, 3};
  root.rotation = {std::sin(0.25), 0, 0, std::cos(0.25)};  // half a radian about X
  root.children = {1};
  root.extras = tinygltf::Value(tinygltf::Value::Object{
      {"tag", tinygltf::Value(std::string("Shoe"))}, {"maker", tinygltf::Value(std::string("us"))}});
  tinygltf::Node sole;
  sole.name = "Sole";
  sole.mesh = 0;
  sole.extras = tinygltf::Value(tinygltf::Value::Object{{"collider", tinygltf::Value(std::string("box"))}});
  tinygltf::Node heel;  // placed by a matrix: a quarter turn about Y, then (4, 5, 6)
  heel.name = "Heel";
  // glTF matrices are column-major: the first four numbers are where +X goes, here -Z, and the
  // last four hold the translation.
  heel.matrix = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1};
  root.children = {1, 2};
  // The order fixes the indices used elsewhere: root is 0, as the scene lists it, and its children
  // sole and heel are 1 and 2.
  b.model.nodes = {root, sole, heel};
  tinygltf::Scene scene;
  scene.nodes = {0};
  b.model.scenes.push_back(scene);
  b.model.defaultScene = 0;
  return b.glb();
}

TEST(GfxModel, GlbBecomesANodeTreeInTheGamesFrame) {
  const std::vector<uint8_t> bytes = shoeGlb();
  log::clearRecent();
  const ModelData model = loadModelFromBytes(bytes, "shoe.glb");
  // back() on an empty log would be undefined, hence the check before the last message is printed.
  ASSERT_TRUE(model.isValid()) << (log::recent().empty() ? "" : log::recent().back());
  ASSERT_EQ(model.roots.size(), 1u);
  const ModelNode& shoe = model.roots[0];
  EXPECT_EQ(shoe.name, "Shoe");
  EXPECT_EQ(shoe.tag, "Shoe");
  EXPECT_EQ(shoe.collider, ColliderShape::none);
  // The tag is copied out to its own field but also stays in extras, so both "tag" and "maker" are
  // counted.
  EXPECT_EQ(shoe.extras.size(), 2u);
  // Z mirrors into the left-handed frame, and so does the rotation's sense.
  EXPECT_EQ(shoe.translation, glm::vec3(1, 2, -3));
  // Mirroring Z negates a quaternion's x and y and keeps z and w, so only the sign of x changes
  // here.
  EXPECT_NEAR(shoe.rotation.x, -std::sin(0.25f), 1e-6);
  EXPECT_NEAR(shoe.rotation.w, std::cos(0.25f), 1e-6);

  // The matrix node decomposes to the same placement as TRS would give.
  const ModelNode* heel = findNode(model, "Heel");
  ASSERT_NE(heel, nullptr);
  EXPECT_EQ(heel->translation, glm::vec3(4, 5, -6));
  EXPECT_NEAR(heel->scale.x, 1, 1e-6);
  const glm::vec3 turned = heel->rotation * glm::vec3(1, 0, 0);
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.z, 1, 1e-6);  // glTF's +X to -Z, mirrored to +Z

  const ModelNode* sole = findNode(model, "Sole");
  ASSERT_NE(sole, nullptr);
  EXPECT_EQ(sole->collider, ColliderShape::box);
  ASSERT_EQ(sole->primitives.size(), 1u);
  const MeshData& mesh = sole->primitives[0].mesh;
  ASSERT_TRUE(mesh.isValid());
  EXPECT_EQ(mesh.positions[1], glm::vec3(1, 0, -1));
  EXPECT_EQ(mesh.normals[0], glm::vec3(0, 0, -1));
  // The third corner was written as (0, 0) and stays so: V is not flipped, which would have given
  // (0, 1).
  EXPECT_EQ(mesh.uvs[2], glm::vec2(0, 0));
  // Faces re-wound so the face normal (clockwise rule) still points outward.
  EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 2, 1}));
  // With indices 0, 2, 1 the edges are (0, 1, 0) and (1, 0, 0), whose cross product is (0, 0, -1),
  // the same way as the mirrored normal. The old order 0, 1, 2 would give +Z and fail.
  const glm::vec3 face = glm::cross(mesh.positions[mesh.indices[1]] - mesh.positions[mesh.indices[0]],
                                    mesh.positions[mesh.indices[2]] - mesh.positions[mesh.indices[0]]);
  EXPECT_GT(glm::dot(face, mesh.normals[0]), 0);
  ASSERT_EQ(mesh.morphTargets.size(), 1u);
  EXPECT_EQ(mesh.morphTargets[0].name, "Smile");
  EXPECT_EQ(mesh.morphTargets[0].positionDeltas[2], glm::vec3(0, 0.5f, -2));
  EXPECT_EQ(sole->morphWeights, std::vector<float>{0.25f});

  const MaterialData& mat = sole->primitives[0].material;
  EXPECT_EQ(mat.name, "Leather");
  EXPECT_NEAR(mat.baseColor.r, 0.8, 1e-6);
  EXPECT_TRUE(mat.doubleSided);
  ASSERT_TRUE(mat.baseColorTexture.isValid());
  EXPECT_EQ(mat.baseColorTexture.width, 3);
  EXPECT_EQ(mat.baseColorTexture.pixel(2, 1), (Rgba8{10, 200, 30, 255}));

  // The same bytes through a file.
  const std::string path = ::testing::TempDir() + "gfx_model_test.glb";
  ASSERT_TRUE(writeFileBytes(path, bytes));
  const ModelData fromFile = loadModel(path);
  ASSERT_TRUE(fromFile.isValid());
  EXPECT_NE(findNode(fromFile, "Sole"), nullptr);
  const Bounds b = modelBounds(fromFile);
  EXPECT_FALSE(b.isEmpty());
}

TEST(GfxModel, BrokenFilesGiveEmptyModelsAndTaggedLogs) {
  const std::vector<uint8_t> good = shoeGlb();
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> badJson = good;
  // A GLB has a 12-byte header and an 8-byte chunk header, so the JSON text starts at byte 20.
  // Both headers stay intact and only the parsing of the text can fail.
  std::memset(badJson.data() + 20, '#', 8);  // inside the JSON chunk
  const std::vector<uint8_t> garbage(64, 0x41);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c : {Case{"empty", {}}, Case{"truncated", truncated}, Case{"bad json", badJson},
                        Case{"garbage", garbage}}) {
    // Cleared for each case, so a message left by the previous one cannot satisfy the check.
    log::clearRecent();
    EXPECT_FALSE(loadModelFromBytes(c.bytes, c.name).isValid()) << c.name;
    EXPECT_TRUE(log::contains("[Model]")) << c.name;
  }
  log::clearRecent();
  EXPECT_FALSE(loadModel("/nonexistent/shoe.glb").isValid());
  EXPECT_TRUE(log::contains("[Model] cannot read /nonexistent/shoe.glb"));

  // A picture that does not decode costs the texture, not the model.
  GltfBuilder b;
  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = b.accessor({0, 0, 0, 1, 0, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3);
  prim.material = 0;
  tinygltf::Mesh mesh;
  mesh.primitives.push_back(prim);
  b.model.meshes.push_back(mesh);
  // Begins like a PNG signature but departs from it at the fifth byte, so decoding has to fail.
  const uint8_t notPng[16] = {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  tinygltf::Image image;
  image.bufferView = b.view(notPng, sizeof notPng);
  image.mimeType = "image/png";
  b.model.images.push_back(image);
  b.model.textures.push_back({});
  b.model.textures[0].source = 0;
  tinygltf::Material mat;
  mat.pbrMetallicRoughness.baseColorTexture.index = 0;
  b.model.materials.push_back(mat);
  tinygltf::Node node;
  node.name = "Part";
  node.mesh = 0;
  // No scene is added here, yet the test expects this node as roots[0], so the loader has to find
  // roots without a scene list.
  b.model.nodes.push_back(node);
  log::clearRecent();
  const ModelData model = loadModelFromBytes(b.glb(), "bad picture");
  ASSERT_TRUE(model.isValid());
  ASSERT_EQ(model.roots[0].primitives.size(), 1u);
  EXPECT_FALSE(model.roots[0].primitives[0].material.baseColorTexture.isValid());
  EXPECT_TRUE(log::contains("[Image]"));
}

// A text glTF beside its buffer file: the buffer is read as the model is
// (one resource reader); a buffer that is not there loses the model.
TEST(GfxModel, TextGltfReadsItsBufferFileBesideIt) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "gfx_model_outside_buffer";
  // A failed ASSERT returns before the cleanup at the end, so a directory left by an earlier run
  // is removed first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the model is loaded.
  std::ofstream(dir / "tri.bin", std::ios::binary).write(reinterpret_cast<const char*>(corners), sizeof corners);
  // The byte lengths must match the file written above: 3 corners of 3 floats of 4 bytes make 36.
  const char* json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Tri","mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],
    "bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"uri":"tri.bin","byteLength":36}]})";
  std::ofstream(dir / "tri.gltf") << json;
  const ModelData model = loadModel((dir / "tri.gltf").string());
  ASSERT_TRUE(model.isValid());
  const ModelNode* tri = findNode(model, "Tri");
  ASSERT_NE(tri, nullptr);
  ASSERT_EQ(tri->primitives.size(), 1u);
  EXPECT_FALSE(modelBounds(model).isEmpty());

  // The same glTF loaded a moment ago, so the missing buffer is the only thing that can make this
  // load fail.
  std::filesystem::remove(dir / "tri.bin");
  EXPECT_FALSE(loadModel((dir / "tri.gltf").string()).isValid());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vl::gfx
