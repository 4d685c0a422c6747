// Part 3: the sole. A profile swept round the shared footprint, a bottom face
// and the insole (the footbed seen through every opening). Sub-meshes:
// Outsole, Insole, Accent (band, piping, lugs), Metal/Stitching.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using namespace shoe;
using glm::vec2;
using glm::vec3;

// Even, because the bottom and the insole use kAround / 2 columns that pair p with 1 - p. With 64
// samples those columns fall on the same outline points as the wall's.
constexpr int kAround = 64;  // samples round the outline (even)

// One point of the wall's cross-section, in metres. The insole is kSoleThickness, 0.014, above the
// underside at every z, so a height of -0.002 from the insole is the same place as 0.012 from the
// underside.
struct ProfilePoint {
    float d;      // outwards from the footprint
    bool insole;  // height measured from the insole (else from the sole's underside)
    float dy;
    float wobble = 0.0f;  // how much the sole's modulation moves this point
};

// The three functions may be left empty, which means a plain wall, a level rim and a flat bottom.
// The profile's first and last points matter most: sweep stretches the bottom from one and the
// insole from the other.
struct Sole {
    std::string name;
    std::vector<ProfilePoint> profile;  // bottom inner edge .. rim .. down to the insole
    std::function<float(float p)> modulation;  // extra outward push round the outline
    std::function<float(float p)> rimLift;     // extra height of the rim round the outline
    std::function<float(float x, float z)> tread;  // grooves cut into the bottom
};

// Places a profile point at outline position p: pushed out along the plan normal, with the height
// taken from the insole or underside at that z, so the wall follows arch and toe spring.
vec3 profilePoint(const Sole& s, float p, const ProfilePoint& q) {
    float z = outlineZ(p);
    vec3 o = outlinePoint(p);
    vec3 n = outlineNormal(p);
    float d = q.d + (s.modulation ? s.modulation(p) * q.wobble : 0.0f);
    float y = (q.insole ? insoleY(z) : soleBottomY(z)) + q.dy;
    // The lift touches just the points above insole level, so the lower wall stays put. On the
    // cupsole at the toe, p = 0.5, the lift is 0.009 and a point at 0.012 rises to 0.021.
    if (q.insole && q.dy > 0.0f && s.rimLift) y += s.rimLift(p);
    vec3 out = o + n * d;
    out.y = y;
    return out;
}

struct Built {
    Mesh outsole, insole, accent, metal;
};

// Runs the profile round the outline for the wall, then closes it below and above. The accent and
// metal meshes stay empty for the caller to fill.
Built sweep(const Sole& s) {
    Built b;
    int np = static_cast<int>(s.profile.size());
    b.outsole = mesh::grid(kAround, np - 1, [&](float u, float v) {
        // v comes back as a fraction of np - 1, so it is rounded to recover the row; plain
        // truncation could slip to the row before.
        int j = std::clamp(static_cast<int>(std::lround(v * (np - 1))), 0, np - 1);
        return profilePoint(s, u, s.profile[j]);
    }, mesh::GridOptions{.wrapU = true, .flip = true});
    // Bottom: straight across between the two sides of the profile's first point.
    const ProfilePoint& first = s.profile.front();
    // u runs from heel to toe over half the outline and v crosses from the right side to the left.
    // At both ends the two sides meet in one point.
    Mesh bottom = mesh::grid(kAround / 2, 6, [&](float u, float v) {
        float p = u * 0.5f;
        vec3 r = profilePoint(s, p, first), l = profilePoint(s, 1.0f - p, first);
        if (u >= 1.0f) r = l = profilePoint(s, 0.5f, first);
        vec3 q = glm::mix(r, l, v);
        q.y = soleBottomY(q.z) + (s.tread ? s.tread(q.x, q.z) : 0.0f);
        // The border keeps the wall's own height, whatever the tread says, so that bottom and wall
        // join without a crack.
        if (v <= 0.0f || v >= 1.0f) q.y = r.y;
        return q;
    });
    mesh::planarUv(bottom, {1, 0, 0}, {0, 0, 1});
    mesh::append(b.outsole, bottom);
    const ProfilePoint& last = s.profile.back();
    b.insole = mesh::grid(kAround / 2, 6, [&](float u, float v) {
        float p = u * 0.5f;
        vec3 r = profilePoint(s, p, last), l = profilePoint(s, 1.0f - p, last);
        if (u >= 1.0f) r = l = profilePoint(s, 0.5f, last);
        vec3 q = glm::mix(r, l, v);
        // The height is taken from the insole curve at the point's own z, so the footbed follows
        // the arch while it runs level from side to side.
        q.y = insoleY(q.z) + last.dy;
        return q;
    }, mesh::GridOptions{.flip = true});
    mesh::planarUv(b.insole, {1, 0, 0}, {0, 0, 1});
    return b;
}

