#pragma once
// Triangle meshes: MeshData in main memory, Mesh on the GPU, blend shapes.
//
// Frame
//   Positions are in the object's own space of the game's left-handed frame
//   (+X right, +Y up, +Z forward; see platform/core/math.h). Front faces wind
//   CLOCKWISE as seen from outside, the usual rule of a left-handed frame:
//   cross(b - a, c - a) of a face (a, b, c) then points outwards. Materials
//   cull back faces unless they are double-sided, so a mesh built by code
//   must wind the same way (mesh_shapes.h does; model.h converts glTF).
//   uv (0, 0) is the texture's top-left (texture.h).
//
// MeshData
//   Parallel arrays, one entry per vertex: positions (required), normals
//   (computed smooth when empty), uvs (zero when empty), colors (white when
//   empty, multiplied into the material colour). `indices` lists triangles,
//   three per face; when empty every three vertices are a face. The GPU
//   copy stores 16-bit indices whenever the vertex count allows.
//
// Blend shapes (morph targets)
//   Each target holds per-vertex position and normal deltas (normal deltas
//   may be empty). Weights are 0..1 (1 = the full delta; glTF's scale, not
//   the 0..100 some editors show). They are applied on the CPU: changing a
//   weight marks the mesh, and the next draw rebuilds the positions and
//   normals that changed into a dynamic vertex buffer, once, however many
//   weights were set. Only vertices a target moves are visited, which suits
//   faces and shoe parts of a few thousand vertices. Weights belong to the
//   Mesh: two objects that need different weights need two Meshes.
//
// Rules: a Mesh needs a current gfx::Context (frame thread); move-only.
// Loading invalid MeshData gives an invalid Mesh and a "[Mesh] ..." warning;
// drawing an invalid Mesh draws nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/gfx/gl_object.h"

namespace vl::gfx {

struct MorphTarget {
  std::string name;
  std::vector<glm::vec3> positionDeltas;  // one per vertex
  std::vector<glm::vec3> normalDeltas;    // one per vertex, or empty
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;
  std::vector<MorphTarget> morphTargets;

  // Sizes agree, indices in range, at least one triangle.
  bool isValid() const;
  size_t triangleCount() const {
    return (indices.empty() ? positions.size() : indices.size()) / 3;
  }
};

// Axis-aligned box. An empty box has min > max.
struct Bounds {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  bool isEmpty() const { return min.x > max.x; }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return isEmpty() ? glm::vec3(0) : max - min; }
  void add(const glm::vec3& p);
  void add(const Bounds& b);
};

Bounds computeBounds(const MeshData& data);
// Smooth normals from the faces (area weighted); replaces `normals`.
void computeNormals(MeshData& data);

class Mesh {
 public:
  static Mesh load(const MeshData& data);

  Mesh();
  Mesh(Mesh&&) noexcept;
  Mesh& operator=(Mesh&&) noexcept;
  ~Mesh();

  void unload();
  bool isValid() const { return vao_.isValid(); }

  // Covers the base shape and every blend shape at full weight.
  const Bounds& bounds() const { return bounds_; }
  int vertexCount() const { return vertexCount_; }
  int indexCount() const { return indexCount_; }
  int triangleCount() const { return indexCount_ / 3; }

  int morphTargetCount() const;
  std::string_view morphTargetName(int index) const;
  int morphTargetIndex(std::string_view name) const;  // -1 when absent
  // Out-of-range indices are ignored (with an assert in debug builds).
  void setMorphWeight(int index, float weight);
  float morphWeight(int index) const;
  // Sets the first weights.size() weights.
  void setMorphWeights(std::span<const float> weights);

  // Applies changed blend-shape weights to the GPU copy. The renderer calls
  // it before drawing; call it yourself only to time it.
  void syncMorphs() const;

  // The GL names the renderer draws with; indexType() is GL_UNSIGNED_SHORT
  // or GL_UNSIGNED_INT.
  std::uint32_t vertexArray() const { return vao_.id(); }
  std::uint32_t indexType() const { return indexType_; }

 private:
  struct Morphs;
  GlVertexArray vao_;
  GlBuffer dynamicStream_;  // positions and normals
  GlBuffer staticStream_;   // uvs and colours
  GlBuffer indexBuffer_;
  std::uint32_t indexType_ = 0;
  int vertexCount_ = 0;
  int indexCount_ = 0;
  Bounds bounds_;
  std::unique_ptr<Morphs> morphs_;  // the CPU side of blend shapes, if any
};

}  // namespace vl::gfx
