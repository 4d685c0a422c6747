/*
 * Rasterizes triangles on the CPU. Both drawing methods project vertices to canvas pixels, then
 * share one coverage loop, which passes barycentric weights and a pixel index to a callback that
 * tests depth, shades and writes. Colour and depth are parallel row-major arrays kept between draw
 * calls, so later calls are hidden by nearer earlier ones until a filled rectangle resets its
 * region. The two methods store different depth scales, a distance in one and 0..1 in the other,
 * so their values do not compare within one region. Finished pixels can be averaged down, then are
 * turned into bytes and encoded.
 */
#include "common/mesh_raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include "common/draw_png.h"
#include "common/portable_math.h"

namespace vl::tools::mesh {

// The cast comes before the multiplication so that the pixel count is computed in size_t, not int.
// Depth starts at 1e30, farther than drawn surfaces, so the first one at a pixel wins.
Canvas::Canvas(int w, int h, glm::vec4 background)
    : width(w), height(h), color(static_cast<size_t>(w) * h, background),
      depth(static_cast<size_t>(w) * h, 1e30f) {}

// The rectangle is clipped to the canvas, so it may hang over an edge: x = -5 with w = 20 fills
// columns 0 to 14.
void Canvas::fillRect(int x, int y, int w, int h, glm::vec4 rgba) {
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
            color[static_cast<size_t>(j) * width + i] = rgba;
            // Without this reset, whatever was drawn here before would still hide later triangles
            // behind it.
            depth[static_cast<size_t>(j) * width + i] = 1e30f;
        }
}

