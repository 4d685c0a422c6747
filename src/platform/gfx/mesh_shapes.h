#pragma once
// Ready-made MeshData: box, UV sphere, flat quad. Centred on the origin,
// wound and textured like any mesh (mesh.h), with outward normals. Handy
// for colliders' debug views, props built in code, tests and benchmarks.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/gfx/mesh.h"

namespace vl::gfx {

// Six faces of size.x * size.y * size.z; each face maps the whole texture.
MeshData makeBox(const glm::vec3& size = glm::vec3(1));
// `segments` around the Y axis (at least 3), `rings` from pole to pole
// (at least 2): 2 * segments * (rings - 1) triangles.
MeshData makeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// In the XY plane facing -Z (towards a camera that looks along +Z).
MeshData makeQuad(const glm::vec2& size = glm::vec2(1));

}  // namespace vl::gfx
