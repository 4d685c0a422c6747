// Part 2: the front (toe box and vamp) from the front seam to the tip. All
// fronts start with the plain last's section at the seam and morph into their
// own toe shape. Sub-mesh 0 (Shell) holds the diamond marker as its child 0.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using namespace shoe;
using glm::vec2;
using glm::vec3;

// Gap between shell and lining. The edge trim runs at half of it, so one tube bridges both rims.
constexpr float kLining = 0.0025f;

// The recipe for one front. Each builder fills it in positional order, and sectionAt, throatZ and
// endZ turn it into a surface, so reordering the fields would silently change the shoes.
struct Front {
    std::string name;
    Section toe;                 // the section shape at the toe
    float throatDepth = 0.012f;  // how far the top of the throat reaches forwards
    // Swaps the rounded throat curve for a straight-sided notch.
    bool vThroat = false;
    // Zero means a closed toe: endZ then returns the tip everywhere and basic adds no front trim.
    float openDepth = 0.0f;      // peep toe: opening at the top of the tip
    // Shell resolution. The lining uses half of each, so cols must stay well above 4: at cols / 2
    // == 2 frontSheet would divide by zero.
    int rows = 16, cols = 22;
};

// Blends from the default Section to the toe's own. The blend starts 0.008 past the seam, leaving
// a short stretch there that every front shares, and is complete at z = 0.125.
Section sectionAt(const Front& f, float z) {
    float t = mesh::smoothstep(kSplitZ + 0.008f, 0.125f, z);
    Section s;
    Section plain;
    s.widthScale = glm::mix(plain.widthScale, f.toe.widthScale, t);
    s.heightScale = glm::mix(plain.heightScale, f.toe.heightScale, t);
    s.nx = glm::mix(plain.nx, f.toe.nx, t);
    s.ny = glm::mix(plain.ny, f.toe.ny, t);
    return s;
}

// Where the shell starts at ring angle phi, which runs from 0 to pi with the top at pi/2. The
// fourth power keeps the tongue narrow: at pi/4 it has only a quarter of throatDepth. The V form
// falls off linearly and reaches the seam 0.75 rad either side of the top.
float throatZ(const Front& f, float phi) {
    float s = std::max(pm::sin(phi), 0.0f);
    if (f.vThroat) return kSplitZ + f.throatDepth * std::max(0.0f, 1.0f - std::fabs(phi - kPi * 0.5f) / 0.75f);
    return kSplitZ + f.throatDepth * pm::pow(s, 4.0f);
}

float endZ(const Front& f, float phi) {
    if (f.openDepth <= 0.0f) return kTipZ;
    // Rounding can leave sin(phi) just below zero at phi = pi, and a negative base with the power
    // 1.4 would give NaN.
    float s = std::max(pm::sin(phi), 0.0f);
    return kTipZ - f.openDepth * pm::pow(s, 1.4f);
}

// The front's surface: u from the throat to the tip, v round the ring
// (with a short tuck into the sole at both ends).
SheetFn frontSheet(const Front& f, float inflate, int cols, float z0Override = -1, float z1Override = -1) {
    // Captures by value, so the returned function keeps its own copy of the Front and can outlive
    // the caller's. A negative override means "use the throat or tip curve".
    return [=](float u, float v) {
        // The first and last columns are spent on the tuck, so cols should match the column count
        // of the sheet being built; otherwise the fold falls between vertices. With 22 columns,
        // phi sweeps 0 to pi while v goes from 1/22 to 21/22.
        float v0 = 1.0f / cols;
        float w = std::clamp((v - v0) / (1.0f - 2.0f * v0), 0.0f, 1.0f);
        float phi = w * kPi;
        float za = z0Override >= 0 ? z0Override : throatZ(f, phi);
        float zb = z1Override >= 0 ? z1Override : endZ(f, phi);
        // Packs rows towards the tip: u = 0.5 already gives g of about 0.69, leaving the second
        // half of the rows for the last 31% of the length.
        float g = 1.0f - pm::pow(1.0f - u, 1.7f);
        float z = glm::mix(za, zb, g);
        vec3 p = lastPoint(z, phi, sectionAt(f, z), inflate);
        // Here w is clamped, so the point stays at the ring's end and only drops, by the full
        // kTuck at v = 0 or 1.
        if (v < v0 || v > 1.0f - v0) {
            float t = v < v0 ? 1.0f - v / v0 : (v - (1.0f - v0)) / v0;
            p.y -= kTuck * t;
        }
        return p;
    };
}

