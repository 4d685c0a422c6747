/*
 * Builds indexed triangle meshes for simple solids, swept tubes, extrusions and dashed lines, with
 * helpers to merge, transform and clean them and to smooth paths. Surfaces of revolution and
 * superellipsoids are formulas handed to one grid builder, which makes positions, length-based
 * UVs, welded normals and triangles, then drops collapsed faces. Positions, normals and UVs are
 * parallel arrays indexed by vertex, and three indices in a row form a triangle. Seams and hard
 * edges use duplicate vertices, so one spot can carry several UVs or normals.
 */
#include "common/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include "common/portable_math.h"

namespace vl::tools::mesh {

namespace {

constexpr float kPi = 3.14159265358979f;

// Vectors too short to have a direction give the fallback, which avoids dividing by a length near
// zero.
glm::vec3 safeNormalize(glm::vec3 v, glm::vec3 fallback = {0, 1, 0}) {
    float l = glm::length(v);
    return l > 1e-12f ? v / l : fallback;
}

// Powers keep their sign so superellipse formulas stay readable.
float spow(float v, float e) { return std::copysign(pm::pow(std::fabs(v), e), v); }

}  // namespace

// `base` must be read before the positions grow: with 4 vertices already present, index 2 of
// `from` becomes 6. Missing UVs and normals are padded to keep the arrays level. `into` must
// itself have complete arrays, or the new attributes land on the wrong vertices, and `from` must
// be a different mesh.
void append(Mesh& into, const Mesh& from) {
    uint32_t base = into.vertexCount();
    into.positions.insert(into.positions.end(), from.positions.begin(), from.positions.end());
    into.normals.insert(into.normals.end(), from.normals.begin(), from.normals.end());
    into.uvs.insert(into.uvs.end(), from.uvs.begin(), from.uvs.end());
    into.uvs.resize(into.positions.size(), glm::vec2(0));
    into.normals.resize(into.positions.size(), glm::vec3(0, 1, 0));
    for (uint32_t i : from.indices) into.indices.push_back(base + i);
}

void transform(Mesh& m, const glm::mat4& xf) {
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. It
    // needs a matrix that can be inverted.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
    // A negative determinant mirrors the mesh and so reverses its winding; swapping two corners of
    // each triangle turns the faces outwards again.
    bool mirror = glm::determinant(glm::mat3(xf)) < 0.0f;
    for (auto& p : m.positions) p = glm::vec3(xf * glm::vec4(p, 1.0f));
    for (auto& n : m.normals) n = safeNormalize(nm * n);
    if (mirror)
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
}

Mesh transformed(Mesh m, const glm::mat4& xf) {
    transform(m, xf);
    return m;
}

// Winding and normals turn together, so the visible side and the shading still agree.
void flipWinding(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    for (auto& n : m.normals) n = -n;
}

// Sums face normals at each vertex and normalizes the result. With `weldSeams`, vertices at one
// position share a sum without being merged, so their separate UVs survive.
void computeSmoothNormals(Mesh& m, bool weldSeams) {
    std::vector<glm::vec3> acc(m.positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // large faces weigh more than slivers.
        glm::vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        acc[a] += n;
        acc[b] += n;
        acc[c] += n;
    }
    if (weldSeams) {
        // Vertices that sit on the same spot (grid seams, poles) share one normal.
        std::map<std::tuple<int64_t, int64_t, int64_t>, glm::vec3> sum;
        // Positions are rounded to steps of 1/200000 unit, so x = 0.5 gives 100000. Tiny rounding
        // differences then usually still meet in one key.
        auto key = [](glm::vec3 p) {
            return std::make_tuple(static_cast<int64_t>(std::llround(p.x * 2e5)),
                                   static_cast<int64_t>(std::llround(p.y * 2e5)),
                                   static_cast<int64_t>(std::llround(p.z * 2e5)));
        };
        // All contributions must be summed before any is read back, hence two loops.
        for (size_t i = 0; i < m.positions.size(); ++i) sum[key(m.positions[i])] += acc[i];
        for (size_t i = 0; i < m.positions.size(); ++i) acc[i] = sum[key(m.positions[i])];
    }
    m.normals.resize(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i) {
        // A vertex that no triangle gives a direction keeps its earlier normal, or points up if it
        // had none.
        glm::vec3 fallback = m.normals[i] == glm::vec3(0) ? glm::vec3(0, 1, 0) : m.normals[i];
        m.normals[i] = safeNormalize(acc[i], safeNormalize(fallback));
    }
}

// Every triangle gets three vertices of its own, since a shared vertex could hold only one normal.
// The output indices therefore simply count up.
Mesh flatShaded(const Mesh& m) {
    Mesh out;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = m.positions[m.indices[i + k]];
        glm::vec3 n = safeNormalize(glm::cross(p[1] - p[0], p[2] - p[0]));
        for (int k = 0; k < 3; ++k) {
            out.positions.push_back(p[k]);
            out.normals.push_back(n);
            out.uvs.push_back(m.uvs.empty() ? glm::vec2(0) : m.uvs[m.indices[i + k]]);
            out.indices.push_back(out.vertexCount() - 1);
        }
    }
    return out;
}

