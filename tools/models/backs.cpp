// Part 0: the back and upper. Each model is the shell behind the front seam,
// cut by its own topline: low for a pump, at the ankle for a high-top, up the
// calf for a boot. Sub-meshes: Shell, Lining, Trim (binding, laces, straps),
// Metal (eyelets, buckles, stitching).
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using namespace shoe;
using glm::vec2;
using glm::vec3;

// How far the lining sits inside the shell. The binding runs at half of it, midway between the
// two.
constexpr float kLining = 0.0025f;
// The sheets run on past the split plane by the overlap instead of ending exactly on it.
constexpr float kEndZ = kSplitZ + kSplitOverlap;

// The profiles here list their points in rising z, from the heel towards the toe. Heights count
// from the insole, so they have to be turned into an angle with phiAtRise before a surface point
// can be found.
struct Topline {
    std::vector<vec2> pts;  // (z, rise above the insole)
    float at(float z) const { return mesh::curve(pts, z); }
};

// Row positions along the shoe, denser where the sheet's top edge bends.
std::vector<float> adaptiveZ(float z0, float z1, int rows, const Topline& top) {
    // The edge is measured in 600 fine steps, then rows + 1 positions are picked at equal
    // distances along it. Steep stretches are longer, so they receive more rows. rows must be
    // above zero.
    const int n = 600;
    std::vector<float> zs(n + 1), acc(n + 1, 0.0f);
    auto edge = [&](float z) {
        // Where the topline is higher than the last, the sheet ends at the ridge, so the height is
        // capped there. Doubling the half width makes changes in width count more towards the
        // length.
        float r = std::min(top.at(z), lastHeight(z));
        return vec3(halfWidth(z) * 2.0f, r, z);
    };
    for (int i = 0; i <= n; ++i) zs[i] = z0 + (z1 - z0) * i / n;
    // acc[i] is the length of the edge from the start to sample i, so acc[n] is the whole length.
    for (int i = 1; i <= n; ++i) acc[i] = acc[i - 1] + glm::length(edge(zs[i]) - edge(zs[i - 1]));
    std::vector<float> out;
    for (int k = 0; k <= rows; ++k) {
        float target = acc[n] * k / rows;
        // The search starts at 1 because the interpolation reads the sample before it, and it
        // stops at n so that rounding in the last target cannot run off the end.
        int i = 1;
        while (i < n && acc[i] < target) ++i;
        // The floor guards against two samples that coincide. With lengths 1 and 3 around a target
        // of 2, f is 0.5 and the row falls halfway between them.
        float f = (target - acc[i - 1]) / std::max(acc[i] - acc[i - 1], 1e-9f);
        out.push_back(glm::mix(zs[i - 1], zs[i], std::clamp(f, 0.0f, 1.0f)));
    }
    return out;
}

// Maps u in 0..1 to the row positions, so that evenly spaced grid rows land on the adaptive ones.
// zs needs at least two entries. The index stops one short of the last: with 21 entries, u = 1
// gives x = 20, i = 19 and a fraction of 1, which is the last entry.
float rowZ(const std::vector<float>& zs, float u) {
    float x = u * (zs.size() - 1);
    int i = std::clamp(static_cast<int>(std::floor(x)), 0, static_cast<int>(zs.size()) - 2);
    return glm::mix(zs[i], zs[i + 1], x - i);
}

// Sheet of the last between the tuck under the insole and the topline.
SheetFn sideSheet(const std::vector<float>& zs, const Topline& top, float inflate, int cols) {
    // The captures are copies, so the returned function stays usable after zs and top are gone. u
    // runs along the shoe and v from the tuck up to the topline.
    return [=](float u, float v) {
        float z = rowZ(zs, u);
        float phiTop = phiAtRise(z, top.at(z));
        // The first grid column is given to the tuck. cols must equal the column count of the mesh
        // built from this sheet, or no vertex row falls exactly on the fold.
        float v0 = 1.0f / cols;
        if (v < v0) {
            // The tuck goes straight down from the edge of the insole by kTuck. At v = v0 it meets
            // the wall's first point, so the sheet has no gap.
            vec3 a = lastPoint(z, 0.0f, {}, inflate);
            vec3 b = a - vec3(0, kTuck, 0);
            return glm::mix(b, a, v / v0);
        }
        // The rest of v is stretched over the wall. With 10 columns, v = 0.1 is the insole edge
        // and v = 0.55 is half of the topline angle.
        return lastPoint(z, (v - v0) / (1.0f - v0) * phiTop, {}, inflate);
    };
}