// A point on the centre line, lifted from the shell's surface rather than from the bare last.
vec3 topPoint(const Front& f, float z, float lift) {
    return lastPoint(z, kPi * 0.5f, sectionAt(f, z), kFrontInflate + lift);
}

// Samples the throat edge (rear) or the tip edge. Using n as the sheet's column count and skipping
// j = 0 and n leaves the tucked ends out.
std::vector<vec3> edgeLine(const Front& f, bool rear, float inflate, int n) {
    SheetFn s = frontSheet(f, inflate, n);
    std::vector<vec3> pts;
    for (int j = 1; j < n; ++j) pts.push_back(s(rear ? 0.0f : 1.0f, static_cast<float>(j) / n));
    return pts;
}

// Approximate normals for placing stitches: each points away from a centre slightly above the
// insole and 0.01 behind the point, so they also lean a little forwards.
std::vector<vec3> outwardNormals(const std::vector<vec3>& pts) {
    std::vector<vec3> n;
    for (auto p : pts) {
        vec3 c(0, insoleY(p.z) + 0.01f, p.z - 0.01f);
        n.push_back(glm::normalize(p - c));
    }
    return n;
}

struct Built {
    Mesh shell, lining, trim, metal;
};

// Builds the parts most fronts share and leaves metal empty for the caller. Everything in f,
// openDepth included, must be set before this call.
Built basic(const Front& f) {
    Built b;
    b.shell = ringSheet(f.rows, f.cols, frontSheet(f, kFrontInflate, f.cols));
    b.lining = ringSheet(f.rows / 2, f.cols / 2, frontSheet(f, kFrontInflate - kLining, f.cols / 2));
    // The lining is the same sheet set further in, so its faces must be turned to show from inside
    // the shoe.
    mesh::flipWinding(b.lining);
    b.trim = mesh::tube(edgeLine(f, true, kFrontInflate - kLining * 0.5f, 22), 0.0026f, 5);
    if (f.openDepth > 0.0f) mesh::append(b.trim, mesh::tube(edgeLine(f, false, kFrontInflate - kLining * 0.5f, 22), 0.0024f, 5));
    return b;
}

// Takes the parts by value and moves them into the model. Shell has to stay first in the list,
// because the marker is hung on the root's child 0.
Model finish(const Front& f, Built b, const std::string& trimName, const std::string& metalName, float markerZ = kMarkerZ) {
    Model m = partModel(f.name, {{"Shell", std::move(b.shell), paint()}, {"Lining", std::move(b.lining), paint(0.8f)},
                                 {trimName, std::move(b.trim), paint(0.5f)}, {metalName, std::move(b.metal), metalFinish()}});
    // The diamond's place: on the toe's top, child 0 of the shell.
    vec3 marker = topPoint(f, markerZ, 0.0006f);
    // The marker sits 0.0006 above the shell. A gem's girdle reaches 0.05 * 0.0135 = 0.000675
    // below its origin, so at full size its lower rim just meets the surface.
    m.root.children[0].add(mesh::emptyNode("Marker", marker));
    return m;
}

// Stitches following the throat a little way forwards.
Mesh throatStitch(const Front& f, float forward) {
    std::vector<vec3> pts;
    const int n = 30;
    // Leaves out two steps at either end, so the row stops short of the sole.
    for (int j = 2; j <= n - 2; ++j) {
        float phi = kPi * j / n;
        float z = throatZ(f, phi) + forward;
        pts.push_back(lastPoint(z, phi, sectionAt(f, z), kFrontInflate));
    }
    return mesh::dashes(pts, outwardNormals(pts), 0.0034f, 0.0022f, 0.0009f, 0.0007f);
}

