// The diamonds (category 5): faceted gems cut from a girdle outline. The
// model's origin is the girdle's centre with the table facing +Y, so a gem
// placed at a front model's marker sits on the toe with its pavilion sunk in.
#include <cmath>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using glm::vec2;
using glm::vec3;
constexpr float kPi = 3.14159265358979f;
constexpr float kGirdle = 0.0135f;  // girdle "radius" in metres

struct Cut {
    std::string name;
    std::vector<vec2> outline;  // unit size, counter-clockwise seen from above (x, -z)
    float crown = 0.32f, table = 0.56f, pavilion = 0.62f;
    bool step = false;  // step (emerald) cut: concentric rings instead of stars
};

std::vector<vec2> circle(int n, float rx = 1.0f, float ry = 1.0f) {
    std::vector<vec2> pts;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        pts.push_back({rx * pm::cos(a), ry * pm::sin(a)});
    }
    return pts;
}

// Scales a ring about the outline's centre and lifts it to y.
std::vector<vec3> ringOf(const std::vector<vec2>& o, float scale, float y, float twist = 0.0f) {
    std::vector<vec3> r;
    int n = static_cast<int>(o.size());
    for (int i = 0; i < n; ++i) {
        vec2 p = o[i] * scale;
        if (twist != 0.0f) {
            // Halfway between this and the next outline point, for star facets.
            vec2 q = o[(i + 1) % n] * scale;
            p = (p + q) * 0.5f * (1.0f + twist);
        }
        r.push_back(vec3(p.x, y, -p.y) * kGirdle);
    }
    return r;
}

void tri(Mesh& m, vec3 a, vec3 b, vec3 c) {
    uint32_t base = m.vertexCount();
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), 3, vec3(0, 1, 0));
    m.uvs.insert(m.uvs.end(), 3, vec2(0));
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void quad(Mesh& m, vec3 a, vec3 b, vec3 c, vec3 d) {
    tri(m, a, b, c);
    tri(m, a, c, d);
}