// Removes triangles that repeat an index or fall below `minArea`, then rebuilds the vertex arrays
// from what is still used.
void dropDegenerate(Mesh& m, float minArea) {
    std::vector<uint32_t> keep;
    keep.reserve(m.indices.size());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a == b || b == c || a == c) continue;
        float area = 0.5f * glm::length(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]));
        if (area < minArea) continue;
        keep.insert(keep.end(), {a, b, c});
    }
    m.indices = std::move(keep);
    // Unreferenced vertices are removed so the validator sees no strays.
    std::vector<int64_t> remap(m.positions.size(), -1);
    Mesh out;
    for (uint32_t& idx : m.indices) {
        // Vertices are renumbered in order of first use, with -1 for not yet seen. A first
        // triangle (5, 2, 7) becomes (0, 1, 2), and later uses of 5 become 0.
        if (remap[idx] < 0) {
            remap[idx] = out.vertexCount();
            out.positions.push_back(m.positions[idx]);
            out.normals.push_back(idx < m.normals.size() ? m.normals[idx] : glm::vec3(0, 1, 0));
            out.uvs.push_back(idx < m.uvs.size() ? m.uvs[idx] : glm::vec2(0));
        }
        idx = static_cast<uint32_t>(remap[idx]);
    }
    m.positions = std::move(out.positions);
    m.normals = std::move(out.normals);
    m.uvs = std::move(out.uvs);
}

// Needs one normal per position. A negative distance moves the surface inwards.
void offsetAlongNormals(Mesh& m, float distance) {
    for (size_t i = 0; i < m.positions.size(); ++i) m.positions[i] += m.normals[i] * distance;
}

void scaleUv(Mesh& m, float factor) {
    for (auto& uv : m.uvs) uv *= factor;
}

// Projects positions onto the two axes, so an axis that is not of unit length scales the result. A
// distance of 3 along a unit axis with tile 2 gives 1.5.
void planarUv(Mesh& m, glm::vec3 uAxis, glm::vec3 vAxis, float tile) {
    m.uvs.resize(m.positions.size());
    for (size_t i = 0; i < m.positions.size(); ++i)
        m.uvs[i] = glm::vec2(glm::dot(m.positions[i], uAxis), glm::dot(m.positions[i], vAxis)) / tile;
}

Box bounds(const Mesh& m) {
    Box b;
    for (auto p : m.positions) b.add(p);
    return b;
}