// A zStart in front of kBackZ makes an open back, whose binding then follows each side separately.
// rows and cols describe the shell; the lining uses half of each.
struct Back {
    std::string name;
    Topline top;
    float zStart = kBackZ;
    int rows = 20, cols = 10;
    float bindRadius = 0.0026f;
};

// Shell, lining and the topline binding for a back cut along its topline.
void buildCut(const Back& b, Mesh& shell, Mesh& lining, Mesh& trim) {
    // shell and lining are replaced, while the binding is appended to trim, so the models add
    // laces, straps and tabs to trim after this call.
    auto zs = adaptiveZ(b.zStart, kEndZ, b.rows, b.top);
    shell = mirroredSheet(b.rows, b.cols, sideSheet(zs, b.top, 0.0f, b.cols));
    // The lining needs its own row positions because its row count differs from the shell's.
    auto zl = adaptiveZ(b.zStart, kEndZ, b.rows / 2, b.top);
    lining = mirroredSheet(b.rows / 2, b.cols / 2, sideSheet(zl, b.top, -kLining, b.cols / 2));
    // The lining is seen from inside the shoe, so its triangles must face the other way.
    mesh::flipWinding(lining);
    // Binding along the open part of the topline, front to back to front.
    SheetFn mid = sideSheet(zs, b.top, -kLining * 0.5f, b.cols);
    // The points come from the top edge of the middle sheet. The smallest binding radius used
    // here, 0.0026, is more than the 0.00125 from there to either sheet, so the tube covers both
    // raw edges.
    std::vector<vec3> right;
    const int n = 48;
    for (int i = n; i >= 0; --i) {
        float u = static_cast<float>(i) / n;
        float z = rowZ(zs, u);
        // At a quarter turn the two sides meet over the instep, so there is no open edge to bind.
        if (phiAtRise(z, b.top.at(z)) >= kPi * 0.5f - 1e-3f) continue;
        right.push_back(mid(u, 1.0f));
    }
    // A tube needs two points. With fewer the top is closed, and trim stays as it was.
    if (right.size() < 2) return;
    std::vector<vec3> path = right;
    // Reversing the mirrored half makes it run from back to front, so it carries on where the
    // right half ends.
    auto left = mirrorX(reversed(right));
    bool meetsAtBack = b.zStart <= kBackZ + 1e-4f;
    // With a closed heel both halves contain the same point at the back, so the second copy is
    // left out.
    path.insert(path.end(), left.begin() + (meetsAtBack ? 1 : 0), left.end());
    if (!meetsAtBack) {
        // An open back: bind each side separately down its rear edge.
        std::vector<vec3> rear;
        // Runs down the rear edge from the topline to the insole edge. It stops at j = 1 because
        // column 0 is the tuck underneath.
        for (int j = b.cols; j >= 1; --j) rear.push_back(mid(0.0f, static_cast<float>(j) / b.cols));
        std::vector<vec3> sideR = right;
        // The first rear point repeats the last topline point and is skipped.
        sideR.insert(sideR.end(), rear.begin() + 1, rear.end());
        sideR = mesh::resample(sideR, 18);
        mesh::append(trim, mesh::tube(sideR, b.bindRadius, 5));
        mesh::append(trim, mesh::tube(mirrorX(sideR), b.bindRadius, 5));
        return;
    }
    mesh::append(trim, mesh::tube(mesh::resample(path, 34), b.bindRadius, 5));
}

