#include "common/mesh_raster.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_image_write.h>
#include "common/portable_math.h"

namespace vl::tools::mesh {

Canvas::Canvas(int w, int h, glm::vec4 background)
    : width(w), height(h), color(static_cast<size_t>(w) * h, background),
      depth(static_cast<size_t>(w) * h, 1e30f) {}

void Canvas::fillRect(int x, int y, int w, int h, glm::vec4 rgba) {
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(width, x + w); ++i) {
            color[static_cast<size_t>(j) * width + i] = rgba;
            depth[static_cast<size_t>(j) * width + i] = 1e30f;
        }
}

void Canvas::draw(const Mesh& mesh, glm::vec4 rgba, const Camera& cam, int vx, int vy, int vw, int vh) {
    glm::mat4 view = glm::lookAt(cam.eye, cam.target, glm::vec3(0, 1, 0));
    float aspect = static_cast<float>(vw) / vh;
    float tanHalf = pm::tan(glm::radians(cam.fovDeg) * 0.5f);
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
        out.s = glm::vec2(vx + (ndc.x * 0.5f + 0.5f) * vw, vy + (0.5f - ndc.y * 0.5f) * vh);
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
        if (std::fabs(area) < 1e-9f) continue;
        bool backFacing = area > 0;  // screen y points down: counter-clockwise turns positive
        int x0 = std::max(vx, static_cast<int>(std::floor(std::min({a.s.x, b.s.x, c.s.x}))));
        int x1 = std::min(vx + vw - 1, static_cast<int>(std::ceil(std::max({a.s.x, b.s.x, c.s.x}))));
        int y0 = std::max(vy, static_cast<int>(std::floor(std::min({a.s.y, b.s.y, c.s.y}))));
        int y1 = std::min(vy + vh - 1, static_cast<int>(std::ceil(std::max({a.s.y, b.s.y, c.s.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p(x + 0.5f, y + 0.5f);
                float w0 = ((b.s.x - p.x) * (c.s.y - p.y) - (b.s.y - p.y) * (c.s.x - p.x)) / area;
                float w1 = ((c.s.x - p.x) * (a.s.y - p.y) - (c.s.y - p.y) * (a.s.x - p.x)) / area;
                float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float iz = w0 * a.invZ + w1 * b.invZ + w2 * c.invZ;
                size_t k = static_cast<size_t>(y) * width + x;
                float d = 1.0f / iz;
                if (d >= depth[k]) continue;
                depth[k] = d;
                glm::vec3 n = glm::normalize(w0 * a.n + w1 * b.n + w2 * c.n);
                if (backFacing) n = -n;  // inside surfaces (linings) are lit from their own side
                glm::vec3 vpos = w0 * a.vp + w1 * b.vp + w2 * c.vp;
                glm::vec3 nv = viewRot * n;
                glm::vec3 toEye = glm::normalize(-vpos);
                float diff = std::max(glm::dot(n, key), 0.0f) * 0.75f + std::max(glm::dot(n, fill), 0.0f) * 0.25f;
                float rim = pm::pow(1.0f - std::max(glm::dot(nv, toEye), 0.0f), 3.0f) * 0.25f;
                glm::vec3 h = glm::normalize(viewRot * key + toEye);
                float spec = pm::pow(std::max(glm::dot(nv, h), 0.0f), 40.0f) * 0.25f;
                glm::vec3 base(rgba);
                glm::vec3 lit = base * (0.32f + diff * 0.8f) + glm::vec3(rim + spec);
                if (backFacing) lit *= 0.6f;
                color[k] = glm::vec4(glm::min(lit, glm::vec3(1.0f)), 1.0f);
            }
    }
}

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

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> px(color.size() * 4);
    for (size_t i = 0; i < color.size(); ++i)
        for (int c = 0; c < 4; ++c)
            px[i * 4 + c] = static_cast<uint8_t>(std::lround(std::clamp(color[i][c], 0.0f, 1.0f) * 255.0f));
    return px;
}

bool Canvas::savePng(const std::string& path) const {
    auto px = rgba8();
    return stbi_write_png(path.c_str(), width, height, 4, px.data(), width * 4) != 0;
}

}  // namespace vl::tools::mesh
