// The shopkeeper and the customer: soft, friendly figures on a rig of plain
// nodes (Hips, Spine, Chest, Neck, Head, arms, legs) that clips pose by
// transform. Body pieces hang rigidly under their bones. The face pieces are
// root children at fixed indices, each skinned to the Head node with one joint
// so they follow the head where the engine skins and stay put where it does not:
//   child 0 Hips (the rig)   child 1 Shadow   child 2 Brows
//   child 3 Face: mouth and lashes; targets 0 EyesClosed, 1 Smile, 2 Surprised, 3 MouthOpen
//   child 4 Cheeks           child 5 Eyes: target 0 EyesClosed
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "models/catalogue.h"
#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using mesh::rgb;

constexpr float kPi = 3.14159265358979f;

mat4 at(vec3 t) { return glm::translate(mat4(1.0f), t); }
mat4 rotX(float a) { return pm::rotation(a, vec3(1, 0, 0)); }

struct Style {
    std::string name;
    unsigned skin, hair, top, bottom, shoes, accent;
    bool dress;      // a flared dress instead of trousers and apron
    bool longHair;
};

// Rig measurements (bind pose, metres).
constexpr float kHipsY = 0.78f, kSpine = 0.1f, kChest = 0.2f, kNeck = 0.17f, kHeadUp = 0.05f;
constexpr float kHeadRadius = 0.165f;
constexpr float kHeadCentre = kHipsY + kSpine + kChest + kNeck + kHeadUp + 0.15f;
const vec3 kHeadC(0.0f, kHeadCentre, 0.0f);

// A point on the face, given in the face's own flat coordinates (u right, v up,
// metres from the head's front), wrapped onto the head sphere.
vec3 onFace(vec2 uv, float lift) {
    float r = kHeadRadius + lift;
    float z = std::sqrt(std::max(r * r - uv.x * uv.x - uv.y * uv.y, 0.0f));
    return kHeadC + glm::normalize(vec3(uv.x, uv.y, z)) * r;
}

// A flat patch on the face from a 2D shape function: grid over (s, t).
struct FacePatch {
    std::vector<vec2> flat;  // flat coordinates of each vertex
    Mesh mesh;
};

FacePatch patch(int nu, int nv, const std::function<vec2(float, float)>& shape, float lift) {
    FacePatch p;
    p.mesh = mesh::grid(nu, nv, [&](float u, float v) { return onFace(shape(u, v), lift); });
    // grid() may drop degenerate triangles and reorder; recover flat coords by projection.
    for (auto& pos : p.mesh.positions) {
        vec3 d = glm::normalize(pos - kHeadC);
        p.flat.push_back(vec2(d.x, d.y) * (kHeadRadius + lift));
    }
    // Face patches must face forwards.
    for (size_t i = 0; i < p.mesh.normals.size(); ++i)
        if (glm::dot(p.mesh.normals[i], p.mesh.positions[i] - kHeadC) < 0) {
            mesh::flipWinding(p.mesh);
            break;
        }
    return p;
}

mesh::MorphTarget target(const std::string& name, const FacePatch& p, const std::function<vec2(vec2)>& move, float lift) {
    mesh::MorphTarget t;
    t.name = name;
    for (size_t i = 0; i < p.flat.size(); ++i) t.deltas.push_back(onFace(move(p.flat[i]), lift) - p.mesh.positions[i]);
    return t;
}

mesh::MorphTarget none(const std::string& name, const FacePatch& p) {
    mesh::MorphTarget t;
    t.name = name;
    t.deltas.assign(p.flat.size(), vec3(0));
    return t;
}

void appendPatch(FacePatch& into, const FacePatch& from) {
    mesh::append(into.mesh, from.mesh);
    into.flat.insert(into.flat.end(), from.flat.begin(), from.flat.end());
}

constexpr float kEyeX = 0.058f, kEyeY = 0.0f, kEyeRx = 0.02f, kEyeRy = 0.028f;
constexpr float kMouthY = -0.075f, kMouthHalf = 0.036f;