// A point just outside the last at a height above the insole.
vec3 onLast(float z, float rise, float side, float out) {
    // side is 1 or -1 and mirrors the point; any other value would also scale the width. out lifts
    // it off the surface so that trim does not sink into the shell.
    vec3 p = lastPoint(z, phiAtRise(z, rise), {}, out);
    p.x *= side;
    return p;
}

// Laces crossing the closed instep between z0 and z1, with eyelets.
void addLaces(float z0, float z1, int pairs, float spread, Mesh& trim, Mesh& metal) {
    std::vector<vec3> eyeR, eyeL;
    for (int k = 0; k < pairs; ++k) {
        // Each pair sits in the middle of an equal slot. Four pairs fall at 1/8, 3/8, 5/8 and 7/8
        // of the way from z0 to z1.
        float z = glm::mix(z0, z1, (k + 0.5f) / pairs);
        // A quarter turn is the top centre, so spread is the angle between the ridge and an
        // eyelet. The callers keep it wider than the tongue's half angle, which leaves the eyelets
        // beside the tongue.
        float phi = kPi * 0.5f - spread;
        vec3 r = lastPoint(z, phi, {}, 0.0012f);
        vec3 l(-r.x, r.y, r.z);
        eyeR.push_back(r);
        eyeL.push_back(l);
        vec3 nr = lastNormal(z, phi), nl(-nr.x, nr.y, nr.z);
        // Eyelet rings lie flat on the surface.
        for (int s = 0; s < 2; ++s) {
            vec3 c = s ? l : r, nn = s ? nl : nr;
            // t1 and t2 span the plane touching the surface. The normal must not be parallel to
            // the z axis, or the cross product would vanish.
            vec3 t1 = glm::normalize(glm::cross(nn, vec3(0, 0, 1)));
            vec3 t2 = glm::cross(nn, t1);
            std::vector<vec3> ring;
            // Six different points; the first is not repeated, as the tube is asked to join the
            // ends.
            for (int q = 0; q < 6; ++q) {
                float a = 2.0f * kPi * q / 6;
                ring.push_back(c + (t1 * pm::cos(a) + t2 * pm::sin(a)) * 0.0028f + nn * 0.0004f);
            }
            mesh::append(metal, mesh::tube(ring, 0.0009f, 3, true, false));
        }
    }
    // Criss-cross: each lace rides over the tongue in a shallow arc.
    for (int k = 0; k < pairs; ++k) {
        for (int s = 0; s < 2; ++s) {
            // The limit keeps the last pair from reading past the eyelets.
            int k2 = std::min(k + 1, pairs - 1);
            // The last pair gets one lace straight across and the others two crossing ones, so
            // four pairs make seven laces and three make five.
            if (s == 1 && k == pairs - 1) continue;
            vec3 a = s ? eyeL[k] : eyeR[k];
            vec3 b = s ? eyeR[k2] : eyeL[k2];
            if (s == 0 && k == pairs - 1) b = eyeL[k];
            std::vector<vec3> arc;
            for (int q = 0; q <= 5; ++q) {
                float t = q / 5.0f;
                vec3 p = glm::mix(a, b, t);
                float zc = p.z;
                float topY = lastPoint(zc, kPi * 0.5f).y;
                // A straight line between eyelets would cut through the instep, so each point is
                // raised at least to the ridge height at its z. The clearance above that is 0.0015
                // at the ends and 0.005 in the middle.
                p.y = std::max(p.y, topY) + 0.0035f * pm::sin(t * kPi) + 0.0015f;
                arc.push_back(p);
            }
            mesh::append(trim, mesh::tube(arc, 0.0016f, 4));
        }
    }
}

// A raised tongue strip along the top centre.
Mesh tongue(float z0, float z1, float halfAngle, float lift) {
    // v = 0.5 lies on the top centre line, with halfAngle to each side. lift must be above zero,
    // or the strip would coincide with the shell and flicker against it.
    Mesh m = ringSheet(8, 4, [=](float u, float v) {
        float z = glm::mix(z0, z1, u);
        float phi = kPi * 0.5f - halfAngle + 2.0f * halfAngle * v;
        return lastPoint(z, phi, {}, lift);
    });
    return m;
}

