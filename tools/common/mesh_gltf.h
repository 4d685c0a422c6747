// mesh_gltf: a small scene graph of meshes and its writer to glTF 2.0 binary.
//
// A Model is one root Node with child nodes. A node may show one Part (a mesh
// with its one material, optional morph targets, optional one-joint skin).
// The engine's loader relies on these conventions:
// - every drawn sub-mesh is its own node with exactly one primitive carrying
//   POSITION, NORMAL, TEXCOORD_0 and indices;
// - tags and colliders live in node extras ({"tag": "FrontTag3"},
//   {"collider": "box"}); morph target names in mesh extras "targetNames";
// - a Part with skinJoint set is bound to that one named node with weight 1,
//   so it follows that node when the engine skins, and stays put otherwise.
//
// Output is deterministic: the same Model always gives the same bytes.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "common/mesh_builder.h"

namespace vl::tools::mesh {

struct Material {
    glm::vec4 color{1.0f};
    float metallic = 0.0f;
    float roughness = 0.6f;
    glm::vec3 emissive{0.0f};
};

struct MorphTarget {
    std::string name;
    std::vector<glm::vec3> deltas;  // one per vertex of the part's mesh
};

struct Part {
    std::string name;
    Mesh mesh;
    Material material;
    std::vector<MorphTarget> targets;
    std::string skinJoint;  // empty: not skinned
};

struct Node {
    std::string name;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int part = -1;  // index into Model::parts
    nlohmann::json extras;  // null: none
    std::vector<Node> children;

    Node& add(Node child) {
        children.push_back(std::move(child));
        return children.back();
    }
    glm::mat4 local() const;
};

struct Model {
    Node root;
    std::vector<Part> parts;

    // Adds a part and a node that shows it; returns the node for placing.
    Node makeNode(std::string nodeName, Mesh mesh, const Material& mat, std::string partName = {});
    size_t triangleCount() const;
};

// Writes path (parent folders are created). Returns false and logs on failure.
bool writeGlb(const Model& model, const std::string& path);

// Helpers for node placement.
glm::quat eulerDeg(float x, float y, float z);
Node emptyNode(std::string name, glm::vec3 t = glm::vec3(0.0f));
glm::vec4 rgb(unsigned hex, float alpha = 1.0f);  // 0xRRGGBB, sRGB-ish authoring colour

// World-space bounds of everything a node and its children draw.
Box worldBounds(const Model& model, const Node& node, const glm::mat4& parent = glm::mat4(1.0f));

}  // namespace vl::tools::mesh
