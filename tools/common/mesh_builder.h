// mesh_builder: triangle meshes for the content generators.
//
// A Mesh is plain arrays (positions, normals, uvs, triangle indices) that the
// builders below fill and that mesh_gltf writes out. Everything is in model
// units (metres), right-handed, +Y up, like glTF.
//
// Rules of use:
// - Surfaces come from grid() over a parameter square; its UVs follow arc length
//   so that a tiling pattern keeps one scale everywhere (uv = metres / tile).
// - Normals are smooth unless a builder says otherwise; call
//   computeSmoothNormals() after bending a mesh by hand, and flatShaded() for
//   faceted things such as gems.
// - Nothing here is random: same inputs, same vertices, same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace vl::tools::mesh {

struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    size_t triangleCount() const { return indices.size() / 3; }
    uint32_t vertexCount() const { return static_cast<uint32_t>(positions.size()); }
    bool empty() const { return indices.empty(); }
};

struct Box {
    glm::vec3 min{1e9f};
    glm::vec3 max{-1e9f};
    void add(glm::vec3 p) { min = glm::min(min, p); max = glm::max(max, p); }
    void add(const Box& b) { add(b.min); add(b.max); }
    bool valid() const { return min.x <= max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// One pattern tile spans this many metres on every surface.
inline constexpr float kPatternTile = 0.08f;

// --- editing ---------------------------------------------------------------
void append(Mesh& into, const Mesh& from);
void transform(Mesh& m, const glm::mat4& xf);
Mesh transformed(Mesh m, const glm::mat4& xf);
void flipWinding(Mesh& m);                    // turns a surface inside out (normals too)
void computeSmoothNormals(Mesh& m, bool weldSeams = true);
Mesh flatShaded(const Mesh& m);               // one normal per face
void dropDegenerate(Mesh& m, float minArea = 1e-11f);
void offsetAlongNormals(Mesh& m, float distance);
void scaleUv(Mesh& m, float factor);
void planarUv(Mesh& m, glm::vec3 uAxis, glm::vec3 vAxis, float tile = kPatternTile);
Box bounds(const Mesh& m);

// --- surfaces --------------------------------------------------------------
using SurfaceFn = std::function<glm::vec3(float u, float v)>;

struct GridOptions {
    bool wrapU = false;      // u = 0 and u = 1 are the same line (normals welded there)
    bool wrapV = false;
    bool flip = false;       // reverse the facing (default faces du x dv)
    float tile = kPatternTile;
    glm::vec2 uvOffset{0.0f};
};

// (nu x nv) quads over f(u, v) with u, v in [0, 1].
Mesh grid(int nu, int nv, const SurfaceFn& f, const GridOptions& opt = {});

// Axis-aligned box with flat faces (12 triangles), centred at the origin.
Mesh cuboid(glm::vec3 half);

// Superellipsoid: e = 2 is an ellipsoid, larger e approaches a box with
// rounded edges. Centred at the origin with the given half extents.
Mesh superellipsoid(glm::vec3 half, float e, int seg = 16, int rings = 12);
inline Mesh ellipsoid(glm::vec3 half, int seg = 16, int rings = 12) { return superellipsoid(half, 2.0f, seg, rings); }
inline Mesh roundedBox(glm::vec3 half, int seg = 16, int rings = 12) { return superellipsoid(half, 8.0f, seg, rings); }

// Surface of revolution about +Y of a profile of (radius, height) points,
// listed bottom to top. A profile point with radius 0 closes the surface.
Mesh lathe(std::span<const glm::vec2> profile, int segments, float startAngle = 0.0f);

// Capsule along +Y from y = 0 to y = length (radius included), centred on x/z.
Mesh capsule(float radius, float length, int seg = 14, int rings = 6);

// Cylinder about +Y from y0 to y1 with flat caps.
Mesh cylinder(float radius, float y0, float y1, int seg = 16, bool caps = true);

// Tube swept along a path with one radius per path point (or one for all).
Mesh tube(std::span<const glm::vec3> path, std::span<const float> radii, int sides = 8,
          bool closed = false, bool caps = true, glm::vec3 upHint = {0, 1, 0});
Mesh tube(std::span<const glm::vec3> path, float radius, int sides = 8, bool closed = false,
          bool caps = true, glm::vec3 upHint = {0, 1, 0});

// A flat polygon (counter-clockwise in its own x/y) extruded along +Z from 0 to
// depth, with an optional rounded bevel on the front face.
Mesh extrude(std::span<const glm::vec2> outline, float depth, bool frontCap = true, bool backCap = true);

// Short flat dashes lying on a surface along a path (stitching): every dash is
// a thin quad facing `normals[i]`.
Mesh dashes(std::span<const glm::vec3> path, std::span<const glm::vec3> normals, float dashLength,
            float gapLength, float width, float lift = 0.0006f);

// Helpers for smooth curves.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
std::vector<glm::vec3> smoothPath(std::span<const glm::vec3> controls, int perSegment, bool closed = false);
float smoothstep(float e0, float e1, float x);
// The same polyline with `count` points evenly spaced along its length.
std::vector<glm::vec3> resample(std::span<const glm::vec3> path, int count, bool closed = false);
// Piecewise-smooth scalar curve through (x, y) control points, clamped at the ends.
float curve(std::span<const glm::vec2> pts, float x);

}  // namespace vl::tools::mesh