Mesh stitchAlong(const std::vector<vec3>& path, float inflateTowards = 0.0f) {
    std::vector<vec3> normals;
    for (size_t i = 0; i < path.size(); ++i) {
        vec3 c(0, path[i].y - 0.02f, path[i].z);
        vec3 n = path[i] - c;
        n.y *= 0.3f;
        normals.push_back(glm::normalize(n));
    }
    (void)inflateTowards;
    return mesh::dashes(path, normals, 0.0035f, 0.0022f, 0.0009f, 0.0007f);
}

// A rectangular buckle frame lying on the surface at p facing n.
Mesh buckle(vec3 p, vec3 n, vec3 along, float w, float h) {
    // The part of along that leaves the surface is removed, so the frame lies flat. n must be a
    // unit vector and not parallel to along. w and h are half sizes: w = 0.005 gives a frame 0.01
    // long before smoothing.
    vec3 t1 = glm::normalize(along - n * glm::dot(along, n));
    vec3 t2 = glm::cross(n, t1);
    std::vector<vec3> ring;
    const vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto c : corners) ring.push_back(p + t1 * (c.x * w) + t2 * (c.y * h) + n * 0.0015f);
    std::vector<vec3> smooth = mesh::smoothPath(ring, 2, true);
    Mesh m = mesh::tube(smooth, 0.0011f, 4, true, false);
    // The pin starts on one long side and ends just past the middle, rising from 0.0015 to 0.0028
    // above the surface so that its tip stands proud of the frame.
    std::vector<vec3> pin{p - t2 * h + n * 0.0015f, p + t2 * (h * 0.2f) + n * 0.0028f};
    mesh::append(m, mesh::tube(pin, 0.0007f, 4));
    return m;
}

Model pump() {
    Back b{"Back_Pump", {{{-0.115f, 0.052f}, {-0.085f, 0.043f}, {-0.05f, 0.03f}, {-0.02f, 0.024f}, {0.03f, 0.024f}}}};
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // A seam up the heel's back.
    std::vector<vec3> seam;
    // The seam starts 0.004 above the insole and ends at 0.052, the topline's height at the heel,
    // so the two numbers have to change together. It lies 0.0004 behind the shell to stay visible.
    for (int i = 0; i <= 10; ++i) seam.push_back(vec3(0, insoleY(kBackZ) + 0.004f + 0.048f * i / 10, kBackZ - 0.0004f));
    mesh::append(metal, mesh::dashes(seam, std::vector<vec3>(seam.size(), vec3(0, 0, -1)), 0.003f, 0.002f, 0.001f));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"Binding", trim, paint(0.5f)}, {"Stitching", metal, metalFinish()}});
}

// The collar here is only a thicker binding: buildCut draws it, and the tongue and laces join it
// in the same trim mesh.
Model highTop() {
    Back b{"Back_HighTop", {{{-0.115f, 0.128f}, {-0.07f, 0.122f}, {-0.04f, 0.118f}, {-0.025f, 0.122f}, {0.0f, 0.13f}}}};
    b.bindRadius = 0.0048f;  // padded collar
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // Marks where the opening ends on the instep. It is set by hand to suit the topline points
    // above, so it has to move when they do; the tongue and laces start a little in front of it.
    float zClose = -0.021f;
    mesh::append(trim, tongue(zClose + 0.003f, kEndZ - 0.002f, 0.3f, 0.0022f));
    addLaces(zClose + 0.004f, kSplitZ - 0.004f, 4, 0.36f, trim, metal);
    // Side panel stitching, a sneaker's quarter line.
    std::vector<vec3> q;
    for (int i = 0; i <= 16; ++i) {
        float z = glm::mix(-0.1f, -0.005f, i / 16.0f);
        // The line rises from 0.018 at both ends to 0.053 in the middle.
        q.push_back(onLast(z, 0.018f + 0.035f * pm::sin(i / 16.0f * kPi), 1.0f, 0.0005f));
    }
    mesh::append(metal, stitchAlong(q));
    // The mirrored path is stitched afresh rather than mirroring the mesh, so its normals and
    // winding come out right.
    mesh::append(metal, stitchAlong(mirrorX(q)));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"LacesAndCollar", trim, paint(0.5f)}, {"Eyelets", metal, metalFinish()}});
}