// Samples `f` at (nu + 1) * (nv + 1) points, with v running fastest in memory. Both counts must be
// at least 1. Unflipped faces look along the cross product of the u and v directions, so a
// formula's orientation decides which side is out.
Mesh grid(int nu, int nv, const SurfaceFn& f, const GridOptions& opt) {
    Mesh m;
    int cu = nu + 1, cv = nv + 1;
    m.positions.resize(static_cast<size_t>(cu) * cv);
    for (int i = 0; i < cu; ++i)
        for (int j = 0; j < cv; ++j) {
            float u = static_cast<float>(i) / nu, v = static_cast<float>(j) / nv;
            // The last line of a wrapped direction is evaluated at 0, so its points equal the
            // first line's exactly and the seam welds. It stays a separate line because its UVs
            // differ.
            if (opt.wrapU && i == nu) u = 0.0f;
            if (opt.wrapV && j == nv) v = 0.0f;
            m.positions[static_cast<size_t>(i) * cv + j] = f(u, v);
        }
    auto at = [&](int i, int j) -> glm::vec3& { return m.positions[static_cast<size_t>(i) * cv + j]; };
    // Chord-length UVs: each grid line measures its own length.
    m.uvs.resize(m.positions.size());
    std::vector<float> uAcc(m.positions.size(), 0.0f), vAcc(m.positions.size(), 0.0f);
    for (int j = 0; j < cv; ++j)
        for (int i = 1; i < cu; ++i)
            uAcc[static_cast<size_t>(i) * cv + j] =
                uAcc[static_cast<size_t>(i - 1) * cv + j] + glm::length(at(i, j) - at(i - 1, j));
    for (int i = 0; i < cu; ++i)
        for (int j = 1; j < cv; ++j)
            vAcc[static_cast<size_t>(i) * cv + j] =
                vAcc[static_cast<size_t>(i) * cv + j - 1] + glm::length(at(i, j) - at(i, j - 1));
    // UVs follow the distance travelled along each grid line, so a pattern keeps its scale where
    // samples are unevenly spaced.
    for (size_t k = 0; k < m.positions.size(); ++k)
        m.uvs[k] = glm::vec2(uAcc[k], vAcc[k]) / opt.tile + opt.uvOffset;
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            // A quad's corners run a (i, j), b (i + 1, j), c (i + 1, j + 1), d (i, j + 1). With nv
            // = 2 there are 3 points per line, so i = 1, j = 0 gives 3, 6, 7, 4.
            uint32_t a = static_cast<uint32_t>(i * cv + j), b = static_cast<uint32_t>((i + 1) * cv + j);
            uint32_t c = static_cast<uint32_t>((i + 1) * cv + j + 1), d = static_cast<uint32_t>(i * cv + j + 1);
            if (opt.flip)
                m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
            else
                m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    // Collapsed triangles, as at a pole, add zero to the normal sums, so they can wait until the
    // next call removes them.
    computeSmoothNormals(m, true);
    dropDegenerate(m);
    return m;
}

// `h` holds half sizes. Each face has four vertices of its own, which keeps the edges hard and
// gives each face the full 0..1 UV square.
Mesh cuboid(glm::vec3 h) {
    Mesh m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n = axes[a] * s;
            // Taking the axes in cyclic order makes u cross v point along the positive axis. The
            // swap below reverses it for the negative face, so one index pattern winds all six
            // outwards.
            glm::vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            if (s < 0) std::swap(u, v);
            uint32_t b = m.vertexCount();
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (auto& c : corners) {
                glm::vec3 p = (n + u * c[0] + v * c[1]) * h;
                m.positions.push_back(p);
                m.normals.push_back(n);
                m.uvs.push_back(glm::vec2(c[0], c[1]) * 0.5f + 0.5f);
            }
            m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
    return m;
}

// `e` sets the shape: 2 gives exponent 1, a plain ellipsoid, while 4 gives exponent 0.5 and a
// boxier form.
Mesh superellipsoid(glm::vec3 half, float e, int seg, int rings) {
    float ex = 2.0f / e;
    return grid(seg, rings, [&](float u, float v) {
        float th = u * 2.0f * kPi;
        // v runs from the bottom pole at -90 degrees to the top pole at +90. The minus on z below
        // makes the grid's faces point outwards.
        float ph = (v - 0.5f) * kPi;
        float cp = spow(pm::cos(ph), ex), sp = spow(pm::sin(ph), ex);
        return glm::vec3(half.x * cp * spow(pm::cos(th), ex), half.y * sp, -half.z * cp * spow(pm::sin(th), ex));
    }, GridOptions{.wrapU = true});
}

// Profile points are (radius, height), and at least two are needed. A profile that runs upwards
// gives faces that look away from the axis.
Mesh lathe(std::span<const glm::vec2> profile, int segments, float startAngle) {
    int n = static_cast<int>(profile.size());
    return grid(segments, n - 1, [&](float u, float v) {
        // Rounding recovers the exact profile index from v: with 5 points, v = 0.75 gives index 3.
        // Profile points are used as given and not interpolated.
        int j = std::clamp(static_cast<int>(std::lround(v * (n - 1))), 0, n - 1);
        float th = startAngle + u * 2.0f * kPi;
        glm::vec2 p = profile[j];
        return glm::vec3(p.x * pm::cos(th), p.y, -p.x * pm::sin(th));
    }, GridOptions{.wrapU = true});
}