// A closed loop round the sole at a profile position.
std::vector<vec3> ring(const Sole& s, const ProfilePoint& q, int n = kAround) {
    // The first point is not repeated at the end, so whoever uses the loop has to close it.
    std::vector<vec3> pts;
    for (int i = 0; i < n; ++i) pts.push_back(profilePoint(s, static_cast<float>(i) / n, q));
    return pts;
}

// Sampled at the same positions as ring, so normal i belongs to point i; both need the same n.
std::vector<vec3> ringNormals(int n = kAround) {
    std::vector<vec3> ns;
    for (int i = 0; i < n; ++i) ns.push_back(outlineNormal(static_cast<float>(i) / n));
    return ns;
}

// A flat band standing proud of the wall between two heights.
Mesh band(const Sole& s, float d, float dy0, float dy1, bool fromInsole) {
    return mesh::grid(kAround, 2, [&](float u, float v) {
        ProfilePoint q{d, fromInsole, glm::mix(dy0, dy1, v), 1.0f};
        // The middle one of three rows is pushed out a further 0.8 mm, which gives the band a
        // slightly domed face.
        if (v > 0.0f && v < 1.0f) q.d += 0.0008f;
        return profilePoint(s, u, q);
    }, mesh::GridOptions{.wrapU = true, .flip = true});
}

// Accent and metal join after Outsole and Insole, and an empty one is left out. classic passes a
// name for its metal but builds none, so it gets three sub-meshes.
Model finish(const Sole& s, Built b, const std::string& accentName, const std::string& metalName) {
    std::vector<SubMesh> subs{{"Outsole", std::move(b.outsole), paint(0.7f)}, {"Insole", std::move(b.insole), paint(0.85f)}};
    if (!b.accent.empty()) subs.push_back({accentName, std::move(b.accent), paint(0.55f)});
    if (!b.metal.empty()) subs.push_back({metalName, std::move(b.metal), metalFinish()});
    return partModel(s.name, std::move(subs));
}

Model classic() {
    Sole s{"Sole_Classic",
           {{-0.005f, false, 0.0f}, {0.0012f, false, 0.0003f, 1}, {0.0024f, false, 0.0022f, 1},
            {0.0026f, true, 0.0015f, 1}, {0.0018f, true, 0.0042f, 1}, {-0.003f, true, 0.0045f}, {-0.003f, true, 0.0004f}},
           {}, {}, {}};
    Built b = sweep(s);
    // The wall is about 2.5 mm out at this height, so a tube of radius 1.1 mm centred at 2.9 mm is
    // partly buried and reads as a raised cord.
    auto pts = ring(s, {0.0029f, true, -0.004f});
    b.accent = mesh::tube(pts, 0.0011f, 4, true, false);
    return finish(s, std::move(b), "Piping", "Stitching");
}

Model platform() {
    // The extra height goes above the insole: the rim climbs to 22 mm and the profile then drops
    // back inside it to the footbed.
    Sole s{"Sole_Platform",
           {{-0.006f, false, 0.0f}, {0.002f, false, 0.0004f, 1}, {0.0046f, false, 0.0035f, 1},
            {0.0058f, true, 0.006f, 1}, {0.0046f, true, 0.019f, 1}, {0.0026f, true, 0.0215f, 1},
            {-0.003f, true, 0.022f}, {-0.003f, true, 0.0004f}},
           {}, {}, {}};
    Built b = sweep(s);
    b.accent = band(s, 0.0058f, 0.0f, 0.006f, true);
    auto top = ring(s, {0.0044f, true, 0.0155f});
    // The stitches lie on the upright wall, so they take the outline's outward normals.
    b.metal = mesh::dashes(top, ringNormals(), 0.004f, 0.0025f, 0.0011f, 0.0012f);
    return finish(s, std::move(b), "Stripe", "Stitching");
}