// Small deterministic scramble for picking a facet's look from its place.
uint32_t facetHash(int a, int b) {
    uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ static_cast<uint32_t>(b) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// A clear stone shows its facets by what they mirror, not by their own
// colour: some catch the light, some show the dark room behind the viewer.
// The game's lighting sees none of that, so a white stone lit by its true
// normals washes out into one flat white stud (a tinted one survives only
// because its colour holds the shading down). The table and crown facets
// therefore carry normals that lean each facet one of three ways: as cut
// (bright), half turned over (a soft grey-blue where sky and rim light
// meet) or turned down and away (a darker mirror). Lit by sky from above
// and ground below, the pattern reads from every side the shoe is turned,
// and since it is light rather than colour it tints with the stone.
void mirrorFacets(Mesh& flat) {
    for (size_t t = 0; t + 2 < flat.indices.size(); t += 3) {
        uint32_t i0 = flat.indices[t], i1 = flat.indices[t + 1], i2 = flat.indices[t + 2];
        vec3 n = flat.normals[i0];
        vec3 centre = (flat.positions[i0] + flat.positions[i1] + flat.positions[i2]) / 3.0f;
        // The girdle and the pavilion sink into the toe: they keep their cut.
        if (centre.y <= 0.0f || n.y < 0.15f) continue;
        const bool table = n.y > 0.999f;
        float azimuth = pm::atan2(-centre.z, centre.x);
        int sector = static_cast<int>(std::floor((azimuth + kPi) / (2.0f * kPi) * 16.0f)) & 15;
        int ring = static_cast<int>(glm::length(vec2(centre.x, centre.z)) / kGirdle * 6.0f);
        int tone;  // 0 as cut, 1 half over, 2 turned down
        if (table) {
            // Arrows on the table: alternate pairs of sectors light and dark.
            tone = ((sector / 2) % 2) ? 2 : 0;
            if (tone == 0 && facetHash(sector, 7) % 3 == 0) tone = 1;
        } else {
            uint32_t h = facetHash(sector, ring) % 10;
            tone = h < 5 ? 0 : (h < 8 ? 1 : 2);
        }
        if (tone == 0 && !table) continue;
        vec2 out(n.x, n.z);
        if (glm::length(out) < 1e-4f) out = vec2(centre.x, centre.z);
        if (glm::length(out) < 1e-6f) out = vec2(1, 0);
        out = glm::normalize(out);
        // Neighbours lean at different headings so the key light picks some.
        float turn = (static_cast<float>(facetHash(ring, sector) % 100) / 99.0f - 0.5f) * 1.4f;
        out = vec2(out.x * pm::cos(turn) - out.y * pm::sin(turn), out.x * pm::sin(turn) + out.y * pm::cos(turn));
        const float tilt[] = {0.45f, 1.2f, 1.8f};  // radians from straight up
        float a = tilt[tone];
        vec3 mirrored = glm::normalize(vec3(out.x * pm::sin(a), pm::cos(a), out.y * pm::sin(a)));
        flat.normals[i0] = flat.normals[i1] = flat.normals[i2] = mirrored;
    }
}

Mesh cutGem(const Cut& c) {
    Mesh m;
    const auto& o = c.outline;
    int n = static_cast<int>(o.size());
    const float g = 0.05f;  // girdle half thickness (unit)
    auto girdleTop = ringOf(o, 1.0f, g);
    auto girdleBottom = ringOf(o, 1.0f, -g);
    auto table = ringOf(o, c.table, c.crown);
    vec3 tableCentre(0, c.crown * kGirdle, 0);
    vec3 culet(0, -c.pavilion * kGirdle, 0);
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        quad(m, girdleBottom[i], girdleBottom[j], girdleTop[j], girdleTop[i]);
        tri(m, tableCentre, table[i], table[j]);
    }
    if (c.step) {
        auto midUp = ringOf(o, (1.0f + c.table) * 0.5f, c.crown * 0.55f);
        auto midDown = ringOf(o, 0.62f, -c.pavilion * 0.45f);
        auto low = ringOf(o, 0.28f, -c.pavilion * 0.8f);
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            quad(m, girdleTop[i], girdleTop[j], midUp[j], midUp[i]);
            quad(m, midUp[i], midUp[j], table[j], table[i]);
            quad(m, girdleBottom[j], girdleBottom[i], midDown[i], midDown[j]);
            quad(m, midDown[j], midDown[i], low[i], low[j]);
            tri(m, low[j], low[i], culet);
        }
    } else {
        // Star facets between the girdle and the table, and a split pavilion.
        auto star = ringOf(o, (1.0f + c.table) * 0.5f, c.crown * 0.55f, 0.04f);
        auto pav = ringOf(o, 0.5f, -c.pavilion * 0.5f, 0.0f);
        for (int i = 0; i < n; ++i) {
            int j = (i + 1) % n;
            tri(m, girdleTop[i], girdleTop[j], star[i]);
            tri(m, girdleTop[j], table[j], star[i]);
            tri(m, table[j], table[i], star[i]);
            tri(m, table[i], girdleTop[i], star[i]);
            tri(m, girdleBottom[j], girdleBottom[i], pav[i]);
            tri(m, pav[i], culet, pav[j]);
            tri(m, girdleBottom[j], pav[i], pav[j]);
        }
    }
    // Facets face away from the stone's core, whatever order they were listed in.
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], cc = m.positions[m.indices[t + 2]];
        vec3 fn = glm::cross(b - a, cc - a);
        vec3 centre = (a + b + cc) / 3.0f;
        vec3 core(0, centre.y > 0 ? 0.0f : -0.0f, 0);
        vec3 radial = centre - core;
        radial.y *= 2.0f;
        if (glm::dot(fn, radial) < 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
    mesh::dropDegenerate(m, 1e-13f);
    Mesh flat = mesh::flatShaded(m);
    mirrorFacets(flat);
    mesh::planarUv(flat, {1, 0, 0}, {0, 0, 1}, 0.02f);
    return flat;
}

