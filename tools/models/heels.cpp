// Part 1: the heel. Every heel stands on the ground and reaches up into the
// sole's underside at the heel seat (kHeelHeight), under the same seat
// outline. Sub-meshes: Body, TopLift (the piece that touches the ground),
// Accent (rings, stripes).
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using namespace shoe;
using glm::vec2;
using glm::vec3;

constexpr float kLift = 0.005f;   // top lift thickness
constexpr float kTopY = kHeelHeight + 0.0025f;  // reaches a little into the sole

// One horizontal slice of a heel at t (0 at the top, 1 at the ground).
struct Slice {
    float centreZ, halfX, back, front, nBack, nFront;
};

using Profile = std::function<Slice(float t)>;

vec3 slicePoint(const Slice& s, float theta, float y) {
    float c = pm::cos(theta), sn = pm::sin(theta);
    float n = c >= 0.0f ? s.nFront : s.nBack;
    float e = 2.0f / n;
    float x = std::copysign(pm::pow(std::fabs(sn), e), sn) * s.halfX;
    float z = s.centreZ + (c >= 0.0f ? s.front : -s.back) * pm::pow(std::fabs(c), e);
    return {x, y, z};
}

float sliceY(float t) { return glm::mix(kTopY, kLift, t); }

struct Built {
    Mesh body, lift, accent;
};

Built loft(const Profile& prof, int around = 24, int rows = 10) {
    Built b;
    b.body = mesh::grid(around, rows, [&](float u, float v) {
        // Rows bunch towards the ground, where thin heels change fastest.
        float t = 1.0f - pm::pow(1.0f - v, 1.3f);
        return slicePoint(prof(t), u * 2.0f * kPi, sliceY(t));
    }, mesh::GridOptions{.wrapU = true, .flip = true});
    // The top lift: the bottom outline extruded down to the ground, with a sole.
    Slice s = prof(1.0f);
    Slice g = s;
    g.halfX += 0.0004f;
    g.back += 0.0004f;
    g.front += 0.0004f;
    b.lift = mesh::grid(around, 2, [&](float u, float v) {
        float y = v < 0.5f ? kLift + 0.0002f : (v < 1.0f ? kLift * 0.4f : 0.0f);
        Slice q = v < 0.5f ? s : g;
        if (v >= 1.0f) {
            q.halfX -= 0.0006f;
            q.back -= 0.0006f;
            q.front -= 0.0006f;
        }
        return slicePoint(q, u * 2.0f * kPi, y);
    }, mesh::GridOptions{.wrapU = true, .flip = true});
    Mesh cap;
    Slice cs = g;
    cs.halfX -= 0.0006f;
    cs.back -= 0.0006f;
    cs.front -= 0.0006f;
    cap.positions.push_back({0, 0, cs.centreZ + (cs.front - cs.back) * 0.5f});
    for (int i = 0; i <= around; ++i) cap.positions.push_back(slicePoint(cs, 2.0f * kPi * (i % around) / around, 0.0f));
    for (int i = 1; i <= around; ++i) cap.indices.insert(cap.indices.end(), {0u, uint32_t(i + 1), uint32_t(i)});
    cap.normals.assign(cap.positions.size(), vec3(0, -1, 0));
    mesh::planarUv(cap, {1, 0, 0}, {0, 0, 1});
    // Keep the cap facing the ground whichever way the outline runs.
    glm::vec3 fn = glm::cross(cap.positions[2] - cap.positions[0], cap.positions[1] - cap.positions[0]);
    if (fn.y > 0) mesh::flipWinding(cap), std::for_each(cap.normals.begin(), cap.normals.end(), [](vec3& n) { n = vec3(0, -1, 0); });
    mesh::append(b.lift, cap);
    return b;
}

// A ring hugging the heel's surface at t.
Mesh ringAt(const Profile& prof, float t, float radius, float out = 0.0f) {
    Slice s = prof(t);
    s.halfX += out;
    s.back += out;
    s.front += out;
    std::vector<vec3> pts;
    for (int i = 0; i < 24; ++i) pts.push_back(slicePoint(s, 2.0f * kPi * i / 24, sliceY(t)));
    return mesh::tube(pts, radius, 4, true, false);
}