Model boot() {
    Back b{"Back_Boot", {{{-0.115f, 0.215f}, {-0.06f, 0.212f}, {-0.035f, 0.23f}, {0.0f, 0.24f}}}};
    // The shaft reaches 0.24 above the insole, so it gets more rows and columns than the default
    // to keep its curve.
    b.rows = 24;
    b.cols = 12;
    b.bindRadius = 0.0045f;
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // Pull tab at the back of the shaft.
    {
        // The tab starts 0.195 above the insole and peaks at 0.227. The topline at the heel is
        // 0.215, so the loop stands 0.012 above it while both ends stay below the edge.
        float y0 = insoleY(kBackZ) + 0.195f, y1 = y0 + 0.032f;
        // The path climbs outside the heel, crosses over the edge and comes down inside the shaft.
        std::vector<vec3> tab{{0, y0, kBackZ - 0.004f}, {0, y1 - 0.006f, kBackZ - 0.005f}, {0, y1, kBackZ + 0.004f},
                              {0, y1 - 0.006f, kBackZ + 0.012f}, {0, y0, kBackZ + 0.012f}};
        mesh::append(trim, mesh::tube(mesh::smoothPath(tab, 2), 0.0024f, 5));
    }
    // A zip up the inner side and stitching up the back.
    std::vector<vec3> zip, back;
    // The zip and the back seam share the same rises, from 0.02 to 0.2, which ends below the
    // topline at both places.
    for (int i = 0; i <= 24; ++i) {
        float rise = 0.02f + 0.18f * i / 24.0f;
        zip.push_back(onLast(-0.06f, rise, -1.0f, 0.0006f));
        back.push_back(vec3(0, insoleY(kBackZ) + rise, kBackZ - 0.0006f));
    }
    mesh::append(metal, mesh::tube(mesh::resample(zip, 12), 0.0012f, 4));
    mesh::append(metal, mesh::dashes(back, std::vector<vec3>(back.size(), vec3(0, 0, -1)), 0.004f, 0.0025f, 0.001f));
    // The slider sits at the top end of the zip. The zip is on the negative x side, so -0.002
    // moves the slider outwards.
    mesh::append(metal, mesh::transformed(mesh::roundedBox(vec3(0.0015f, 0.005f, 0.003f), 8, 6),
                                          glm::translate(glm::mat4(1.0f), zip.back() + vec3(-0.002f, -0.004f, 0))));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"CuffAndTab", trim, paint(0.5f)}, {"Zip", metal, metalFinish()}});
}

Model slingback() {
    Back b{"Back_Slingback", {{{-0.036f, 0.012f}, {-0.012f, 0.02f}, {0.03f, 0.027f}}}};
    // Matches the first topline point. Lying in front of kBackZ, it makes buildCut leave the heel
    // open and bind both rear edges.
    b.zStart = -0.036f;
    b.rows = 14;
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // The strap round the heel, from one quarter to the other.
    std::vector<vec3> ctl;
    const vec2 along[] = {{-0.034f, 0.016f}, {-0.06f, 0.03f}, {-0.09f, 0.043f}, {-0.108f, 0.048f}};
    // The strap begins at z = -0.034, just in front of the shell's rear edge at -0.036, so the two
    // overlap instead of leaving a gap.
    for (int i = 0; i < 4; ++i) ctl.push_back(onLast(along[i].x, along[i].y, 1.0f, 0.0026f));
    ctl.push_back(vec3(0, insoleY(kBackZ) + 0.05f, kBackZ - 0.0026f));
    // The other side is walked backwards, giving one path of nine control points from quarter to
    // quarter with the heel point in the middle.
    for (int i = 3; i >= 0; --i) ctl.push_back(onLast(along[i].x, along[i].y, -1.0f, 0.0026f));
    auto strap = mesh::resample(mesh::smoothPath(ctl, 5), 30);
    mesh::append(trim, mesh::tube(strap, 0.0032f, 5));
    // The position lies on the strap's course, between its second and third control points, and
    // farther out than the strap's centre line so that the frame shows on top.
    vec3 bp = onLast(-0.075f, 0.037f, 1.0f, 0.004f);
    mesh::append(metal, buckle(bp, lastNormal(-0.075f, phiAtRise(-0.075f, 0.037f)), vec3(0, -0.4f, -1), 0.005f, 0.0045f));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"Strap", trim, paint(0.5f)}, {"Buckle", metal, metalFinish()}});
}

