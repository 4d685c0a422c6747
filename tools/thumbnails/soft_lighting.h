#pragma once
// The game's lights, softened for small pictures on pale buttons: the studio's
// menu pictures are lit this way (and their test draws with the same lights).
#include <glm/geometric.hpp>

#include "platform/gfx/lighting.h"

namespace vl::thumbs {

inline gfx::Lighting softLighting() {
  gfx::Lighting l;
  l.keyDirection = glm::normalize(glm::vec3(0.35f, -0.75f, 0.55f));
  l.keyColor = {0.66f, 0.64f, 0.62f};
  l.skyAmbient = {0.46f, 0.47f, 0.52f};
  l.groundAmbient = {0.30f, 0.28f, 0.30f};
  l.rimStrength = 0.25f;
  l.specular = 0.30f;
  return l;
}

}  // namespace vl::thumbs
