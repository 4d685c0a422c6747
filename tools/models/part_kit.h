// part_kit: what the shoe part builders share: surface sheets on the last,
// linings, edge bindings, materials, and the catalogue of part models.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/mesh_gltf.h"
#include "models/shoe_frame.h"

namespace vl::tools::models {

using mesh::Material;
using mesh::Mesh;
using mesh::Model;
using mesh::Node;

// Every part model starts out in the studio's neutral grey; the fourth
// sub-mesh (stitching, eyelets, buckles) is metal so grey reads as silver.
inline constexpr float kGrey = 0.6941f;
Material paint(float roughness = 0.62f);
Material metalFinish();
Material paint(glm::vec4 color, float roughness = 0.62f);

// A right-hand sheet on the last: p(u, v) for u along the shoe, v from the
// bottom (tucked into the sole) up to the sheet's edge. The left sheet is its
// mirror image; both come back welded into one smooth mesh.
using SheetFn = std::function<glm::vec3(float u, float v)>;
Mesh mirroredSheet(int rows, int cols, const SheetFn& right);
// A full ring sheet across the top (front parts): v from the right bottom over
// the top to the left bottom.
Mesh ringSheet(int rows, int cols, const SheetFn& f);

// Lines along a sheet's edge (u from 0 to 1 at v = 1) for bindings.
std::vector<glm::vec3> sampleEdge(const SheetFn& f, int count, float v = 1.0f);
std::vector<glm::vec3> mirrorX(std::vector<glm::vec3> pts);
std::vector<glm::vec3> reversed(std::vector<glm::vec3> pts);

// Point and outward normal of the plain last (for laying details on it).
glm::vec3 lastNormal(float z, float phi, const shoe::Section& s = {});

// A model for part k: root named name, children in the order given.
struct SubMesh {
    std::string name;
    Mesh mesh;
    Material material;
};
Model partModel(const std::string& name, std::vector<SubMesh> subs);

// Builders, one per part family. count*() is how many models a family has.
int backCount();
int heelCount();
int frontCount();
int soleCount();
Model buildBack(int i);
Model buildHeel(int i);
Model buildFront(int i);
Model buildSole(int i);
int diamondCount();
Model buildDiamond(int i);

}  // namespace vl::tools::models