std::vector<vec2> heart() {
    std::vector<vec2> pts;
    const int n = 20;
    for (int i = 0; i < n; ++i) {
        float t = 2.0f * kPi * i / n;
        float x = 16.0f * pm::pow(pm::sin(t), 3.0f);
        float y = 13.0f * pm::cos(t) - 5.0f * pm::cos(2 * t) - 2.0f * pm::cos(3 * t) - pm::cos(4 * t);
        pts.push_back(vec2(x, y + 2.5f) / 16.5f);
    }
    // That curve runs clockwise; the cutter wants counter-clockwise.
    std::vector<vec2> ccw(pts.rbegin(), pts.rend());
    return ccw;
}

std::vector<vec2> star() {
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + kPi * i / 5.0f;
        float r = (i % 2) ? 0.48f : 1.08f;
        pts.push_back({r * pm::cos(a), r * pm::sin(a)});
    }
    return pts;
}

std::vector<vec2> drop() {
    std::vector<vec2> pts;
    const int n = 18;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        float r = 0.78f;
        vec2 p(r * pm::cos(a), r * pm::sin(a));
        // The upper half draws out into a point.
        if (p.y > 0) p = vec2(p.x * (1.0f - 0.75f * pm::pow(p.y / r, 1.5f)), p.y * 1.55f);
        pts.push_back(p - vec2(0, 0.22f));
    }
    return pts;
}

std::vector<vec2> princess() {
    std::vector<vec2> pts;
    const float s = 0.86f, k = 0.12f;
    const vec2 c[] = {{s, -s + k}, {s, s - k}, {s - k, s}, {-s + k, s}, {-s, s - k}, {-s, -s + k}, {-s + k, -s}, {s - k, -s}};
    for (auto p : c) pts.push_back(p);
    return pts;
}

std::vector<vec2> marquise() {
    std::vector<vec2> pts;
    const int n = 10;
    // Two circular arcs meeting in points at both ends.
    float R = 1.25f, off = R - 0.55f;
    float half = pm::acos(off / R);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i) {
            float a = -half + 2.0f * half * i / n;
            vec2 p(R * pm::cos(a) - off, R * pm::sin(a));
            p = vec2(p.y, p.x);
            if (side) p = -p;
            pts.push_back(vec2(-p.x, p.y) * vec2(1.0f, 1.0f));
        }
    return pts;
}

std::vector<vec2> emerald() {
    const float w = 0.72f, h = 1.0f, k = 0.2f;
    return {{w, -h + k}, {w, h - k}, {w - k, h}, {-w + k, h}, {-w, h - k}, {-w, -h + k}, {-w + k, -h}, {w - k, -h}};
}

Cut cutFor(int i) {
    switch (i) {
        case 0: return {"Diamond_Round", circle(16)};
        case 1: return {"Diamond_Heart", heart(), 0.3f, 0.5f, 0.6f};
        case 2: return {"Diamond_Star", star(), 0.3f, 0.5f, 0.55f};
        case 3: return {"Diamond_Drop", drop(), 0.32f, 0.5f, 0.62f};
        case 4: return {"Diamond_Princess", princess(), 0.3f, 0.6f, 0.7f, true};
        case 5: return {"Diamond_Marquise", marquise(), 0.3f, 0.5f, 0.6f};
        case 6: return {"Diamond_Oval", circle(16, 0.78f, 1.05f)};
        default: return {"Diamond_Emerald", emerald(), 0.3f, 0.62f, 0.6f, true};
    }
}

}  // namespace

int diamondCount() { return 8; }

Model buildDiamond(int i) {
    Cut c = cutFor(i);
    Mesh gem = cutGem(c);
    Material m;
    m.color = glm::vec4(1.0f);
    m.metallic = 0.15f;
    m.roughness = 0.08f;
    return partModel(c.name, {{"Gem", std::move(gem), m}});
}

}  // namespace vl::tools::models
