// mesh_raster: a small z-buffered CPU rasterizer for looking at generated
// models (contact sheets) without the game's renderer.
//
// Draw calls add shaded triangles into an RGBA canvas; a Canvas is cleared to a
// background and can be saved as PNG. Lighting is a key light, a fill light, a
// little rim and ambient, which is enough to judge shape and colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/mesh_builder.h"

namespace vl::tools::mesh {

struct Camera {
    glm::vec3 eye{0.0f, 0.2f, 0.6f};
    glm::vec3 target{0.0f};
    float fovDeg = 30.0f;
    // Set to a positive value to use an orthographic view of that half-height.
    float orthoHalfHeight = 0.0f;
};

struct Canvas {
    int width = 0, height = 0;
    std::vector<glm::vec4> color;  // linear 0..1, premultiplied by coverage later
    std::vector<float> depth;

    Canvas(int w, int h, glm::vec4 background);
    // Draws mesh (already in world space) into the viewport rectangle
    // (x, y, w, h) of the canvas, as seen by cam.
    void draw(const Mesh& mesh, glm::vec4 rgba, const Camera& cam, int vx, int vy, int vw, int vh);
    void fillRect(int x, int y, int w, int h, glm::vec4 rgba);
    // Box-filters by `factor` (supersampling) into a new canvas.
    Canvas downsample(int factor) const;
    bool savePng(const std::string& path) const;
    std::vector<uint8_t> rgba8() const;
};

}  // namespace vl::tools::mesh