// Closing an eye flattens it into a smiling arc.
vec2 closeEye(vec2 p) {
    for (float side : {1.0f, -1.0f}) {
        vec2 c(side * kEyeX, kEyeY);
        vec2 d = p - c;
        if (std::fabs(d.x) < kEyeRx * 1.8f && std::fabs(d.y) < kEyeRy * 1.9f) {
            float arc = -0.006f + 18.0f * d.x * d.x;
            return c + vec2(d.x * 1.05f, arc + d.y * 0.12f);
        }
    }
    return p;
}

Model figure(const Style& st) {
    Model m;
    m.root.name = st.name;
    Material skin = paint(rgb(st.skin), 0.7f), hair = paint(rgb(st.hair), 0.5f);
    Material top = paint(rgb(st.top), 0.65f), bottom = paint(rgb(st.bottom), 0.65f);
    Material shoes = paint(rgb(st.shoes), 0.4f), accent = paint(rgb(st.accent), 0.55f);
    Material dark = paint(rgb(0x3B2A33), 0.4f);

    auto limb = [&](const std::string& name, float radius, float length, const Material& mat) {
        // Overlaps both joints a little so knees and elbows never show a gap.
        Mesh c = mesh::capsule(radius, length + radius * 1.4f, 10, 4);
        mesh::transform(c, at({0, -length - radius * 0.7f, 0}));
        return m.makeNode(name, c, mat);
    };

    // --- rig ---
    Node hips = mesh::emptyNode("Hips", {0, kHipsY, 0});
    Node spine = mesh::emptyNode("Spine", {0, kSpine, 0});
    Node chest = mesh::emptyNode("Chest", {0, kChest, 0});
    Node neck = mesh::emptyNode("Neck", {0, kNeck, 0});
    Node head = mesh::emptyNode("Head", {0, kHeadUp, 0});

    // Torso: a soft lathe from hips to shoulders.
    const vec2 torso[] = {{0.0f, -0.12f}, {0.13f, -0.1f}, {0.16f, 0.0f}, {0.14f, 0.12f}, {0.155f, 0.24f},
                          {0.15f, 0.3f}, {0.1f, 0.34f}, {0.05f, 0.35f}, {0.0f, 0.35f}};
    Mesh torsoMesh = mesh::lathe(torso, 18);
    mesh::transform(torsoMesh, glm::scale(mat4(1.0f), vec3(1.0f, 1.0f, 0.72f)));
    spine.add(m.makeNode("Torso", torsoMesh, top));
    if (st.dress) {
        // Bottom to top, as lathe() wants it, so the skirt faces out; the
        // point on the axis closes the hem from below.
        const vec2 skirt[] = {{0.0f, -0.34f}, {0.26f, -0.36f}, {0.24f, -0.3f}, {0.17f, -0.08f}, {0.14f, 0.02f}};
        Mesh sk = mesh::lathe(skirt, 22);
        mesh::transform(sk, glm::scale(mat4(1.0f), vec3(1.0f, 1.0f, 0.8f)));
        hips.add(m.makeNode("Skirt", sk, bottom));
        Mesh belt = mesh::lathe(std::vector<vec2>{{0.142f, -0.01f}, {0.148f, 0.0f}, {0.148f, 0.03f}, {0.142f, 0.04f}}, 18);
        mesh::transform(belt, glm::scale(mat4(1.0f), vec3(1.0f, 1.0f, 0.74f)));
        spine.add(m.makeNode("Belt", belt, accent));
    } else {
        Mesh apron = mesh::superellipsoid({0.12f, 0.2f, 0.015f}, 6.0f, 12, 8);
        mesh::transform(apron, at({0, 0.0f, 0.105f}) * rotX(-0.08f));
        spine.add(m.makeNode("Apron", apron, accent));
        Mesh pocket = mesh::superellipsoid({0.06f, 0.035f, 0.006f}, 6.0f, 10, 6);
        mesh::transform(pocket, at({0, -0.08f, 0.124f}));
        spine.add(m.makeNode("Pocket", pocket, top));
    }
    neck.add(m.makeNode("NeckMesh", mesh::transformed(mesh::cylinder(0.045f, -0.04f, 0.08f, 10, false), mat4(1.0f)), skin));

    // Head, nose, ears and hair under the Head bone (head centre is 0.15 above it).
    const vec3 hc(0, 0.15f, 0);
    head.add(m.makeNode("HeadMesh", mesh::transformed(mesh::ellipsoid(vec3(kHeadRadius), 20, 14), at(hc)), skin));
    head.add(m.makeNode("Nose", mesh::transformed(mesh::ellipsoid({0.018f, 0.016f, 0.014f}, 8, 6), at(hc + vec3(0, -0.035f, kHeadRadius - 0.002f))), skin, st.name + "_Nose"));
    Mesh ears;
    for (float s : {1.0f, -1.0f}) mesh::append(ears, mesh::transformed(mesh::ellipsoid({0.02f, 0.035f, 0.025f}, 8, 6), at(hc + vec3(s * kHeadRadius * 0.97f, -0.01f, 0))));
    head.add(m.makeNode("Ears", ears, skin));
    Mesh hairMesh = mesh::grid(22, 12, [&](float u, float v) {
        // A cap over the crown, trimmed to a fringe in front.
        float th = u * 2.0f * kPi;
        float front = std::max(0.0f, pm::cos(th - kPi * 0.5f));  // 1 at the face
        float lowest = glm::mix(-0.55f, 0.32f, pm::pow(front, 2.0f));
        float ph = glm::mix(kPi * 0.5f, lowest, v);
        float r = kHeadRadius * (1.06f + 0.03f * pm::sin(th * 7.0f) * v);
        return hc + vec3(r * pm::cos(ph) * pm::cos(th), r * pm::sin(ph), r * pm::cos(ph) * pm::sin(th));
    }, mesh::GridOptions{.wrapU = true});  // du x dv points away from the head
    if (st.longHair) {
        for (float s : {1.0f, -1.0f}) {
            std::vector<vec3> lock{hc + vec3(s * 0.13f, 0.02f, -0.02f), hc + vec3(s * 0.15f, -0.12f, -0.03f),
                                   hc + vec3(s * 0.14f, -0.26f, -0.05f), hc + vec3(s * 0.11f, -0.33f, -0.06f)};
            std::vector<float> radii{0.05f, 0.055f, 0.045f, 0.02f};
            mesh::append(hairMesh, mesh::tube(mesh::smoothPath(lock, 3), radii, 8));
        }
        mesh::append(hairMesh, mesh::transformed(mesh::ellipsoid({0.09f, 0.12f, 0.07f}, 12, 8), at(hc + vec3(0, 0.02f, -0.15f))));
    } else {
        mesh::append(hairMesh, mesh::transformed(mesh::ellipsoid({0.07f, 0.06f, 0.06f}, 12, 8), at(hc + vec3(0, 0.15f, -0.06f))));
    }
    head.add(m.makeNode("Hair", hairMesh, hair));

    // Arms hang from the shoulders; hands at the ends.
    for (float s : {1.0f, -1.0f}) {
        std::string side = s > 0 ? "L" : "R";
        Node upper = mesh::emptyNode("UpperArm" + side, {s * 0.17f, 0.2f, 0});
        upper.rotation = mesh::eulerDeg(0, 0, s * 8.0f);
        upper.add(limb("UpperArmMesh" + side, 0.045f, 0.24f, top));
        Node lower = mesh::emptyNode("LowerArm" + side, {0, -0.24f, 0});
        lower.add(limb("LowerArmMesh" + side, 0.04f, 0.22f, skin));
        Node hand = mesh::emptyNode("Hand" + side, {0, -0.22f, 0});
        hand.add(m.makeNode("HandMesh" + side, mesh::transformed(mesh::ellipsoid({0.042f, 0.05f, 0.035f}, 10, 8), at({0, -0.035f, 0})), skin));
        lower.add(hand);
        upper.add(lower);
        chest.add(upper);

        Node uleg = mesh::emptyNode("UpperLeg" + side, {s * 0.08f, -0.05f, 0});
        uleg.add(limb("UpperLegMesh" + side, 0.06f, 0.36f, st.dress ? skin : bottom));
        Node lleg = mesh::emptyNode("LowerLeg" + side, {0, -0.36f, 0});
        lleg.add(limb("LowerLegMesh" + side, 0.052f, 0.34f, st.dress ? skin : bottom));
        Node foot = mesh::emptyNode("Foot" + side, {0, -0.34f, 0});
        foot.add(m.makeNode("FootMesh" + side, mesh::transformed(mesh::ellipsoid({0.055f, 0.04f, 0.1f}, 12, 8), at({0, -0.02f, 0.04f})), shoes));
        lleg.add(foot);
        uleg.add(lleg);
        hips.add(uleg);
    }
    head.add(mesh::emptyNode("HeadTop", {0, 0.15f + kHeadRadius, 0}));
    neck.add(head);
    chest.add(neck);
    spine.add(chest);
    hips.add(spine);
    m.root.add(hips);

    // Child 1: a soft shadow on the floor.
    Material shadow = paint(glm::vec4(0.2f, 0.12f, 0.2f, 0.25f), 1.0f);
    m.root.add(m.makeNode("Shadow", mesh::transformed(mesh::superellipsoid({0.28f, 0.002f, 0.22f}, 2.0f, 20, 4), at({0, 0.003f, 0})), shadow, st.name + "_Shadow"));

    // --- face pieces (skinned to Head) ---
    auto skinned = [&](const std::string& name, FacePatch p, const Material& mat, std::vector<mesh::MorphTarget> targets) {
        Node n = m.makeNode(name, std::move(p.mesh), mat, st.name + "_" + name);
        m.parts[n.part].targets = std::move(targets);
        m.parts[n.part].skinJoint = "Head";
        return n;
    };

    // Child 2: brows.
    FacePatch brows;
    for (float s : {1.0f, -1.0f})
        appendPatch(brows, patch(6, 1, [=](float u, float v) {
            float x = s * (kEyeX + (u - 0.5f) * 0.045f);
            float y = kEyeY + 0.05f + 0.008f * pm::cos((u - 0.5f) * kPi) + (v - 0.5f) * 0.007f;
            return vec2(x, y);
        }, 0.003f));
    m.root.add(skinned("Brows", brows, dark, {}));

    // Child 3: mouth and lashes, with the four expressions.
    FacePatch face;
    FacePatch mouth = patch(10, 2, [](float u, float v) {
        float x = (u - 0.5f) * 2.0f * kMouthHalf;
        float top = kMouthY + 14.0f * x * x;
        float thick = 0.007f * (1.0f - pm::pow(std::fabs(x) / kMouthHalf, 2.0f)) + 0.0015f;
        return vec2(x, top - thick * v);
    }, 0.003f);
    size_t mouthCount = mouth.flat.size();
    appendPatch(face, mouth);
    for (float s : {1.0f, -1.0f})
        appendPatch(face, patch(6, 1, [=](float u, float v) {
            float a = kPi * (0.15f + 0.7f * u);
            float x = s * kEyeX + pm::cos(a) * kEyeRx * 1.25f;
            float y = kEyeY + pm::sin(a) * kEyeRy * 1.15f + v * 0.004f;
            return vec2(x, y);
        }, 0.0035f));
    auto inMouth = [&](size_t i) { return i < mouthCount; };
    std::vector<mesh::MorphTarget> faceTargets;
    {
        mesh::MorphTarget t;
        t.name = "EyesClosed";
        for (size_t i = 0; i < face.flat.size(); ++i) {
            vec2 p = face.flat[i];
            vec2 q = inMouth(i) ? p : closeEye(p - vec2(0, 0.02f)) + vec2(0, -0.004f);
            if (!inMouth(i)) q.y = std::min(q.y, p.y);
            t.deltas.push_back(onFace(q, 0.0035f) - face.mesh.positions[i]);
        }
        faceTargets.push_back(t);
        t.deltas.clear();
        t.name = "Smile";
        for (size_t i = 0; i < face.flat.size(); ++i) {
            vec2 p = face.flat[i];
            if (inMouth(i)) p.y += 10.0f * p.x * p.x - 0.002f;
            t.deltas.push_back(onFace(p, inMouth(i) ? 0.003f : 0.0035f) - face.mesh.positions[i]);
        }
        faceTargets.push_back(t);
        t.deltas.clear();
        t.name = "Surprised";
        for (size_t i = 0; i < face.flat.size(); ++i) {
            vec2 p = face.flat[i];
            if (inMouth(i)) {
                vec2 c(0, kMouthY - 0.006f);
                float a = pm::atan2(p.y - c.y, p.x) ;
                p = c + vec2(pm::cos(a), pm::sin(a)) * vec2(0.014f, 0.016f) * (0.4f + std::fabs(p.x) / kMouthHalf);
            } else {
                p.y += 0.006f;
            }
            t.deltas.push_back(onFace(p, inMouth(i) ? 0.003f : 0.0035f) - face.mesh.positions[i]);
        }
        faceTargets.push_back(t);
        t.deltas.clear();
        t.name = "MouthOpen";
        for (size_t i = 0; i < face.flat.size(); ++i) {
            vec2 p = face.flat[i];
            if (inMouth(i)) {
                float x = p.x;
                float top = kMouthY + 14.0f * x * x;
                float depth = top - p.y;  // 0 on the upper lip line
                float open = 0.034f * (1.0f - pm::pow(std::min(std::fabs(x) / kMouthHalf, 1.0f), 2.0f));
                p.y = top + 0.002f - (depth > 0.0005f ? open + depth : 0.0f);
            }
            t.deltas.push_back(onFace(p, inMouth(i) ? 0.003f : 0.0035f) - face.mesh.positions[i]);
        }
        faceTargets.push_back(t);
    }
    m.root.add(skinned("Face", face, paint(rgb(0x7A2E3A), 0.5f), std::move(faceTargets)));

    // Child 4: cheeks.
    FacePatch cheeks;
    for (float s : {1.0f, -1.0f})
        appendPatch(cheeks, patch(10, 2, [=](float u, float v) {
            float a = u * 2.0f * kPi;
            return vec2(s * 0.095f + pm::cos(a) * 0.022f * v, -0.045f + pm::sin(a) * 0.014f * v);
        }, 0.0015f));
    m.root.add(skinned("Cheeks", cheeks, paint(rgb(0xFF9AA2, 1.0f), 0.8f), {}));

    // Child 5: the eyes; closing squeezes them into arcs.
    FacePatch eyes;
    for (float s : {1.0f, -1.0f})
        appendPatch(eyes, patch(12, 3, [=](float u, float v) {
            float a = u * 2.0f * kPi;
            return vec2(s * kEyeX + pm::cos(a) * kEyeRx * v, kEyeY + pm::sin(a) * kEyeRy * v);
        }, 0.0025f));
    std::vector<mesh::MorphTarget> eyeTargets{target("EyesClosed", eyes, closeEye, 0.0025f)};
    m.root.add(skinned("Eyes", eyes, paint(rgb(0x2B2030), 0.2f), std::move(eyeTargets)));
    (void)none;
    return m;
}

}  // namespace

std::vector<Named> buildCharacters() {
    Style keeper{"Shopkeeper", 0xFFD7BE, 0x6B3E2E, 0x7FC8A9, 0x4A4E69, 0x3A3D56, 0xFFF1E6, false, false};
    Style customer{"Customer", 0xF1C3A0, 0x2E1F3E, 0xFF8FAB, 0xB8A1F0, 0xEF476F, 0xFFD166, true, true};
    return {{"3D/Characters/Shopkeeper", figure(keeper)}, {"3D/Characters/Customer", figure(customer)}};
}

}  // namespace vl::tools::models
