/*
 * Shared tools for building shoe parts: grey materials, meshes made from surface functions, and
 * the assembly of named sub-meshes into a model. A part describes its surface as a function of u
 * and v, and the sheet builders sample it into a grid. sampleEdge() walks the same kind of
 * function along one v, so trim can follow a sheet exactly. partModel() comes last, as it takes
 * the finished meshes over.
 */
#include "models/part_kit.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vl::tools::models {

Material paint(float roughness) { return paint(glm::vec4(kGrey, kGrey, kGrey, 1.0f), roughness); }

Material paint(glm::vec4 color, float roughness) {
    Material m;
    m.color = color;
    m.roughness = roughness;
    return m;
}

Material metalFinish() {
    Material m;
    m.color = glm::vec4(kGrey, kGrey, kGrey, 1.0f);
    m.metallic = 0.75f;
    m.roughness = 0.32f;
    return m;
}

Mesh mirroredSheet(int rows, int cols, const SheetFn& right) {
    // The right sheet faces outwards when u runs towards the toe and v upwards
    // (du x dv points to -x there), hence the flip.
    Mesh r = mesh::grid(rows, cols, [&](float u, float v) { return right(u, v); },
                        mesh::GridOptions{.flip = true});
    Mesh l = mesh::transformed(r, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    Mesh both = r;
    mesh::append(both, l);
    // Normals wait until both halves are in one mesh, so they are computed for the whole sheet.
    mesh::computeSmoothNormals(both, true);
    return both;
}

Mesh ringSheet(int rows, int cols, const SheetFn& f) {
    return mesh::grid(rows, cols, [&](float u, float v) { return f(u, v); }, mesh::GridOptions{.flip = true});
}

std::vector<glm::vec3> sampleEdge(const SheetFn& f, int count, float v) {
    std::vector<glm::vec3> pts;
    for (int i = 0; i <= count; ++i) pts.push_back(f(static_cast<float>(i) / count, v));
    return pts;
}

std::vector<glm::vec3> mirrorX(std::vector<glm::vec3> pts) {
    for (auto& p : pts) p.x = -p.x;
    return pts;
}

std::vector<glm::vec3> reversed(std::vector<glm::vec3> pts) { return {pts.rbegin(), pts.rend()}; }

// Takes central differences along z and phi and crosses them. Where the surface has no usable
// slope it returns straight up instead of dividing by almost zero.
glm::vec3 lastNormal(float z, float phi, const shoe::Section& s) {
    constexpr float e = 1e-3f;
    glm::vec3 du = shoe::lastPoint(z + e, phi, s) - shoe::lastPoint(z - e, phi, s);
    glm::vec3 dv = shoe::lastPoint(z, phi + e, s) - shoe::lastPoint(z, phi - e, s);
    glm::vec3 n = glm::cross(dv, du);
    float l = glm::length(n);
    if (l < 1e-12f) return {0, 1, 0};
    n /= l;
    // Outward means away from the section's centre line.
    glm::vec3 c(0, shoe::insoleY(z) + 0.3f * shoe::lastHeight(z), z);
    if (glm::dot(n, shoe::lastPoint(z, phi, s) - c) < 0) n = -n;
    return n;
}

// Children keep the order of subs, which callers may rely on. Mesh names join both parts, as in
// Front_Round_Shell.
Model partModel(const std::string& name, std::vector<SubMesh> subs) {
    Model m;
    m.root.name = name;
    for (auto& s : subs) {
        mesh::dropDegenerate(s.mesh);
        m.root.add(m.makeNode(s.name, std::move(s.mesh), s.material, name + "_" + s.name));
    }
    return m;
}

}  // namespace vl::tools::models