Model round() {
    Front f{"Front_Round", {1.0f, 1.16f, 2.4f, 2.0f}, 0.014f};
    Built b = basic(f);
    b.metal = throatStitch(f, 0.009f);
    return finish(f, std::move(b), "Binding", "Stitching");
}

Model pointed() {
    Front f{"Front_Pointed", {0.86f, 0.62f, 1.6f, 1.25f}, 0.036f, true};
    Built b = basic(f);
    // A little metal tip.
    Front tip = f;
    // The overrides replace the V throat with a straight ring at z = 0.134, and the extra 0.0009
    // keeps the cap from coinciding with the shell.
    b.metal = ringSheet(4, 16, frontSheet(tip, kFrontInflate + 0.0009f, 16, 0.134f, kTipZ));
    return finish(f, std::move(b), "Binding", "TipCap");
}

Model square() {
    Front f{"Front_Square", {1.0f, 1.3f, 8.0f, 6.0f}, 0.0f};
    Built b = basic(f);
    // An ornament plate on the vamp with a buckle frame.
    vec3 c = topPoint(f, kSplitZ + 0.016f, 0.0f);
    Mesh plate = mesh::roundedBox(vec3(0.017f, 0.0022f, 0.009f), 16, 8);
    // Plate and buckle share this transform, so they stay aligned; the tilt is applied before the
    // move, about the plate's own centre.
    glm::mat4 xf = glm::translate(glm::mat4(1.0f), c + vec3(0, 0.0012f, 0)) *
                   pm::rotation(0.35f, vec3(1, 0, 0));
    mesh::append(b.trim, mesh::transformed(plate, xf));
    std::vector<vec3> ring;
    const vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto k : corners) ring.push_back(vec3(k.x * 0.012f, 0.0035f, k.y * 0.006f));
    Mesh frame = mesh::tube(mesh::smoothPath(ring, 4, true), 0.0014f, 5, true, false);
    b.metal = mesh::transformed(frame, xf);
    return finish(f, std::move(b), "BindingAndPlate", "Buckle", 0.1f);
}

Model peepToe() {
    Front f{"Front_PeepToe", {1.0f, 1.05f, 2.5f, 2.1f}, 0.014f};
    // Must come before basic, which shapes the tip and trims the opening from it.
    f.openDepth = 0.036f;
    Built b = basic(f);
    // Stitches round the opening.
    std::vector<vec3> pts = edgeLine(f, false, kFrontInflate, 30);
    std::vector<vec3> inner;
    // Drops three points at each end, keeping 23 of 29, then moves the rest back from the rim and
    // slightly up. Writing i + 3 < size avoids unsigned wrap-around on a short list.
    for (size_t i = 3; i + 3 < pts.size(); ++i) inner.push_back(pts[i] - vec3(0, 0, 0.006f) + vec3(0, 0.0008f, 0));
    b.metal = mesh::dashes(inner, outwardNormals(inner), 0.003f, 0.002f, 0.0009f, 0.0009f);
    return finish(f, std::move(b), "Binding", "Stitching", 0.086f);
}

