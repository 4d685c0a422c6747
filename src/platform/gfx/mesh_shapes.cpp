#include "platform/gfx/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vl::gfx {

namespace {
// Adds a face whose corners are given clockwise as seen from outside:
// bottom-left, top-left, top-right, bottom-right.
void addFace(MeshData& m, const glm::vec3& normal, const glm::vec3 (&corners)[4]) {
  const uint32_t first = uint32_t(m.positions.size());
  static constexpr glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(corners[i]);
    m.normals.push_back(normal);
    m.uvs.push_back(uv[i]);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(first + i);
}
}  // namespace

MeshData makeBox(const glm::vec3& size) {
  const glm::vec3 h = size * 0.5f;
  MeshData m;
  // Each face seen from outside: right = u, up = v.
  auto face = [&](glm::vec3 n, glm::vec3 right, glm::vec3 up) {
    const glm::vec3 c = n * h;
    const glm::vec3 r = right * h, u = up * h;
    addFace(m, n, {c - r - u, c - r + u, c + r + u, c + r - u});
  };
  // cross(up, right) == n keeps every face clockwise as seen from outside.
  face({0, 0, -1}, {1, 0, 0}, {0, 1, 0});   // front, seen from -Z
  face({0, 0, 1}, {-1, 0, 0}, {0, 1, 0});   // back
  face({1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // right
  face({-1, 0, 0}, {0, 0, -1}, {0, 1, 0});  // left
  face({0, 1, 0}, {1, 0, 0}, {0, 0, 1});    // top
  face({0, -1, 0}, {1, 0, 0}, {0, 0, -1});  // bottom
  return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  MeshData m;
  const float pi = 3.14159265358979f;
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / float(rings);
    const float theta = v * pi;  // 0 at the top pole
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments);
      const float phi = u * 2.0f * pi;
      // Going round with increasing phi moves from +Z towards +X.
      const glm::vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta),
                        std::sin(theta) * std::cos(phi)};
      m.positions.push_back(n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({u, v});
    }
  }
  const uint32_t stride = uint32_t(segments + 1);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = uint32_t(r) * stride + uint32_t(s);  // upper
      const uint32_t b = a + 1;                               // upper, one step round
      const uint32_t c = a + stride;                          // below a
      const uint32_t d = c + 1;                               // below b
      if (r != 0) m.indices.insert(m.indices.end(), {a, c, b});
      if (r != rings - 1) m.indices.insert(m.indices.end(), {b, c, d});
    }
  }
  return m;
}

MeshData makeQuad(const glm::vec2& size) {
  MeshData m;
  const glm::vec2 h = size * 0.5f;
  addFace(m, {0, 0, -1},
          {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
  return m;
}

}  // namespace vl::gfx
