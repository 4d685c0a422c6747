#pragma once
// 3D models from glTF 2.0 files (.glb binary, or .gltf text with embedded or
// side-by-side buffers) into plain data: a tree of nodes with their meshes,
// materials and the game's tags.
//
// Conventions
//   - Content rule: every sub-mesh is its own child node with ONE primitive,
//     so a shoe's parts (upper, sole, laces) can be recoloured and found by
//     name. The loader keeps whatever primitives a node has, but the game's
//     models have one per node.
//   - glTF is right-handed (+Z is the model's front, facing the viewer); the
//     game's frame is left-handed (+Z forward, away from the viewer). The
//     loader mirrors Z on positions, normals, blend-shape deltas and node
//     placements and re-winds faces clockwise (mesh.h), so a model's front
//     faces a camera that looks along +Z, as it faced glTF's default view.
//   - Node extras carry the game's tags: {"tag": "Shoe"} becomes `tag`,
//     {"collider": "box" | "sphere"} becomes `collider`; every string extra
//     is also kept in `extras` for anything else the content team adds.
//   - Blend-shape names come from the mesh's extras "targetNames" (what
//     common exporters write); unnamed targets are called "target<i>".
//   - Materials: base colour factor and base colour texture of the
//     metallic-roughness model, doubleSided, alphaMode BLEND, and the
//     KHR_materials_unlit extension. Other PBR inputs are ignored; the
//     renderer's lighting is the game's own.
//
// Errors: a missing or broken file gives an empty ModelData (isValid()
// false) and a "[Model] ..." warning. A picture that does not decode leaves
// its material untextured (logged) but keeps the model.
//
// Needs no GL context: turn MeshData into Mesh and Image into Texture on the
// frame thread afterwards.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/gfx/image.h"
#include "platform/gfx/mesh.h"

namespace vl::gfx {

enum class ColliderShape { none, box, sphere };

struct MaterialData {
  std::string name;
  glm::vec4 baseColor{1, 1, 1, 1};
  Image baseColorTexture;  // empty when the material has none
  bool doubleSided = false;
  bool blend = false;  // alphaMode BLEND
  bool unlit = false;
};

struct Primitive {
  MeshData mesh;
  MaterialData material;
};

struct ModelNode {
  std::string name;
  glm::vec3 translation{0};
  glm::quat rotation{1, 0, 0, 0};  // w, x, y, z
  glm::vec3 scale{1};
  std::vector<Primitive> primitives;
  std::vector<float> morphWeights;  // the file's initial blend-shape weights
  std::string tag;
  ColliderShape collider = ColliderShape::none;
  std::vector<std::pair<std::string, std::string>> extras;  // string extras
  std::vector<ModelNode> children;
};

struct ModelData {
  std::vector<ModelNode> roots;  // the nodes of the file's default scene
  bool isValid() const { return !roots.empty(); }
};

ModelData loadModel(const std::string& path);
// .glb bytes, or .gltf text whose buffers are embedded.
ModelData loadModelFromBytes(std::span<const uint8_t> bytes, std::string_view what = "model");

// Depth-first search by node name; nullptr when absent.
const ModelNode* findNode(const ModelData& model, std::string_view name);
const ModelNode* findNode(const ModelNode& node, std::string_view name);
// Bounds of every primitive in the model's own space (node placements applied).
Bounds modelBounds(const ModelData& model);

}  // namespace vl::gfx