Model capToe() {
    Front f{"Front_CapToe", {1.04f, 1.12f, 2.3f, 2.0f}, 0.006f};
    Built b = basic(f);
    // A rubbery cap over the toe with a rolled edge.
    float capZ = 0.1f;
    mesh::append(b.trim, ringSheet(7, 20, frontSheet(f, kFrontInflate + 0.0022f, 20, capZ, kTipZ)));
    Front capF = f;
    // The rolled edge lies between the shell and the cap's 0.0022, hiding the step where the cap
    // begins.
    SheetFn cap = frontSheet(f, kFrontInflate + 0.0014f, 24, capZ, kTipZ);
    std::vector<vec3> edge;
    for (int j = 1; j < 20; ++j) edge.push_back(cap(0.0f, j / 20.0f));
    mesh::append(b.trim, mesh::tube(edge, 0.0016f, 4));
    std::vector<vec3> st;
    for (int j = 2; j < 23; ++j) {
        // Only u = 0 is sampled, so this is a ring at z = 0.095, just behind the cap's edge.
        vec3 p = frontSheet(f, kFrontInflate, 24, capZ - 0.005f, kTipZ)(0.0f, j / 24.0f);
        st.push_back(p);
    }
    b.metal = mesh::dashes(st, outwardNormals(st), 0.003f, 0.002f, 0.0009f, 0.0008f);
    // Perforations on the cap: small studs.
    for (int r = 0; r < 2; ++r)
        for (int k = -2; k <= 2; ++k) {
            float z = 0.112f + 0.01f * r;
            float phi = kPi * 0.5f + k * 0.22f;
            // Slightly above the cap's 0.0022, so the studs stand out from it.
            vec3 p = lastPoint(z, phi, sectionAt(f, z), kFrontInflate + 0.0026f);
            mesh::append(b.metal, mesh::transformed(mesh::ellipsoid(vec3(0.0016f), 6, 4), glm::translate(glm::mat4(1.0f), p)));
        }
    // The marker goes behind the cap: a round gem of radius 0.0135 at 0.078 ends near 0.0915,
    // short of the stitches at 0.095.
    return finish(f, std::move(b), "ToeCap", "Stitching", 0.078f);
}

Model strappy() {
    Front f{"Front_Strappy", {1.0f, 0.95f, 2.4f, 2.0f}, 0.0f};
    // Does not use basic, since the shell is three separate bands with open gaps, such as 0.042 to
    // 0.068.
    Built b;
    const vec2 bands[] = {{kSplitZ, 0.042f}, {0.068f, 0.086f}, {0.108f, 0.124f}};
    for (auto band : bands) {
        mesh::append(b.shell, ringSheet(4, 20, frontSheet(f, kFrontInflate, 20, band.x, band.y)));
        Mesh lin = ringSheet(2, 12, frontSheet(f, kFrontInflate - 0.002f, 12, band.x, band.y));
        mesh::flipWinding(lin);
        mesh::append(b.lining, lin);
        for (float z : {band.x, band.y}) {
            // Equal start and end collapse the sheet to one ring at z, halfway between strap and
            // lining.
            SheetFn s = frontSheet(f, kFrontInflate - 0.001f, 16, z, z);
            std::vector<vec3> e;
            for (int j = 1; j < 16; ++j) e.push_back(s(0.0f, j / 16.0f));
            mesh::append(b.trim, mesh::tube(e, 0.0013f, 4));
        }
    }
    // A small knot where the straps cross the top, and metal rings at the sides.
    vec3 k = topPoint(f, 0.033f, 0.002f);
    b.metal = mesh::transformed(mesh::tube(std::vector<vec3>{{0.006f, 0, 0}, {0, 0, 0.006f}, {-0.006f, 0, 0}, {0, 0, -0.006f}},
                                           0.0016f, 5, true, false),
                                glm::translate(glm::mat4(1.0f), k));
    // 0.077 is the middle of the second band, 0.068 to 0.086, so the gem rests on a strap and not
    // over a gap.
    return finish(f, std::move(b), "StrapEdges", "Ring", 0.077f);
}