Model ankleStrap() {
    Back b{"Back_AnkleStrap", {{{-0.115f, 0.064f}, {-0.085f, 0.055f}, {-0.05f, 0.04f}, {-0.02f, 0.03f}, {0.03f, 0.027f}}}};
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // A loop round the ankle, just above the collar, and a stay down the back.
    const float rise = 0.096f;
    std::vector<vec3> loop;
    const int n = 12;
    float zFront = -0.0125f;
    // Thirteen points go from the front of the ankle to the heel at constant rise, 0.032 above the
    // collar's highest point of 0.064.
    for (int i = 0; i <= n; ++i) {
        float z = glm::mix(zFront, kBackZ, static_cast<float>(i) / n);
        loop.push_back(onLast(z, rise, 1.0f, 0.0032f));
    }
    auto left = mirrorX(reversed(loop));
    // The mirrored half starts on the heel point that the right half ended with, so that copy is
    // skipped. Its front point is left out as well, and the instep point added next leads back to
    // the start.
    loop.insert(loop.end(), left.begin() + 1, left.end() - 1);
    // Over the instep the strap crosses the front of the ankle.
    loop.push_back(vec3(0, insoleY(zFront) + rise + 0.006f, zFront + 0.006f));
    mesh::append(trim, mesh::tube(mesh::resample(mesh::smoothPath(loop, 2, true), 30, true), 0.0028f, 5, true, false));
    // The stay starts at 0.058, under the collar's edge at 0.064, and ends at the height of the
    // loop, so it visibly joins both.
    std::vector<vec3> stay{{0, insoleY(kBackZ) + 0.058f, kBackZ - 0.003f}, {0, insoleY(kBackZ) + rise, kBackZ - 0.0035f}};
    mesh::append(trim, mesh::tube(stay, 0.0034f, 6));
    float bz = -0.04f;
    // The strap runs level along the side here, so the buckle is aligned with the z axis.
    mesh::append(metal, buckle(onLast(bz, rise, 1.0f, 0.0045f), lastNormal(bz, phiAtRise(bz, rise)), vec3(0, 0, -1), 0.0045f, 0.004f));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"AnkleStrap", trim, paint(0.5f)}, {"Buckle", metal, metalFinish()}});
}

Model oxford() {
    Back b{"Back_Oxford", {{{-0.115f, 0.066f}, {-0.07f, 0.062f}, {-0.03f, 0.066f}, {-0.012f, 0.088f}, {0.03f, 0.1f}}}};
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // Set by hand for this topline, like the high-top's value: the tongue and the three pairs of
    // eyelets are placed from it.
    float zClose = -0.009f;
    mesh::append(trim, tongue(zClose + 0.002f, kEndZ - 0.002f, 0.26f, 0.0018f));
    addLaces(zClose + 0.003f, kSplitZ - 0.002f, 3, 0.3f, trim, metal);
    // Quarter seam sweeping from the heel up to the eyestay.
    std::vector<vec3> q;
    for (int i = 0; i <= 14; ++i) {
        float t = i / 14.0f;
        // The square keeps the seam low at the heel and steepens it towards the front: the rise is
        // 0.012 at the start, 0.0245 halfway and 0.062 at the end.
        q.push_back(onLast(glm::mix(-0.095f, zClose + 0.004f, t), 0.012f + 0.05f * t * t, 1.0f, 0.0005f));
    }
    mesh::append(metal, stitchAlong(q));
    mesh::append(metal, stitchAlong(mirrorX(q)));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"Laces", trim, paint(0.5f)}, {"Eyelets", metal, metalFinish()}});
}

