/*
 * Turns CPU-side triangle data into OpenGL buffers and keeps blend shapes current on the GPU.
 * Mesh::load checks the arrays, computes missing normals, uploads two vertex streams and an index
 * buffer, and keeps CPU copies of positions and normals only when there are morph targets. Setting
 * a weight just marks that CPU state dirty; syncMorphs then rebuilds the affected vertices from
 * the base shape and uploads one range of the dynamic stream. So a sync has to come after the
 * weights are set and before the draw that should show them.
 */
#include "platform/gfx/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "platform/gfx/gl_handles.h"
#include "platform/os/log.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Mesh";

// Kept apart from UvColor so that a morph sync re-uploads 24 bytes per vertex and leaves uvs and
// colours alone.
struct PosNormal {
  glm::vec3 position;
  glm::vec3 normal;
};
struct UvColor {
  glm::vec2 uv;
  uint8_t color[4];
};
static_assert(sizeof(PosNormal) == 24 && sizeof(UvColor) == 12);

// Clamps before scaling, so 1.5 gives 255 instead of wrapping round; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// One entry per vertex a target moves; the rest never cost anything.
struct SparseDelta {
  uint32_t vertex;
  glm::vec3 position;
  glm::vec3 normal;
};

// names, deltas and weights run parallel, one entry per target; base, current and touched hold one
// entry per vertex. The mutable members are what the const syncMorphs may change.
struct Mesh::Morphs {
  std::vector<std::string> names;
  std::vector<std::vector<SparseDelta>> deltas;
  std::vector<float> weights;
  // The rest shape, never written after load. Each sync starts from it, so rounding errors do not
  // build up over many weight changes.
  std::vector<PosNormal> base;
  mutable std::vector<PosNormal> current;
  mutable std::vector<uint8_t> touched;  // vertices changed at the last sync
  mutable bool dirty = false;
};

bool MeshData::isValid() const {
  const size_t n = positions.size();
  if (n == 0) return false;
  if ((!normals.empty() && normals.size() != n) || (!uvs.empty() && uvs.size() != n) ||
      (!colors.empty() && colors.size() != n)) {
    return false;
  }
  if (indices.empty()) {
    if (n % 3 != 0) return false;
  } else {
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices) {
      // load() relies on this check when it narrows indices to 16 bits.
      if (i >= n) return false;
    }
  }
  for (const MorphTarget& t : morphTargets) {
    // Position deltas are required even for a target that changes only normals; such a target
    // carries zeros.
    if (t.positionDeltas.size() != n) return false;
    if (!t.normalDeltas.empty() && t.normalDeltas.size() != n) return false;
  }
  return triangleCount() > 0;
}