Model lug() {
    Sole s{"Sole_Lug",
           {{-0.007f, false, 0.0f}, {0.0015f, false, 0.0f, 1}, {0.0045f, false, 0.003f, 1},
            {0.0048f, true, -0.002f, 1}, {0.0036f, true, 0.008f, 0.6f}, {0.0015f, true, 0.0095f},
            {-0.003f, true, 0.0095f}, {-0.003f, true, 0.0004f}},
           [](float p) {
               // 26 whole waves round the outline, so the wall meets itself at p = 0 and 1.
               float w = pm::sin(p * 2.0f * kPi * 26.0f);
               // Flattens the sine into blocks: nothing below -0.2 and the full 3.2 mm above 0.35.
               // Points with a wobble of 0.6 get 1.92 mm.
               return 0.0032f * mesh::smoothstep(-0.2f, 0.35f, w);
           },
           {},
           [](float x, float z) {
               // Chevron grooves across the tread.
               float g = std::fmod(std::fabs(z * 90.0f + std::fabs(x) * 55.0f), 1.0f);
               // The pattern repeats every 1/90 m, about 11 mm along z, and 28 percent of that is
               // cut 2.8 mm deep. The |x| term slants the grooves alike on both sides, which makes
               // the V.
               return (g < 0.28f) ? 0.0028f : 0.0f;
           }};
    Built b = sweep(s);
    auto pts = ring(s, {0.0028f, true, 0.0082f});
    b.accent = mesh::tube(pts, 0.0016f, 4, true, false);
    return finish(s, std::move(b), "RimRoll", "Stitching");
}

Model welt() {
    Sole s{"Sole_Welt",
           {{-0.005f, false, 0.0f}, {0.0055f, false, 0.0002f}, {0.0068f, false, 0.0012f},
            {0.0068f, true, 0.0006f}, {0.006f, true, 0.0028f}, {0.0008f, true, 0.0032f}, {-0.003f, true, 0.0036f},
            {-0.003f, true, 0.0004f}},
           {}, {}, {}};
    Built b = sweep(s);
    // The welt strip that the upper is sewn to.
    b.accent = band(s, 0.0062f, -0.0045f, -0.0008f, true);
    // Lies on the ledge that slopes in from d = 0.006 to 0.0008, where the surface at 0.0042 is
    // about 0.0029 high.
    auto pts = ring(s, {0.0042f, true, 0.0029f});
    // The ledge faces up, so these stitches use an upward normal instead of the outline's.
    std::vector<vec3> ups(pts.size(), vec3(0, 1, 0));
    b.metal = mesh::dashes(pts, ups, 0.0028f, 0.0018f, 0.0011f, 0.0005f);
    return finish(s, std::move(b), "Welt", "Stitching");
}

Model cupsole() {
    Sole s{"Sole_Cupsole",
           {{-0.006f, false, 0.0f}, {0.0018f, false, 0.0003f, 1}, {0.0036f, false, 0.0028f, 1},
            {0.0038f, true, 0.012f, 1}, {0.0028f, true, 0.0152f, 1}, {-0.003f, true, 0.016f},
            {-0.003f, true, 0.0004f}},
           {},
           [](float p) {
               // The rim rises into a toe bumper and a heel counter.
               float toe = pm::exp(-pm::pow((p - 0.5f) / 0.06f, 2.0f));
               // The back is at p = 0 and the outline wraps there, so the distance is the shorter
               // way round and both sides of the heel rise alike.
               float heel = pm::exp(-pm::pow(std::min(p, 1.0f - p) / 0.07f, 2.0f));
               return 0.009f * toe + 0.004f * heel;
           },
           [](float x, float z) {
               // Straight grooves about every 7.7 mm. The absolute value keeps the remainder
               // positive behind z = 0, and the x term adds nothing.
               float g = std::fmod(std::fabs(z) * 130.0f, 1.0f) + 0.0f * x;
               return g < 0.3f ? 0.0015f : 0.0f;
           }};
    Built b = sweep(s);
    // Both edges are above insole level, so the stripe rises with the rim at toe and heel.
    b.accent = band(s, 0.0038f, 0.0035f, 0.0075f, true);
    auto pts = ring(s, {0.0039f, true, 0.0105f});
    b.metal = mesh::dashes(pts, ringNormals(), 0.0035f, 0.0022f, 0.001f, 0.0011f);
    return finish(s, std::move(b), "Stripe", "Stitching");
}

