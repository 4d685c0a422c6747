// catalogue: every resource gen_models writes, by resource path.
#pragma once

#include <string>
#include <vector>

#include "common/mesh_gltf.h"

namespace vl::tools::models {

struct Report {
    int files = 0;
    size_t bytes = 0;
    std::vector<std::string> triangles;  // "what: N triangles" lines
};

// Writes everything below resources; false on the first failure.
bool writeAll(const std::string& resources, Report& report);

// Colours for a complete shoe: one entry per sub-mesh of each part.
struct ShoeLook {
    int model[4] = {0, 0, 0, 0};
    glm::vec4 colors[4][4];
    int diamond = -1;
    glm::vec4 diamondColor{1.0f};
};

// A complete shoe as one model: root children are the four parts (each with
// its sub-meshes) and, if chosen, the diamond under the front's shell.
mesh::Model assembleShoe(const ShoeLook& look, const std::string& name);

// Pattern textures (category 4).
int patternCount();
bool writePattern(int i, const std::string& path);

// Sets, props and characters, by resource path below resources.
struct Named {
    std::string path;
    mesh::Model model;
};
std::vector<Named> buildSets();
std::vector<Named> buildCharacters();

}  // namespace vl::tools::models