Model chelsea() {
    Back b{"Back_Chelsea", {{{-0.115f, 0.136f}, {-0.07f, 0.128f}, {-0.03f, 0.132f}, {0.0f, 0.14f}}}};
    b.bindRadius = 0.003f;
    Mesh shell, lining, trim, metal;
    buildCut(b, shell, lining, trim);
    // Elastic side gores: raised V panels on both quarters.
    for (float side : {1.0f, -1.0f}) {
        // The panel widens upwards: its half width goes from 0.004 at the bottom to 0.015 at the
        // top, which stays just under the topline.
        Mesh gore = mesh::grid(6, 4, [=](float u, float v) {
            float rise = glm::mix(0.05f, 0.128f, u);
            float halfW = 0.004f + 0.011f * u;
            float z = -0.034f + (v - 0.5f) * 2.0f * halfW;
            vec3 p = onLast(z, rise, 1.0f, 0.0014f);
            // The point is found on the positive side and then mirrored. Mirroring reverses the
            // triangles, so the grid is flipped for the negative side to keep them facing
            // outwards.
            p.x *= side;
            return p;
        }, mesh::GridOptions{.flip = side < 0});
        mesh::append(trim, gore);
        std::vector<vec3> e1, e2;
        for (int i = 0; i <= 10; ++i) {
            float u = i / 10.0f;
            // The stitching runs 0.002 outside each edge of the gore and stops slightly lower, so
            // the raised panel does not cover it.
            float rise = glm::mix(0.05f, 0.126f, u), halfW = 0.004f + 0.011f * u + 0.002f;
            vec3 a = onLast(-0.034f - halfW, rise, 1.0f, 0.0008f), c = onLast(-0.034f + halfW, rise, 1.0f, 0.0008f);
            a.x *= side;
            c.x *= side;
            e1.push_back(a);
            e2.push_back(c);
        }
        mesh::append(metal, stitchAlong(e1));
        mesh::append(metal, stitchAlong(e2));
    }
    // Pull loop at the back.
    float y0 = insoleY(kBackZ) + 0.12f;
    // The loop peaks at 0.148 above the insole, 0.012 over the heel's edge at 0.136. Its outer end
    // is at 0.12 and its inner end at 0.128, so both are below the edge.
    std::vector<vec3> tab{{0, y0, kBackZ - 0.003f}, {0, y0 + 0.02f, kBackZ - 0.006f}, {0, y0 + 0.028f, kBackZ + 0.003f},
                          {0, y0 + 0.02f, kBackZ + 0.01f}, {0, y0 + 0.008f, kBackZ + 0.01f}};
    mesh::append(trim, mesh::tube(mesh::smoothPath(tab, 2), 0.0022f, 5));
    return partModel(b.name, {{"Shell", shell, paint()}, {"Lining", lining, paint(0.8f)},
                              {"GoresAndTab", trim, paint(0.5f)}, {"Stitching", metal, metalFinish()}});
}

}  // namespace

// Must agree with the switch in buildBack: a new model needs its own case there and a higher count
// here.
int backCount() { return 7; }

// The index is the model's identity, so reordering the cases changes which back a given number
// means. Index 6 and any value outside the range give the Chelsea.
Model buildBack(int i) {
    switch (i) {
        case 0: return pump();
        case 1: return highTop();
        case 2: return boot();
        case 3: return slingback();
        case 4: return ankleStrap();
        case 5: return oxford();
        default: return chelsea();
    }
}

}  // namespace vl::tools::models
