// mesh_raster: a small z-buffered CPU rasterizer for pictures of generated
// models, drawn without a GPU so that every machine gets the same bytes.
//
// Draw calls add shaded triangles into an RGBA canvas; a Canvas is cleared to a
// background and can be saved as PNG. Two ways to shade:
//   - draw(): a quick look (contact sheets): a key light, a fill light, a
//     little rim and ambient, both faces drawn, enough to judge shape and colour.
//   - drawLit(): the game renderer's own lighting model (its Lighting), its back-face culling (clockwise fronts on screen, turned by
//     a mirroring model matrix) and its depth test, for pictures that ship
//     with the game (the studio's menu pictures).
// Everything here is plain float code with portable_math's functions, so the
// pixels are the same on every CPU the tools are built for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/mesh_builder.h"
#include "platform/gfx/lighting.h"

namespace vl::tools::mesh {

struct Camera {
    glm::vec3 eye{0.0f, 0.2f, 0.6f};
    glm::vec3 target{0.0f};
    float fovDeg = 30.0f;
    // Set to a positive value to use an orthographic view of that half-height.
    float orthoHalfHeight = 0.0f;
};

// The game renderer's lights, defaults and all.
using Lights = gfx::Lighting;

// How drawLit draws one mesh, like a material of the game's renderer.
struct Surface {
    glm::vec4 color{1};
    bool lit = true;
    bool doubleSided = false;  // otherwise back faces are culled
    bool blend = false;        // laid over by its alpha; the depth is tested, not written
};

// The camera as the renderer sets it up: world to clip space (OpenGL's
// conventions: depth -1..1 is kept) and where the eye is, for view vectors.
struct Eye {
    glm::mat4 viewProjection{1};
    glm::vec3 position{0};
};

struct Canvas {
    int width = 0, height = 0;
    std::vector<glm::vec4> color;  // linear 0..1, premultiplied by coverage later
    std::vector<float> depth;

    Canvas(int w, int h, glm::vec4 background);
    // Draws mesh (already in world space) into the viewport rectangle
    // (x, y, w, h) of the canvas, as seen by cam.
    void draw(const Mesh& mesh, glm::vec4 rgba, const Camera& cam, int vx, int vy, int vw, int vh);
    // Draws mesh (in its own space, placed by `model`) over the whole canvas
    // as the game's renderer would. Draw blended surfaces after opaque ones.
    void drawLit(const Mesh& mesh, const glm::mat4& model, const Surface& surface, const Eye& eye,
                 const Lights& lights);
    void fillRect(int x, int y, int w, int h, glm::vec4 rgba);
    // Box-filters by `factor` (supersampling) into a new canvas.
    Canvas downsample(int factor) const;
    bool savePng(const std::string& path) const;
    // Each channel clamped and rounded to 8 bits, as a framebuffer stores it.
    std::vector<uint8_t> rgba8() const;
};

// The renderer's fragment shading for one lit point: n the unit normal
// (facing the viewer's side), toEye the unit vector to the eye, base the
// surface's colour. The soft shoulder rolls bright channels off.
glm::vec3 shadeLit(glm::vec3 n, glm::vec3 toEye, glm::vec3 base, const Lights& lights);

}  // namespace vl::tools::mesh