// A band of the surface between t0 and t1, standing slightly proud.
Mesh bandAt(const Profile& prof, float t0, float t1, float out) {
    return mesh::grid(24, 3, [&](float u, float v) {
        float t = glm::mix(t0, t1, v);
        Slice s = prof(t);
        float o = (v > 0.0f && v < 1.0f) ? out : out * 0.4f;
        s.halfX += o;
        s.back += o;
        s.front += o;
        return slicePoint(s, u * 2.0f * kPi, sliceY(t));
    }, mesh::GridOptions{.wrapU = true, .flip = true});
}

// The seat every heel starts from at the top.
Slice seat() { return {kHeelCentreZ, halfWidth(kHeelCentreZ) - 0.0025f, 0.0285f, 0.024f, 2.3f, 4.0f}; }

Slice mixSlice(const Slice& a, const Slice& b, float t) {
    return {glm::mix(a.centreZ, b.centreZ, t), glm::mix(a.halfX, b.halfX, t), glm::mix(a.back, b.back, t),
            glm::mix(a.front, b.front, t), glm::mix(a.nBack, b.nBack, t), glm::mix(a.nFront, b.nFront, t)};
}

Model finish(const std::string& name, Built b, const std::string& accent) {
    std::vector<SubMesh> subs{{"Body", std::move(b.body), paint(0.45f)}, {"TopLift", std::move(b.lift), paint(0.8f)}};
    if (!b.accent.empty()) subs.push_back({accent, std::move(b.accent), paint(0.4f)});
    return partModel(name, std::move(subs));
}

Model classic() {
    Slice tip{-0.094f, 0.0105f, 0.011f, 0.0095f, 2.2f, 2.6f};
    Profile p = [=](float t) { return mixSlice(seat(), tip, pm::pow(t, 0.65f)); };
    Built b = loft(p);
    b.accent = ringAt(p, 0.06f, 0.0014f, 0.0006f);
    return finish("Heel_Classic", std::move(b), "Collar");
}

Model stiletto() {
    Slice tip{-0.101f, 0.0042f, 0.0045f, 0.0045f, 2.0f, 2.0f};
    Profile p = [=](float t) {
        // Full at the seat, then a quick waist down to a needle.
        float k = pm::pow(mesh::smoothstep(0.0f, 0.62f, t), 0.7f);
        Slice s = mixSlice(seat(), tip, k);
        s.centreZ = glm::mix(kHeelCentreZ, -0.101f, pm::pow(t, 0.8f));
        return s;
    };
    Built b = loft(p, 22, 12);
    b.accent = ringAt(p, 0.9f, 0.0012f, 0.0003f);
    mesh::append(b.accent, ringAt(p, 0.82f, 0.0009f, 0.0002f));
    return finish("Heel_Stiletto", std::move(b), "TipRings");
}

Model block() {
    Slice bottom{-0.087f, 0.0235f, 0.0245f, 0.019f, 2.6f, 5.0f};
    Profile p = [=](float t) {
        Slice s = seat();
        s.nFront = 5.0f;
        return mixSlice(s, bottom, t);
    };
    Built b = loft(p);
    b.accent = bandAt(p, 0.55f, 0.68f, 0.0008f);
    return finish("Heel_Block", std::move(b), "Stripe");
}

Model cone() {
    Slice top{kHeelCentreZ - 0.004f, 0.0235f, 0.0235f, 0.0235f, 2.0f, 2.0f};
    Slice tip{-0.09f, 0.0085f, 0.0085f, 0.0085f, 2.0f, 2.0f};
    Profile p = [=](float t) {
        if (t < 0.08f) return mixSlice(seat(), top, t / 0.08f);
        return mixSlice(top, tip, (t - 0.08f) / 0.92f);
    };
    Built b = loft(p);
    b.accent = ringAt(p, 0.3f, 0.0013f, 0.0004f);
    mesh::append(b.accent, ringAt(p, 0.45f, 0.0013f, 0.0004f));
    return finish("Heel_Cone", std::move(b), "Rings");
}