void Bounds::add(const glm::vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

void Bounds::add(const Bounds& b) {
  // An empty box has corners at 1e30 and -1e30; adding them as points would blow this box up to
  // that size.
  if (b.isEmpty()) return;
  add(b.min);
  add(b.max);
}

// Each target is measured on its own at weight 1, not in combination: a vertex at x = 0 with
// deltas +1 and +2 from two targets extends the box to 2, not 3.
Bounds computeBounds(const MeshData& data) {
  Bounds b;
  for (const glm::vec3& p : data.positions) b.add(p);
  for (const MorphTarget& t : data.morphTargets) {
    for (size_t i = 0; i < t.positionDeltas.size() && i < data.positions.size(); ++i) {
      b.add(data.positions[i] + t.positionDeltas[i]);
    }
  }
  return b;
}

void computeNormals(MeshData& data) {
  const size_t n = data.positions.size();
  data.normals.assign(n, glm::vec3(0));
  const size_t count = data.indices.empty() ? n : data.indices.size();
  auto index = [&](size_t k) { return data.indices.empty() ? uint32_t(k) : data.indices[k]; };
  for (size_t k = 0; k + 2 < count; k += 3) {
    const uint32_t a = index(k), b = index(k + 1), c = index(k + 2);
    if (a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the face area: large faces weigh more.
    const glm::vec3 face = glm::cross(data.positions[b] - data.positions[a],
                                      data.positions[c] - data.positions[a]);
    data.normals[a] += face;
    data.normals[b] += face;
    data.normals[c] += face;
  }
  for (glm::vec3& v : data.normals) {
    const float len = glm::length(v);
    // A vertex that no face uses, or whose faces cancel out, sums to almost zero. Dividing by that
    // length would give NaN or noise, so it points up instead.
    v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
  }
}

// These are defined here because Morphs is complete only in this file, and unique_ptr needs the
// complete type to delete it.
Mesh::Mesh() = default;
Mesh::Mesh(Mesh&&) noexcept = default;
Mesh& Mesh::operator=(Mesh&&) noexcept = default;
Mesh::~Mesh() = default;

Mesh Mesh::load(const MeshData& source) {
  Mesh mesh;
  if (!source.isValid()) {
    log::warn(kTag, "cannot load mesh data with mismatched arrays or no triangles");
    return mesh;
  }
  const size_t n = source.positions.size();
  const MeshData* data = &source;
  MeshData withNormals;
  if (source.normals.empty()) {
    withNormals = source;
    computeNormals(withNormals);
    data = &withNormals;
  }

  std::vector<PosNormal> posNormal(n);
  std::vector<UvColor> uvColor(n);
  for (size_t i = 0; i < n; ++i) {
    posNormal[i] = {data->positions[i], data->normals[i]};
    uvColor[i].uv = data->uvs.empty() ? glm::vec2(0) : data->uvs[i];
    const glm::vec4 c = data->colors.empty() ? glm::vec4(1) : data->colors[i];
    uvColor[i].color[0] = toByte(c.r);
    uvColor[i].color[1] = toByte(c.g);
    uvColor[i].color[2] = toByte(c.b);
    uvColor[i].color[3] = toByte(c.a);
  }

  const bool morphing = !data->morphTargets.empty();
  mesh.vao_ = GlVertexArray::make();
  mesh.dynamicStream_ = GlBuffer::make();
  mesh.staticStream_ = GlBuffer::make();
  mesh.indexBuffer_ = GlBuffer::make();
  // The vertex array records the attribute pointers and the index buffer binding, so it must be
  // bound before all of them are set up.
  glBindVertexArray(mesh.vao_.id());

  glBindBuffer(GL_ARRAY_BUFFER, mesh.dynamicStream_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(PosNormal)), posNormal.data(),
               morphing ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PosNormal), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PosNormal),
                        reinterpret_cast<void*>(offsetof(PosNormal, normal)));

  glBindBuffer(GL_ARRAY_BUFFER, mesh.staticStream_.id());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(UvColor)), uvColor.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UvColor), nullptr);
  glEnableVertexAttribArray(3);
  // GL_TRUE turns the bytes back into 0..1 for the shader, undoing toByte().
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UvColor),
                        reinterpret_cast<void*>(offsetof(UvColor, color)));

  // Always indexed on the GPU, so the renderer has one draw path.
  std::vector<uint32_t> indices = data->indices;
  if (indices.empty()) {
    indices.resize(n);
    for (size_t i = 0; i < n; ++i) indices[i] = uint32_t(i);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer_.id());
  // The largest index is n - 1, so 65536 vertices still fit: the last one is 65535.
  if (n <= 65536) {
    std::vector<uint16_t> small(indices.begin(), indices.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(small.size() * 2), small.data(),
                 GL_STATIC_DRAW);
    mesh.indexType_ = GL_UNSIGNED_SHORT;
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 4), indices.data(),
                 GL_STATIC_DRAW);
    mesh.indexType_ = GL_UNSIGNED_INT;
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  mesh.vertexCount_ = int(n);
  mesh.indexCount_ = int(indices.size());
  mesh.bounds_ = computeBounds(*data);

  if (morphing) {
    auto m = std::make_unique<Morphs>();
    for (const MorphTarget& t : data->morphTargets) {
      m->names.push_back(t.name);
      std::vector<SparseDelta> sparse;
      for (size_t i = 0; i < n; ++i) {
        const glm::vec3 dp = t.positionDeltas[i];
        const glm::vec3 dn = t.normalDeltas.empty() ? glm::vec3(0) : t.normalDeltas[i];
        if (dp != glm::vec3(0) || dn != glm::vec3(0)) sparse.push_back({uint32_t(i), dp, dn});
      }
      m->deltas.push_back(std::move(sparse));
    }
    // All weights start at zero, which matches the base shape just uploaded, so the mesh starts
    // clean.
    m->weights.assign(m->names.size(), 0.0f);
    m->base = posNormal;
    m->current = std::move(posNormal);
    m->touched.assign(n, 0);
    mesh.morphs_ = std::move(m);
  }
  return mesh;
}