Model scallop() {
    // Wall and rim share the same 30 arches, so the wall bulges where the rim is highest. The lift
    // runs from -0.0035 to 0: crests keep the profile's height and the dips between them are
    // lowered.
    Sole s{"Sole_Scallop",
           {{-0.005f, false, 0.0f}, {0.0016f, false, 0.0003f, 1}, {0.003f, false, 0.0024f, 1},
            {0.0032f, true, 0.003f, 1}, {0.0026f, true, 0.0085f, 1}, {-0.003f, true, 0.009f},
            {-0.003f, true, 0.0004f}},
           [](float p) { return 0.0012f * std::fabs(pm::sin(p * kPi * 30.0f)); },
           [](float p) { return 0.0035f * std::fabs(pm::sin(p * kPi * 30.0f)) - 0.0035f; },
           {}};
    Built b = sweep(s);
    // The positive height lets the piping rise and dip with the scallops.
    auto pts = ring(s, {0.0034f, true, 0.0012f});
    b.accent = mesh::tube(pts, 0.0013f, 4, true, false);
    // A row of studs along the wall.
    for (int i = 0; i < 18; ++i) {
        // The half step keeps studs off the very back and the toe tip and places them alike on
        // both sides.
        float p = (i + 0.5f) / 18.0f;
        vec3 c = profilePoint(s, p, {0.0034f, true, -0.004f});
        mesh::append(b.metal, mesh::transformed(mesh::ellipsoid(vec3(0.0016f), 5, 3), glm::translate(glm::mat4(1.0f), c)));
    }
    return finish(s, std::move(b), "Piping", "Studs");
}

Model crepe() {
    Sole s{"Sole_Crepe",
           {{-0.007f, false, 0.0f}, {0.0f, false, 0.0004f, 0.5f}, {0.0042f, false, 0.0028f, 1},
            {0.0058f, false, 0.008f, 1}, {0.0056f, true, 0.0f, 1}, {0.004f, true, 0.0052f, 1},
            {0.001f, true, 0.0068f}, {-0.003f, true, 0.007f}, {-0.003f, true, 0.0004f}},
           [](float p) { return 0.0007f * pm::sin(p * 2.0f * kPi * 70.0f); },
           {},
           [](float x, float z) {
               // The product of two sines gives a chequered field of spots repeating about every 9
               // mm; just the peaks above 0.55 become pits.
               float g = pm::sin(x * 700.0f) * pm::sin(z * 700.0f);
               return g > 0.55f ? 0.0012f : 0.0f;
           }};
    Built b = sweep(s);
    // The band lies 0.1 mm outside the widest part of the wall and shares its ripple, so it stays
    // in front of it.
    b.accent = band(s, 0.0059f, -0.006f, -0.0025f, true);
    return finish(s, std::move(b), "Band", "Stitching");
}

}  // namespace

// Has to match the switch in buildSole: six cases and the default.
int soleCount() { return 7; }

Model buildSole(int i) {
    switch (i) {
        case 0: return classic();
        case 1: return platform();
        case 2: return lug();
        case 3: return welt();
        case 4: return cupsole();
        case 5: return scallop();
        // Index 6 lands here, and so does any index out of range.
        default: return crepe();
    }
}

}  // namespace vl::tools::models