Model spool() {
    Profile p = [=](float t) {
        Slice s = seat();
        float waist = std::max(0.0f, pm::sin(std::clamp(t, 0.0f, 1.0f) * kPi));
        float shrink = 0.55f * pm::pow(waist, 1.2f) + 0.25f * t;
        Slice w{kHeelCentreZ - 0.003f, s.halfX * (1.0f - shrink), s.back * (1.0f - shrink),
                s.front * (1.0f - shrink), 2.2f, 2.6f};
        return t < 0.06f ? mixSlice(s, w, t / 0.06f) : w;
    };
    Built b = loft(p, 24, 12);
    b.accent = ringAt(p, 0.5f, 0.0016f, 0.0004f);
    return finish("Heel_Spool", std::move(b), "Waist");
}

Model cuban() {
    Slice bottom{-0.089f, 0.0195f, 0.0205f, 0.016f, 2.4f, 4.5f};
    Profile p = [=](float t) {
        Slice s = seat();
        s.nFront = 4.5f;
        return mixSlice(s, bottom, t);
    };
    Built b = loft(p);
    // Stacked leather layers.
    for (int k = 1; k <= 4; ++k) mesh::append(b.accent, bandAt(p, k * 0.19f, k * 0.19f + 0.05f, 0.0007f));
    return finish("Heel_Cuban", std::move(b), "Layers");
}

Model wedge() {
    // Sections across the shoe from the back of the heel to where the sole meets the ground.
    const float z0 = kBackZ, z1 = 0.05f;
    auto top = [](float z) { return soleBottomY(z) + 0.0025f; };
    auto half = [](float z) { return std::max(halfWidth(z) - 0.0016f, 0.0f); };
    auto section = [&](float z, float v, float yBottom, float yCap) {
        // v from the top right, down, across the bottom, up to the top left.
        float w = half(z), yTop = std::max(std::min(top(z), yCap), yBottom);
        float hgt = yTop - yBottom;
        float r = std::min({0.003f, w, hgt * 0.5f});
        float perim = 2.0f * hgt + 2.0f * w;
        float s = v * perim;
        if (s < hgt - r) return vec3(w, yTop - s, z);
        s -= hgt - r;
        float arc = 0.5f * kPi * r;
        if (s < arc) { float a = s / std::max(r, 1e-6f); return vec3(w - r + r * pm::cos(a), yBottom + r - r * pm::sin(a), z); }
        s -= arc;
        float flat = 2.0f * (w - r);
        if (s < flat) return vec3(w - r - s, yBottom, z);
        s -= flat;
        if (s < arc) { float a = s / std::max(r, 1e-6f); return vec3(-(w - r) - r * pm::sin(a), yBottom + r - r * pm::cos(a), z); }
        s -= arc;
        return vec3(-w, std::min(yBottom + r + s, yTop), z);
    };
    auto zAt = [&](float u) { return z0 + (z1 - z0) * (1.0f - pm::cos(u * kPi * 0.5f)); };
    Built b;
    b.body = mesh::grid(24, 12, [&](float u, float v) { return section(zAt(u), v, kLift, 1.0f); });
    b.lift = mesh::grid(24, 10, [&](float u, float v) { return section(zAt(u), v, 0.0f, kLift + 0.0003f); });
    mesh::planarUv(b.lift, {1, 0, 0}, {0, 0, 1});
    // A contrast stripe along the top edge of the wedge.
    b.accent = mesh::grid(24, 1, [&](float u, float v) {
        float z = zAt(u * 0.97f);
        // The stripe fades out where the wedge thins to nothing at the front.
        float w = half(z) + 0.0007f;
        float y0 = std::max(top(z) - 0.0026f, kLift + 0.0008f);
        float y = std::max(y0 - 0.006f * v, kLift + 0.0008f);
        return vec3(w, y, z);
    });
    Mesh left = mesh::transformed(b.accent, glm::scale(glm::mat4(1.0f), vec3(-1, 1, 1)));
    mesh::append(b.accent, left);
    return finish("Heel_Wedge", std::move(b), "Stripe");
}

}  // namespace

int heelCount() { return 7; }

Model buildHeel(int i) {
    switch (i) {
        case 0: return classic();
        case 1: return stiletto();
        case 2: return wedge();
        case 3: return block();
        case 4: return cone();
        case 5: return spool();
        default: return cuban();
    }
}

}  // namespace vl::tools::models