Model bow() {
    Front f{"Front_Bow", {1.0f, 1.04f, 2.6f, 2.2f}, 0.016f};
    Built b = basic(f);
    vec3 c = topPoint(f, kSplitZ + 0.022f, 0.006f);
    // The scale comes last in the product, so it enlarges the offsets below as well as the shapes:
    // a loop's 0.012 becomes 0.0204.
    glm::mat4 base = glm::translate(glm::mat4(1.0f), c) * pm::rotation(0.25f, vec3(1, 0, 0)) *
                     glm::scale(glm::mat4(1.0f), vec3(1.7f));
    // The sign flips both offset and rotation, making the two sides mirror images.
    for (float s : {1.0f, -1.0f}) {
        glm::mat4 loop = base * glm::translate(glm::mat4(1.0f), vec3(s * 0.012f, 0.001f, 0)) *
                         pm::rotation(s * 0.35f, vec3(0, 0, 1));
        mesh::append(b.trim, mesh::transformed(mesh::ellipsoid(vec3(0.012f, 0.0045f, 0.0085f), 12, 7), loop));
        glm::mat4 tail = base * glm::translate(glm::mat4(1.0f), vec3(s * 0.006f, -0.002f, 0.007f)) *
                         pm::rotation(s * 0.5f, vec3(0, 1, 0));
        mesh::append(b.trim, mesh::transformed(mesh::ellipsoid(vec3(0.0035f, 0.0018f, 0.01f), 8, 6), tail));
    }
    b.metal = mesh::transformed(mesh::ellipsoid(vec3(0.0045f, 0.0045f, 0.0052f), 12, 8), base * glm::translate(glm::mat4(1.0f), vec3(0, 0.002f, 0)));
    return finish(f, std::move(b), "BindingAndBow", "Knot", 0.1f);
}

Model moc() {
    Front f{"Front_Moc", {1.02f, 0.96f, 2.4f, 1.9f}, 0.004f};
    Built b = basic(f);
    // The apron: a raised seam looping over the toe box.
    std::vector<vec3> apron;
    const int n = 22;
    for (int i = 0; i <= n; ++i) {
        float a = -1.0f + 2.0f * i / n;
        float phi = kPi * 0.5f + a * 0.78f;
        // A half ellipse over phi: the ends (a = -1 and 1) sit at z = 0.036 and the middle reaches
        // 0.124. The max guards the root against a rounding error below zero.
        float z = 0.036f + 0.088f * std::sqrt(std::max(0.0f, 1.0f - a * a));
        apron.push_back(lastPoint(z, phi, sectionAt(f, z), kFrontInflate + 0.0008f));
    }
    mesh::append(b.trim, mesh::tube(apron, 0.0022f, 5));
    // Penny strap across the throat.
    mesh::append(b.trim, ringSheet(4, 12, [&](float u, float v) {
        // Spans only 0.75 rad either side of the top, so it needs no tuck, and rides at 0.0016,
        // above the apron seam's 0.0008.
        float z = glm::mix(0.03f, 0.044f, u);
        float phi = kPi * 0.5f - 0.75f + 1.5f * v;
        return lastPoint(z, phi, sectionAt(f, z), kFrontInflate + 0.0016f);
    }));
    std::vector<vec3> in1, in2;
    // Two stitch rows flank the seam, without its end points: in1 lies 0.0045 behind it, in2
    // 0.0036 ahead and a little lower.
    for (size_t i = 1; i + 1 < apron.size(); ++i) {
        vec3 p = apron[i];
        vec3 inward = vec3(0, 0, -1) * 0.0045f;
        in1.push_back(p + inward + vec3(0, 0.0004f, 0));
        in2.push_back(p - inward * 0.8f - vec3(0, 0.0012f, 0));
    }
    b.metal = mesh::dashes(in1, outwardNormals(in1), 0.0028f, 0.002f, 0.0009f, 0.0007f);
    mesh::append(b.metal, mesh::dashes(in2, outwardNormals(in2), 0.0028f, 0.002f, 0.0009f, 0.0007f));
    return finish(f, std::move(b), "ApronAndStrap", "Stitching", 0.1f);
}

}  // namespace

// Must agree with buildFront: seven cases plus the default. A larger count would repeat the last
// front.
int frontCount() { return 8; }

// Any index outside 0 to 6, negative ones included, yields the moc instead of an error.
Model buildFront(int i) {
    switch (i) {
        case 0: return round();
        case 1: return pointed();
        case 2: return square();
        case 3: return peepToe();
        case 4: return capToe();
        case 5: return strappy();
        case 6: return bow();
        default: return moc();
    }
}

}  // namespace vl::tools::models
