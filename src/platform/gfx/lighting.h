#pragma once
// The renderer's lights: a key light, a fill light across from it, a sky and
// ground ambient, a rim and a specular highlight, with the defaults every
// scene starts from. Header-only and GL-free, so the menu pictures drawn on
// the CPU at build time (tools/common/mesh_raster.h) are lit by the same
// numbers as the game's meshes.
#include <glm/vec3.hpp>

namespace vl::gfx {

struct Lighting {
  glm::vec3 keyDirection{0.45f, -0.70f, 0.55f};  // where the light travels, world
  glm::vec3 keyColor{0.80f, 0.77f, 0.72f};
  glm::vec3 skyAmbient{0.40f, 0.43f, 0.50f};
  glm::vec3 groundAmbient{0.24f, 0.21f, 0.19f};
  glm::vec3 rimColor{0.85f, 0.90f, 1.00f};
  float rimStrength = 0.40f;
  float rimPower = 2.5f;
  float specular = 0.25f;
  float shininess = 28.0f;
  glm::vec3 fillDirection{-0.60f, -0.25f, 0.75f};  // where it travels: from the front, across from the key
  glm::vec3 fillColor{0.16f, 0.17f, 0.20f};
};

}  // namespace vl::gfx