// `length` is the full height including both round ends. Radius 1 and length 4 put the arc centres
// at y = 1 and y = 3, and the lathe's straight wall joins them. At length 2 * radius the two
// middle rings coincide and the empty band between them is dropped.
Mesh capsule(float radius, float length, int seg, int rings) {
    std::vector<glm::vec2> prof;
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi / 2 + kPi / 2 * i / rings;
        prof.push_back({radius * pm::cos(a), radius + radius * pm::sin(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        float a = kPi / 2 * i / rings;
        prof.push_back({radius * pm::cos(a), length - radius + radius * pm::sin(a)});
    }
    // The cosine of a rounded 90 degrees is not exactly zero, so both ends are set onto the axis
    // to make the pole points meet.
    prof.front().x = 0.0f;
    prof.back().x = 0.0f;
    return lathe(prof, seg);
}

Mesh cylinder(float radius, float y0, float y1, int seg, bool caps) {
    std::vector<glm::vec2> side{{radius, y0}, {radius, y1}};
    Mesh m = lathe(side, seg);
    if (caps) {
        for (int top = 0; top < 2; ++top) {
            // Each cap has its own rim vertices, and it is appended after the side was smoothed,
            // so the edge stays sharp.
            Mesh cap;
            float y = top ? y1 : y0;
            cap.positions.push_back({0, y, 0});
            for (int i = 0; i <= seg; ++i) {
                float th = 2.0f * kPi * i / seg;
                cap.positions.push_back({radius * pm::cos(th), y, -radius * pm::sin(th)});
            }
            for (int i = 1; i <= seg; ++i) {
                // Seen from above, rim points run counter-clockwise, which faces up; the bottom
                // cap swaps two corners to face down.
                if (top) cap.indices.insert(cap.indices.end(), {0u, uint32_t(i), uint32_t(i + 1)});
                else cap.indices.insert(cap.indices.end(), {0u, uint32_t(i + 1), uint32_t(i)});
            }
            cap.normals.assign(cap.positions.size(), glm::vec3(0, top ? 1.0f : -1.0f, 0));
            planarUv(cap, {1, 0, 0}, {0, 0, 1});
            append(m, cap);
        }
    }
    return m;
}

// Sweeps a ring along the path. Fewer than two points give an empty mesh, and `radii` needs at
// least one value: a single one applies everywhere, and a list shorter than the path repeats its
// last.
Mesh tube(std::span<const glm::vec3> path, std::span<const float> radii, int sides, bool closed, bool caps,
          glm::vec3 upHint) {
    Mesh m;
    int n = static_cast<int>(path.size());
    if (n < 2) return m;
    std::vector<glm::vec3> tangents(n);
    for (int i = 0; i < n; ++i) {
        // The tangent spans both neighbours. An open end uses its one neighbour, and a closed path
        // wraps round.
        glm::vec3 a = (i > 0) ? path[i - 1] : (closed ? path[n - 1] : path[i]);
        glm::vec3 b = (i < n - 1) ? path[i + 1] : (closed ? path[0] : path[i]);
        tangents[i] = safeNormalize(b - a, {0, 0, 1});
    }
    // Parallel transport keeps the tube from twisting along bends.
    std::vector<glm::vec3> normals(n), binormals(n);
    // A hint nearly parallel to the first tangent gives no usable sideways direction, so the x
    // axis replaces it.
    glm::vec3 up = std::fabs(glm::dot(upHint, tangents[0])) > 0.95f ? glm::vec3(1, 0, 0) : upHint;
    normals[0] = safeNormalize(glm::cross(glm::cross(tangents[0], up), tangents[0]));
    for (int i = 1; i < n; ++i) {
        // Takes the previous normal and removes its part along the new tangent, which turns the
        // frame only as far as the path bends. If nothing is left, the previous normal is kept.
        glm::vec3 nrm = normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
        normals[i] = safeNormalize(nrm, normals[i - 1]);
    }
    for (int i = 0; i < n; ++i) binormals[i] = glm::cross(tangents[i], normals[i]);
    // A closed path gets one extra ring at the first point. It repeats the position but carries
    // the full length in its UV, so the pattern does not run backwards in the last stretch.
    int rows = closed ? n : n - 1;
    int cv = sides + 1;
    float along = 0.0f;
    for (int i = 0; i <= rows; ++i) {
        int k = i % n;
        if (i > 0) along += glm::length(path[k] - path[(i - 1) % n]);
        float r = radii.size() == 1 ? radii[0] : radii[std::min<size_t>(k, radii.size() - 1)];
        for (int j = 0; j < cv; ++j) {
            // The modulo makes the last column repeat the first one's position exactly, while the
            // UV below uses the plain j to reach the full circumference.
            float th = 2.0f * kPi * (j % sides) / sides;
            glm::vec3 d = normals[k] * pm::cos(th) + binormals[k] * pm::sin(th);
            m.positions.push_back(path[k] + d * r);
            m.normals.push_back(d);
            m.uvs.push_back(glm::vec2(along, 2.0f * kPi * r * j / sides) / kPatternTile);
        }
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < sides; ++j) {
            // Path direction cross ring direction points inwards here, so the corner order is the
            // reverse of the grid's unflipped one.
            uint32_t a = i * cv + j, b = (i + 1) * cv + j, c = (i + 1) * cv + j + 1, d = i * cv + j + 1;
            m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
        }
    // Replaces the radial normals set above, so tapering radii also tilt the shading. Caps are
    // added afterwards to keep their flat normals unblended.
    computeSmoothNormals(m, true);
    if (caps && !closed) {
        for (int end = 0; end < 2; ++end) {
            int k = end ? n - 1 : 0;
            Mesh cap;
            // The start cap looks back against the path and the end cap forward; the winding below
            // follows the same choice.
            glm::vec3 t = end ? tangents[k] : -tangents[k];
            float r = radii.size() == 1 ? radii[0] : radii[std::min<size_t>(k, radii.size() - 1)];
            cap.positions.push_back(path[k]);
            cap.normals.push_back(t);
            for (int j = 0; j <= sides; ++j) {
                float th = 2.0f * kPi * j / sides;
                cap.positions.push_back(path[k] + (normals[k] * pm::cos(th) + binormals[k] * pm::sin(th)) * r);
                cap.normals.push_back(t);
            }
            for (int j = 1; j <= sides; ++j) {
                if (end) cap.indices.insert(cap.indices.end(), {0u, uint32_t(j), uint32_t(j + 1)});
                else cap.indices.insert(cap.indices.end(), {0u, uint32_t(j + 1), uint32_t(j)});
            }
            cap.uvs.assign(cap.positions.size(), glm::vec2(0));
            append(m, cap);
        }
    }
    dropDegenerate(m);
    return m;
}

// The one-element array only has to live through this call, because the result keeps no reference
// to it.
Mesh tube(std::span<const glm::vec3> path, float radius, int sides, bool closed, bool caps, glm::vec3 upHint) {
    float r[1] = {radius};
    return tube(path, std::span<const float>(r, 1), sides, closed, caps, upHint);
}

// Extends the xy outline from z = 0, the back, to z = depth, the front. The outline must run
// counter-clockwise for walls and caps to face outwards.
Mesh extrude(std::span<const glm::vec2> outline, float depth, bool frontCap, bool backCap) {
    Mesh m;
    int n = static_cast<int>(outline.size());
    // Side walls, one quad per outline edge with its own flat normal.
    for (int i = 0; i < n; ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        glm::vec2 e = b - a;
        // Turning an edge clockwise by 90 degrees points out of a counter-clockwise outline: a
        // bottom edge (1, 0) gives (0, -1).
        glm::vec3 nrm = safeNormalize(glm::vec3(e.y, -e.x, 0));
        uint32_t base = m.vertexCount();
        float len = glm::length(e);
        m.positions.insert(m.positions.end(), {{a, 0}, {b, 0}, {b, depth}, {a, depth}});
        m.normals.insert(m.normals.end(), {nrm, nrm, nrm, nrm});
        m.uvs.insert(m.uvs.end(), {{0, 0}, {len / kPatternTile, 0}, {len / kPatternTile, depth / kPatternTile},
                                   {0, depth / kPatternTile}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Caps by ear clipping (outlines here are simple polygons, counter-clockwise).
    auto triangulate = [&](std::vector<uint32_t>& tris) {
        // `idx` lists the corners not yet cut off. Each pass removes one ear, so a square gives
        // one clipped triangle plus the final three corners, and n corners give n - 2 triangles.
        std::vector<int> idx(n);
        for (int i = 0; i < n; ++i) idx[i] = i;
        auto cross2 = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
        int guard = 0;
        while (idx.size() > 3 && guard++ < 10000) {
            bool clipped = false;
            for (size_t k = 0; k < idx.size(); ++k) {
                int i0 = idx[(k + idx.size() - 1) % idx.size()], i1 = idx[k], i2 = idx[(k + 1) % idx.size()];
                glm::vec2 a = outline[i0], b = outline[i1], c = outline[i2];
                // Only a convex corner can be an ear; reflex and straight ones are passed over.
                if (cross2(b - a, c - a) <= 1e-12f) continue;
                bool inside = false;
                for (int j : idx) {
                    if (j == i0 || j == i1 || j == i2) continue;
                    glm::vec2 p = outline[j];
                    // The tests are strict, so a corner lying exactly on the triangle's edge does
                    // not block the ear.
                    if (cross2(b - a, p - a) > 0 && cross2(c - b, p - b) > 0 && cross2(a - c, p - c) > 0) {
                        inside = true;
                        break;
                    }
                }
                if (inside) continue;
                tris.insert(tris.end(), {uint32_t(i0), uint32_t(i1), uint32_t(i2)});
                idx.erase(idx.begin() + static_cast<long>(k));
                clipped = true;
                break;
            }
            // With no ear left the loop would repeat without change, so it stops with the
            // triangles found so far.
            if (!clipped) break;
        }
        if (idx.size() == 3) tris.insert(tris.end(), {uint32_t(idx[0]), uint32_t(idx[1]), uint32_t(idx[2])});
    };
    std::vector<uint32_t> tris;
    triangulate(tris);
    // Side 0 is the back and side 1 the front. Both reuse one triangulation, and the back swaps
    // two corners to look towards -z.
    for (int side = 0; side < 2; ++side) {
        if ((side == 0 && !backCap) || (side == 1 && !frontCap)) continue;
        uint32_t base = m.vertexCount();
        float z = side ? depth : 0.0f;
        glm::vec3 nrm(0, 0, side ? 1.0f : -1.0f);
        for (int i = 0; i < n; ++i) {
            m.positions.push_back({outline[i], z});
            m.normals.push_back(nrm);
            m.uvs.push_back(outline[i] / kPatternTile);
        }
        for (size_t t = 0; t < tris.size(); t += 3) {
            if (side) m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 1], base + tris[t + 2]});
            else m.indices.insert(m.indices.end(), {base + tris[t], base + tris[t + 2], base + tris[t + 1]});
        }
    }
    return m;
}

// Lays flat quads along a path, with `normals` holding one entry per path point. Each dash is a
// straight piece between its two ends, so it does not follow a bend within its length.
Mesh dashes(std::span<const glm::vec3> path, std::span<const glm::vec3> normals, float dashLength,
            float gapLength, float width, float lift) {
    Mesh m;
    if (path.size() < 2) return m;
    std::vector<float> acc(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i) acc[i] = acc[i - 1] + glm::length(path[i] - path[i - 1]);
    // Finds the segment containing distance s, then blends position and normal within it; the
    // tangent is the segment's own. The minimum length protects against repeated points.
    auto sample = [&](float s, glm::vec3& p, glm::vec3& n, glm::vec3& t) {
        size_t i = 1;
        while (i < path.size() - 1 && acc[i] < s) ++i;
        float seg = std::max(acc[i] - acc[i - 1], 1e-9f);
        float f = std::clamp((s - acc[i - 1]) / seg, 0.0f, 1.0f);
        p = glm::mix(path[i - 1], path[i], f);
        n = safeNormalize(glm::mix(normals[i - 1], normals[i], f));
        t = safeNormalize(path[i] - path[i - 1]);
    };
    float total = acc.back();
    // Starts half a gap in and places whole dashes only. Length 10 with dash 2 and gap 1 gives
    // starts at 0.5, 3.5 and 6.5; 9.5 would run past the end. Dash plus gap must be positive for
    // the loop to advance.
    for (float s = gapLength * 0.5f; s + dashLength <= total; s += dashLength + gapLength) {
        glm::vec3 p0, n0, t0, p1, n1, t1;
        sample(s, p0, n0, t0);
        sample(s + dashLength, p1, n1, t1);
        glm::vec3 side0 = safeNormalize(glm::cross(n0, t0)) * (width * 0.5f);
        glm::vec3 side1 = safeNormalize(glm::cross(n1, t1)) * (width * 0.5f);
        // Raises the quad off the surface it lies on by `lift` along the normals.
        p0 += n0 * lift;
        p1 += n1 * lift;
        uint32_t b = m.vertexCount();
        m.positions.insert(m.positions.end(), {p0 - side0, p1 - side1, p1 + side1, p0 + side0});
        m.normals.insert(m.normals.end(), {n0, n1, n1, n0});
        m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    // The quads must face along the given normals whichever way the path runs.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        glm::vec3 fn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        if (glm::dot(fn, m.normals[a]) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
    return m;
}

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the slopes. For values 0, 1, 2,
// 3 the middle t = 0.5 gives 1.5.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

std::vector<glm::vec3> smoothPath(std::span<const glm::vec3> c, int perSegment, bool closed) {
    std::vector<glm::vec3> out;
    int n = static_cast<int>(c.size());
    if (n < 2) return {c.begin(), c.end()};
    int segs = closed ? n : n - 1;
    auto get = [&](int i) {
        // Wraps negative indices too: -1 with n = 4 gives 3. An open path instead repeats its end
        // points as missing neighbours.
        if (closed) return c[((i % n) + n) % n];
        return c[std::clamp(i, 0, n - 1)];
    };
    for (int s = 0; s < segs; ++s)
        for (int k = 0; k < perSegment; ++k)
            out.push_back(catmullRom(get(s - 1), get(s), get(s + 1), get(s + 2), static_cast<float>(k) / perSegment));
    // Segments emit their start but not their end, so an open path still lacks its last point.
    // Four points at 8 per segment give 25 open and 32 closed.
    if (!closed) out.push_back(c[n - 1]);
    return out;
}

std::vector<glm::vec3> resample(std::span<const glm::vec3> path, int count, bool closed) {
    std::vector<glm::vec3> pts(path.begin(), path.end());
    // Repeating the first point makes the closing segment count towards the length.
    if (closed && !pts.empty()) pts.push_back(pts.front());
    if (pts.size() < 2 || count < 2) return {path.begin(), path.end()};
    std::vector<float> acc(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) acc[i] = acc[i - 1] + glm::length(pts[i] - pts[i - 1]);
    std::vector<glm::vec3> out;
    // A closed path leaves out the repeated start, while an open one reaches its end exactly.
    // Length 12 with count 4 gives 0, 3, 6, 9 closed and 0, 4, 8, 12 open.
    int n = closed ? count : count - 1;
    // `seg` is not reset between points because the distances only grow, so the path is walked
    // once.
    size_t seg = 1;
    for (int k = 0; k < (closed ? count : count); ++k) {
        float s = acc.back() * k / n;
        while (seg < pts.size() - 1 && acc[seg] < s) ++seg;
        float len = std::max(acc[seg] - acc[seg - 1], 1e-9f);
        out.push_back(glm::mix(pts[seg - 1], pts[seg], std::clamp((s - acc[seg - 1]) / len, 0.0f, 1.0f)));
    }
    return out;
}

// The edges must differ, as their distance is a divisor. From 0 to 10, x = 2.5 gives t = 0.25 and
// a result of about 0.156.
float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Needs points sorted by strictly rising x, because x differences are divisors. Outside their
// range the nearest end value is held.
float curve(std::span<const glm::vec2> pts, float x) {
    int n = static_cast<int>(pts.size());
    if (x <= pts[0].x) return pts[0].y;
    if (x >= pts[n - 1].x) return pts[n - 1].y;
    int i = 0;
    while (i < n - 2 && x > pts[i + 1].x) ++i;
    // Monotone-friendly cubic Hermite with Catmull-Rom tangents.
    auto slope = [&](int k) {
        // End points use the slope of their only segment, inner ones the slope between both
        // neighbours: (0, 0), (1, 1), (2, 4) give 2 at the middle point.
        if (k <= 0) return (pts[1].y - pts[0].y) / (pts[1].x - pts[0].x);
        if (k >= n - 1) return (pts[n - 1].y - pts[n - 2].y) / (pts[n - 1].x - pts[n - 2].x);
        return (pts[k + 1].y - pts[k - 1].y) / (pts[k + 1].x - pts[k - 1].x);
    };
    float h = pts[i + 1].x - pts[i].x;
    float t = (x - pts[i].x) / h;
    float t2 = t * t, t3 = t2 * t;
    // Slopes are per unit of x, but the cubic runs over t from 0 to 1, so they are scaled by the
    // segment's width.
    float m0 = slope(i) * h, m1 = slope(i + 1) * h;
    return (2 * t3 - 3 * t2 + 1) * pts[i].y + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * pts[i + 1].y +
           (t3 - t2) * m1;
}

}  // namespace vl::tools::mesh
