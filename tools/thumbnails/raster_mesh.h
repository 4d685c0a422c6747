#pragma once
// A game mesh as the CPU rasterizer takes it: positions, normals and
// triangles (an unindexed mesh gets its vertices in order as triangles).
#include <cstdint>

#include "common/mesh_raster.h"
#include "platform/gfx/mesh.h"

namespace vl::thumbs {

inline tools::mesh::Mesh rasterMesh(const gfx::MeshData& data) {
  tools::mesh::Mesh m;
  m.positions = data.positions;
  m.normals = data.normals;
  m.indices = data.indices;
  if (m.indices.empty())
    for (std::uint32_t i = 0; i < data.positions.size(); ++i) m.indices.push_back(i);
  return m;
}

}  // namespace vl::thumbs