void Mesh::unload() { *this = Mesh(); }

int Mesh::morphTargetCount() const { return morphs_ ? int(morphs_->names.size()) : 0; }

// The view points into this mesh's own string and must not outlive its morph data.
std::string_view Mesh::morphTargetName(int index) const {
  if (index < 0 || index >= morphTargetCount()) return {};
  return morphs_->names[size_t(index)];
}

int Mesh::morphTargetIndex(std::string_view name) const {
  for (int i = 0; i < morphTargetCount(); ++i) {
    if (morphs_->names[size_t(i)] == name) return i;
  }
  return -1;
}

void Mesh::setMorphWeight(int index, float weight) {
  assert(index >= 0 && index < morphTargetCount() && "no blend shape with that index");
  if (index < 0 || index >= morphTargetCount()) return;
  float& w = morphs_->weights[size_t(index)];
  // Setting the same value every frame leaves the mesh clean and costs no upload.
  if (w == weight) return;
  w = weight;
  morphs_->dirty = true;
}

float Mesh::morphWeight(int index) const {
  if (index < 0 || index >= morphTargetCount()) return 0.0f;
  return morphs_->weights[size_t(index)];
}

void Mesh::setMorphWeights(std::span<const float> weights) {
  // Surplus weights are ignored and targets beyond the span keep theirs: three weights on a
  // five-target mesh leave targets 3 and 4 as they were.
  const size_t count = std::min(weights.size(), size_t(morphTargetCount()));
  for (size_t i = 0; i < count; ++i) setMorphWeight(int(i), weights[i]);
}

void Mesh::syncMorphs() const {
  if (!morphs_ || !morphs_->dirty) return;
  Morphs& m = *morphs_;
  m.dirty = false;
  // Reset what the last sync moved, then add every weighted target.
  size_t lo = m.base.size(), hi = 0;
  // lo and hi bound the vertices to upload as a half-open range. Reset vertices count too,
  // otherwise a target brought back to weight 0 would stay visible on the GPU.
  for (size_t i = 0; i < m.touched.size(); ++i) {
    if (m.touched[i]) {
      m.current[i] = m.base[i];
      m.touched[i] = 0;
      lo = std::min(lo, i);
      hi = std::max(hi, i + 1);
    }
  }
  for (size_t t = 0; t < m.deltas.size(); ++t) {
    const float w = m.weights[t];
    if (w == 0.0f) continue;
    for (const SparseDelta& d : m.deltas[t]) {
      PosNormal& v = m.current[d.vertex];
      v.position += w * d.position;
      v.normal += w * d.normal;
      m.touched[d.vertex] = 1;
      lo = std::min(lo, size_t(d.vertex));
      hi = std::max(hi, size_t(d.vertex) + 1);
    }
  }
  // Normalised only after every target is added, as the sum is rarely of unit length: (0, 1, 0)
  // plus 0.5 * (1, 0, 0) has length 1.118.
  for (size_t i = lo; i < hi; ++i) {
    if (m.touched[i]) {
      const float len = glm::length(m.current[i].normal);
      if (len > 1e-12f) m.current[i].normal /= len;
    }
  }
  // A weight can change without moving any vertex, for example on a target with no deltas; lo
  // would then lie past the end of current.
  if (hi <= lo) return;
  glBindBuffer(GL_ARRAY_BUFFER, dynamicStream_.id());
  // One call covers the whole span: touched vertices 10 and 500 upload 491 vertices, 11784 bytes
  // from offset 240.
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(lo * sizeof(PosNormal)),
                  GLsizeiptr((hi - lo) * sizeof(PosNormal)), &m.current[lo]);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace vl::gfx
