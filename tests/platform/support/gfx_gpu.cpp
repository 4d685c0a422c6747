/*
 * Gives the gfx tests one shared headless context with its renderer, and a camera, a comparison
 * and a text form for checking pixels.
 */
#include "platform/support/gfx_gpu.h"

#include <cstdlib>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

namespace vl::gfxtest {

Gpu& gpu() {
  static std::unique_ptr<Gpu> g = [] {
    auto made = std::make_unique<Gpu>();
    gfx::ContextOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 180;
    made->context = gfx::Context::create(options);
    // Loading the renderer needs a working context; without one it stays default-constructed.
    if (made->context.isValid()) made->renderer = gfx::Renderer::load();
    return made;
  }();
  return *g;
}

gfx::Camera pixelCamera(const gfx::RenderTarget& target, glm::vec4 clear) {
  gfx::Camera cam;
  // The game's cameras look along +Z; GL eye space looks down -Z.
  cam.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
             glm::translate(glm::mat4(1), glm::vec3(0, 0, 500));
  cam.projection.orthographic = true;
  // Half the height, as the size counts from the centre: 180 pixels give 90 units each way.
  cam.projection.orthoSize = float(target.height()) * 0.5f;
  // With the eye at z -500, these planes show z from -499.9 to 500.
  cam.projection.nearClip = 0.1f;
  cam.projection.farClip = 1000;
  cam.clearColor = clear;
  cam.target = &target;
  return cam;
}

bool near(gfx::Rgba8 a, gfx::Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

std::string describe(gfx::Rgba8 c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ", " + std::to_string(c.a) + ")";
}

}  // namespace vl::gfxtest