namespace {

// Calls fn(x, y, w0, w1, w2, k) for every pixel of the rectangle (vx, vy, vw,
// vh) whose centre lies inside the screen triangle a, b, c (edges included),
// with its barycentric weights; area is the triangle's signed doubled area.
template <class Fn>
void coverTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, float area, int canvasWidth, int vx, int vy, int vw, int vh,
                   Fn&& fn) {
    // The bounding box is clipped to the viewport only, so the viewport itself must lie inside the
    // canvas for the pixel index to stay in range. Upper limits are inclusive, hence the -1.
    int x0 = std::max(vx, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(vx + vw - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(vy, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(vy + vh - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // Each weight is the signed area of the triangle opposite its corner over the whole
            // signed area, so inside points come out positive for either winding. For a = (0,0), b
            // = (4,0), c = (0,4) the area is 16, and the pixel centre (0.5, 0.5) gets 0.75, 0.125
            // and 0.125.
            float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
            float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            fn(w0, w1, w2, static_cast<size_t>(y) * canvasWidth + x);
        }
}

// Eases from 0 to 1 with zero slope at both ends; the edges must differ. With edges 0 and 0.2, x =
// 0.05 gives t = 0.25 and a result of about 0.156.
float smoothRamp(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void Canvas::draw(const Mesh& mesh, glm::vec4 rgba, const Camera& cam, int vx, int vy, int vw, int vh) {
    // Y is the up vector, so the line from eye to target must not be vertical.
    glm::mat4 view = glm::lookAt(cam.eye, cam.target, glm::vec3(0, 1, 0));
    float aspect = static_cast<float>(vw) / vh;
    float tanHalf = pm::tan(glm::radians(cam.fovDeg) * 0.5f);
    // Both lights are fixed in world space and are compared with world-space normals, while rim
    // and highlight are worked out in view space through viewRot.
    glm::vec3 key = glm::normalize(glm::vec3(-0.45f, 0.85f, 0.55f));
    glm::vec3 fill = glm::normalize(glm::vec3(0.7f, 0.3f, 0.4f));
    glm::mat3 viewRot(view);

    struct V { glm::vec2 s; float invZ; glm::vec3 n; glm::vec3 vp; };
    auto project = [&](glm::vec3 p, glm::vec3 n) {
        glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.0f));
        float z = -v.z;
        glm::vec2 ndc;
        if (cam.orthoHalfHeight > 0.0f)
            ndc = glm::vec2(v.x / (cam.orthoHalfHeight * aspect), v.y / cam.orthoHalfHeight);
        else
            ndc = glm::vec2(v.x / (z * tanHalf * aspect), v.y / (z * tanHalf));
        V out;
        // Screen y grows downwards, so the y term is subtracted. The centre of a 100 by 80
        // viewport at the origin lands on (50, 40).
        out.s = glm::vec2(vx + (ndc.x * 0.5f + 0.5f) * vw, vy + (0.5f - ndc.y * 0.5f) * vh);
        // The orthographic offset of 100 keeps the reciprocal positive for points up to 100 units
        // behind the eye plane; the perspective floor avoids dividing by zero.
        out.invZ = cam.orthoHalfHeight > 0.0f ? 1.0f / (z + 100.0f) : 1.0f / std::max(z, 1e-4f);
        out.n = n;
        out.vp = v;
        return out;
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        V a = project(mesh.positions[mesh.indices[t]], mesh.normals[mesh.indices[t]]);
        V b = project(mesh.positions[mesh.indices[t + 1]], mesh.normals[mesh.indices[t + 1]]);
        V c = project(mesh.positions[mesh.indices[t + 2]], mesh.normals[mesh.indices[t + 2]]);
        if (a.invZ <= 0 || b.invZ <= 0 || c.invZ <= 0) continue;
        float area = (b.s.x - a.s.x) * (c.s.y - a.s.y) - (b.s.y - a.s.y) * (c.s.x - a.s.x);
        // A triangle seen edge-on has no area, and the weights divide by it.
        if (std::fabs(area) < 1e-9f) continue;
        bool backFacing = area > 0;  // screen y points down: counter-clockwise turns positive
        coverTriangle(a.s, b.s, c.s, area, width, vx, vy, vw, vh, [&](float w0, float w1, float w2, size_t k) {
            // In perspective 1/z, not z, is linear across the screen. Halfway between depths 1 and
            // 3 the mean reciprocal is 2/3, so the depth is 1.5, not 2.
            float iz = w0 * a.invZ + w1 * b.invZ + w2 * c.invZ;
            float d = 1.0f / iz;
            // On equal depth the surface drawn first stays.
            if (d >= depth[k]) return;
            depth[k] = d;
            glm::vec3 n = glm::normalize(w0 * a.n + w1 * b.n + w2 * c.n);
            if (backFacing) n = -n;  // inside surfaces (linings) are lit from their own side
            // The eye is the origin of view space, so the negated position points towards it.
            glm::vec3 vpos = w0 * a.vp + w1 * b.vp + w2 * c.vp;
            glm::vec3 nv = viewRot * n;
            glm::vec3 toEye = glm::normalize(-vpos);
            float diff = std::max(glm::dot(n, key), 0.0f) * 0.75f + std::max(glm::dot(n, fill), 0.0f) * 0.25f;
            float rim = pm::pow(1.0f - std::max(glm::dot(nv, toEye), 0.0f), 3.0f) * 0.25f;
            glm::vec3 h = glm::normalize(viewRot * key + toEye);
            float spec = pm::pow(std::max(glm::dot(nv, h), 0.0f), 40.0f) * 0.25f;
            glm::vec3 base(rgba);
            // Unlit surfaces keep 0.32 of their colour. Rim and highlight are added as white, up
            // to 0.25 each, which is why the sum is capped below; alpha is written as 1 whatever
            // rgba holds.
            glm::vec3 lit = base * (0.32f + diff * 0.8f) + glm::vec3(rim + spec);
            if (backFacing) lit *= 0.6f;
            color[k] = glm::vec4(glm::min(lit, glm::vec3(1.0f)), 1.0f);
        });
    }
}

glm::vec3 shadeLit(glm::vec3 n, glm::vec3 toEye, glm::vec3 base, const Lights& lights) {
    // Light directions point the way the light travels, so they are negated to point from the
    // surface to the light.
    const glm::vec3 l = -glm::normalize(lights.keyDirection);
    const float ndl = glm::dot(n, l);
    // The wrap carries light past the terminator: ndl = 1 gives 1, ndl = 0 still gives about 0.26,
    // and -0.35 gives 0.
    const float wrapped = std::max((ndl + 0.35f) / 1.35f, 0.0f);  // keeps the shadow side from going flat
    // An upward normal takes only the sky colour, a downward one only the ground colour, and a
    // level one half of each.
    const glm::vec3 ambient = glm::mix(lights.groundAmbient, lights.skyAmbient, n.y * 0.5f + 0.5f);
    const glm::vec3 h = glm::normalize(l + toEye);
    // The ramp removes the highlight where the key light is behind the surface and lets it in
    // fully from ndl = 0.2.
    const float spec =
        lights.specular * pm::pow(std::max(glm::dot(n, h), 0.0f), lights.shininess) * smoothRamp(0.0f, 0.2f, ndl);
    const float rim = lights.rimStrength * pm::pow(1.0f - std::clamp(glm::dot(n, toEye), 0.0f, 1.0f), lights.rimPower);
    const float fill = std::max(glm::dot(n, -glm::normalize(lights.fillDirection)), 0.0f);
    glm::vec3 lit = base * (ambient + lights.keyColor * wrapped + lights.fillColor * fill);
    lit += lights.keyColor * spec;
    lit += lights.rimColor * rim * (0.35f + 0.65f * base);
    // The soft shoulder: a lit pink stays pink rather than clipping to white.
    constexpr float kKnee = 0.8f;
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        // Values up to 0.8 pass unchanged; above that the excess approaches 1 without a jump in
        // slope. A channel at 1.0 has 0.2 over the knee and comes out near 0.926.
        const float over = std::max(lit[i] - kKnee, 0.0f);
        out[i] = std::min(lit[i], kKnee) + (1.0f - kKnee) * (1.0f - pm::exp(-over / (1.0f - kKnee)));
    }
    return out;
}

void Canvas::drawLit(const Mesh& mesh, const glm::mat4& model, const Surface& surface, const Eye& eye,
                     const Lights& lights) {
    const glm::mat4 toClip = eye.viewProjection * model;
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // model matrix must be invertible.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    struct V { glm::vec2 s; float z, invW; glm::vec3 world, n; };
    auto project = [&](uint32_t i) {
        const glm::vec4 clip = toClip * glm::vec4(mesh.positions[i], 1.0f);
        V out;
        // Zero marks a vertex at or behind the eye and avoids the division; the triangle loop
        // drops such triangles.
        out.invW = clip.w > 0 ? 1.0f / clip.w : 0.0f;
        const glm::vec3 ndc = glm::vec3(clip) * out.invW;
        out.s = glm::vec2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
        out.z = ndc.z;
        out.world = glm::vec3(model * glm::vec4(mesh.positions[i], 1.0f));
        // A mesh may have fewer normals than positions. The zero vector adds nothing to the blend,
        // and a zero blend falls back to the face normal.
        out.n = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : glm::vec3(0);
        return out;
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const V a = project(mesh.indices[t]), b = project(mesh.indices[t + 1]), c = project(mesh.indices[t + 2]);
        // Behind the eye: a picture's camera frames the whole model, so such
        // a triangle is simply left out rather than clipped.
        if (a.invW <= 0 || b.invW <= 0 || c.invW <= 0) continue;
        const float area = (b.s.x - a.s.x) * (c.s.y - a.s.y) - (b.s.y - a.s.y) * (c.s.x - a.s.x);
        if (std::fabs(area) < 1e-9f) continue;
        // Screen y points down here, so a clockwise front on screen has a
        // positive area; a mirroring model turns its triangles around.
        const bool front = (area > 0) != mirrored;
        if (!front && !surface.doubleSided) continue;
        const glm::vec3 faceNormal = glm::normalize(glm::cross(b.world - a.world, c.world - a.world));
        coverTriangle(a.s, b.s, c.s, area, width, 0, 0, width, height, [&](float w0, float w1, float w2, size_t k) {
            const float z = w0 * a.z + w1 * b.z + w2 * c.z;  // depth is linear on screen
            const float d = z * 0.5f + 0.5f;
            // The z limits cut off pixels outside the near and far planes. Equal depth passes, so
            // here the later of two coincident surfaces wins, the reverse of draw().
            if (z < -1.0f || z > 1.0f || d > depth[k]) return;
            // Other attributes are interpolated in perspective, as GL does.
            const float pa = w0 * a.invW, pb = w1 * b.invW, pc = w2 * c.invW, sum = pa + pb + pc;
            const float u0 = pa / sum, u1 = pb / sum, u2 = pc / sum;
            glm::vec4 out = surface.color;
            if (surface.lit) {
                const glm::vec3 blended = u0 * a.n + u1 * b.n + u2 * c.n;
                glm::vec3 n = glm::dot(blended, blended) > 0 ? glm::normalize(blended) : faceNormal;
                if (surface.doubleSided && !front) n = -n;
                const glm::vec3 world = u0 * a.world + u1 * b.world + u2 * c.world;
                const glm::vec3 toEye = glm::normalize(eye.position - world);
                out = glm::vec4(shadeLit(n, toEye, glm::vec3(surface.color), lights), surface.color.a);
            }
            // Clamping first keeps the alpha used as a blend factor within 0..1.
            out = glm::clamp(out, 0.0f, 1.0f);
            if (surface.blend) {
                // Alpha accumulates by coverage: 0.5 over 0.5 gives 0.75.
                const glm::vec4 under = color[k];
                color[k] = glm::vec4(glm::vec3(out) * out.a + glm::vec3(under) * (1.0f - out.a),
                                     out.a + under.a * (1.0f - out.a));
            } else {
                color[k] = out;
                depth[k] = d;
            }
        });
    }
}

// The factor must be at least 1. Rows and columns left over are dropped, so width 1001 at factor 2
// gives 500. The new canvas starts with cleared depth.
Canvas Canvas::downsample(int f) const {
    Canvas out(width / f, height / f, glm::vec4(0));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            glm::vec4 s(0);
            for (int j = 0; j < f; ++j)
                for (int i = 0; i < f; ++i) s += color[static_cast<size_t>(y * f + j) * width + x * f + i];
            out.color[static_cast<size_t>(y) * out.width + x] = s / float(f * f);
        }
    return out;
}

// Four bytes per pixel in the canvas's row order. Rounding sends 0.5 to 128, and clamping keeps
// bright values from wrapping round in the byte.
std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> px(color.size() * 4);
    for (size_t i = 0; i < color.size(); ++i)
        for (int c = 0; c < 4; ++c)
            px[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(color[i][c], 0.0f, 1.0f) * 255.0f));
    return px;
}

bool Canvas::savePng(const std::string& path) const {
    // Our own encoder rather than stb's: the thumbnails tool links this file
    // beside the game's library, which compiles stb's writer itself.
    const std::vector<uint8_t> bytes = draw::encodePng(rgba8(), width, height);
    // The parent folder must already exist, since opening the stream does not create it. An empty
    // encoding or a failed write gives false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

}  // namespace vl::tools::mesh
