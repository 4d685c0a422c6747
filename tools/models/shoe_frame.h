// shoe_frame: the one last (foot form) that every shoe part is built on, and
// the places where parts meet. Change a number here and every variant of every
// part moves with it, so any back, heel, front and sole still fit together.
//
// Frame: metres, +Y up, toe towards +Z, right-handed (glTF's own frame). The
// foot is symmetric about x = 0. The ground is y = 0.
//
//   z = kBackZ ......... back of the heel          z = kTipZ ... toe tip
//   back/upper (part 0)  covers z <= kSplitZ (+ a small overlap under the front)
//   front      (part 2)  covers z >= kSplitZ
//   sole       (part 3)  covers the whole footprint; its top is the insole
//   heel       (part 1)  stands under the heel seat, from the ground up to
//                        kHeelHeight where the sole's underside is
#pragma once

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "common/mesh_builder.h"
#include "common/portable_math.h"

namespace vl::tools::shoe {

constexpr float kPi = 3.14159265358979f;

constexpr float kBackZ = -0.115f;
constexpr float kTipZ = 0.145f;
constexpr float kLength = kTipZ - kBackZ;
constexpr float kSplitZ = 0.022f;        // seam between the back/upper and the front
constexpr float kSplitOverlap = 0.007f;  // the back tucks this far under the front
constexpr float kHeelHeight = 0.055f;    // ground to the sole's underside at the heel seat
constexpr float kSoleThickness = 0.014f;
constexpr float kSeatEndZ = -0.045f;     // the heel seat is flat behind this
constexpr float kBallZ = 0.052f;         // the forefoot rests on the ground from here
constexpr float kHeelCentreZ = -0.083f;  // centre of the heel seat
constexpr float kTuck = 0.003f;          // uppers start this far below the insole, inside the sole's rim
constexpr float kFrontInflate = 0.0012f; // the front sits this far outside the back where they overlap

// Half width of the foot at the insole, at length position z.
inline float halfWidth(float z) {
    static const glm::vec2 pts[] = {{-0.115f, 0.030f}, {-0.09f, 0.0315f}, {-0.05f, 0.0312f}, {-0.01f, 0.031f},
                                    {0.03f, 0.039f},   {0.065f, 0.0445f}, {0.095f, 0.043f},  {0.12f, 0.036f},
                                    {0.145f, 0.028f}};
    float w = mesh::curve(pts, z);
    // Rounded heel and an almond toe in plan view.
    constexpr float rb = 0.034f, rt = 0.055f;
    if (z < kBackZ + rb) {
        float t = std::clamp((kBackZ + rb - z) / rb, 0.0f, 1.0f);
        w *= std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
    if (z > kTipZ - rt) {
        float t = std::clamp((z - (kTipZ - rt)) / rt, 0.0f, 1.0f);
        w *= pm::pow(std::max(0.0f, 1.0f - pm::pow(t, 2.1f)), 0.55f);
    }
    return std::max(w, 0.0f);
}

// Height of the insole (the foot's underside) above the ground.
inline float insoleY(float z) {
    float arch = 1.0f - mesh::smoothstep(kSeatEndZ, kBallZ, z);
    float spring = pm::pow(mesh::smoothstep(0.092f, kTipZ, z), 1.6f) * 0.008f;
    return kSoleThickness + kHeelHeight * arch + spring;
}

inline float soleBottomY(float z) { return insoleY(z) - kSoleThickness; }

// Height of the last above the insole. Behind the instep it keeps rising: that
// is the leg, so shafts and collars are simply cut higher or lower.
inline float lastHeight(float z) {
    static const glm::vec2 pts[] = {{-0.115f, 0.30f}, {-0.05f, 0.30f}, {-0.032f, 0.21f}, {-0.018f, 0.105f},
                                    {-0.004f, 0.083f}, {0.022f, 0.070f}, {0.06f, 0.054f}, {0.095f, 0.042f},
                                    {0.125f, 0.030f}, {0.145f, 0.018f}};
    float h = mesh::curve(pts, z);
    constexpr float rt = 0.03f;
    if (z > kTipZ - rt) {
        float t = std::clamp((z - (kTipZ - rt)) / rt, 0.0f, 1.0f);
        h *= pm::pow(std::max(0.0f, 1.0f - t * t), 0.5f) * 0.7f + 0.3f * (1.0f - t);
    }
    return h;
}

// Shape of a cross-section: exponents of the superellipse (bigger is boxier).
struct Section {
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    float nx = 2.7f;
    float ny = 2.3f;
};

// A point on the last's surface: phi 0 is the right (+x) bottom edge, pi/2 the
// top centre, pi the left bottom edge. inflate pushes it outwards.
inline glm::vec3 lastPoint(float z, float phi, const Section& s = {}, float inflate = 0.0f) {
    float w = halfWidth(z) * s.widthScale + inflate;
    float h = lastHeight(z) * s.heightScale + inflate;
    float c = pm::cos(phi), sn = std::max(pm::sin(phi), 0.0f);
    float x = std::copysign(pm::pow(std::fabs(c), 2.0f / s.nx), c) * w;
    float rise = pm::pow(sn, 2.0f / s.ny) * h;
    // The leg widens above the ankle so shafts do not look like stilts.
    x *= 1.0f + 1.8f * std::max(0.0f, rise - 0.1f);
    // The heel cup bulges backwards a little above the sole, like a real heel.
    float back = 1.0f - mesh::smoothstep(kBackZ, kBackZ + 0.05f, z);
    float bulge = pm::sin(kPi * std::clamp(rise / 0.075f, 0.0f, 1.0f)) * 0.005f * back;
    return {x, insoleY(z) + rise, z - bulge};
}

// The phi at which the section of the plain last reaches `rise` above the insole
// (pi/2 when it never does: the top is closed there).
inline float phiAtRise(float z, float rise, const Section& s = {}) {
    float h = lastHeight(z) * s.heightScale;
    if (rise >= h) return kPi * 0.5f;
    float t = std::clamp(rise / h, 0.0f, 1.0f);
    return pm::asin(pm::pow(t, s.ny / 2.0f));
}

// Outline of the sole in plan view, p in [0, 1) going round: 0 is the back,
// 0.25 the right side, 0.5 the toe tip, 0.75 the left side.
inline float outlineZ(float p) { return kBackZ + kLength * (1.0f - pm::cos(2.0f * kPi * p)) * 0.5f; }
inline glm::vec3 outlinePoint(float p, float grow = 0.0f) {
    float z = outlineZ(p);
    float side = pm::sin(2.0f * kPi * p) >= 0.0f ? 1.0f : -1.0f;
    if (std::fabs(pm::sin(2.0f * kPi * p)) < 1e-6f) side = 0.0f;
    return {side * (halfWidth(z) + grow), 0.0f, z};
}
// Outward direction of the outline in plan view.
inline glm::vec3 outlineNormal(float p) {
    constexpr float e = 1e-4f;
    glm::vec3 a = outlinePoint(p - e), b = outlinePoint(p + e);
    glm::vec3 t = b - a;
    glm::vec3 n(t.z, 0.0f, -t.x);
    float l = glm::length(n);
    if (l < 1e-9f) return {0, 0, p < 0.25f || p > 0.75f ? -1.0f : 1.0f};
    return n / l;
}

// Where the diamond of a front model sits by default: on top of the toe box.
constexpr float kMarkerZ = 0.092f;

}  // namespace vl::tools::shoe
