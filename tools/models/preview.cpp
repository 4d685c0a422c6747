/*
 * Renders contact sheets of the generated models and pattern textures as PNG files for checking by
 * eye. Each .glb is read, its node tree is walked, and its meshes are added in world space to a
 * list; a camera is then fitted to that list and the result drawn into one rectangle of a canvas.
 * Model sheets are drawn enlarged and shrunk on saving to smooth their edges, while patterns are
 * blended pixel by pixel from their PNGs. The resources must be generated first: a model that
 * cannot be read ends the run with false, leaving the sheets already saved.
 */
#include "models/preview.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stb/stb_image.h>
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "common/mesh_raster.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using glm::vec3;
using glm::vec4;
using mesh::Canvas;
using mesh::Mesh;

struct Drawn {
    Mesh mesh;  // world space
    vec4 color;
    bool patterned;
};

// Copies the raw bytes of each element without conversion, so T must match the accessor's
// component type and count exactly. The index is not checked.
template <typename T>
std::vector<T> readAccessor(const tinygltf::Model& m, int index) {
    std::vector<T> out;
    const auto& a = m.accessors[index];
    const auto& v = m.bufferViews[a.bufferView];
    const auto& b = m.buffers[v.buffer];
    const uint8_t* p = b.data.data() + v.byteOffset + a.byteOffset;
    // In glTF a stride of 0 means the elements are tightly packed.
    size_t stride = v.byteStride ? v.byteStride : sizeof(T);
    for (size_t i = 0; i < a.count; ++i) out.push_back(*reinterpret_cast<const T*>(p + i * stride));
    return out;
}

// Float, or normalised 16- and 8-bit integers (quantised positions, normals).
std::vector<vec3> readVec3(const tinygltf::Model& m, int index) {
    const auto& a = m.accessors[index];
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) return readAccessor<vec3>(m, index);
    std::vector<vec3> out;
    const auto& v = m.bufferViews[a.bufferView];
    const uint8_t* p = m.buffers[v.buffer].data.data() + v.byteOffset + a.byteOffset;
    bool shorts = a.componentType == TINYGLTF_COMPONENT_TYPE_SHORT;
    size_t stride = v.byteStride ? v.byteStride : (shorts ? 6 : 3);
    for (size_t i = 0; i < a.count; ++i) {
        vec3 e;
        // Signed normalised integers have one value too many on the negative side: -128 / 127 is
        // about -1.008, so the result is clamped to -1.
        for (int c = 0; c < 3; ++c)
            e[c] = shorts ? std::max(reinterpret_cast<const int16_t*>(p + i * stride)[c] / 32767.0f, -1.0f)
                          : std::max(reinterpret_cast<const int8_t*>(p + i * stride)[c] / 127.0f, -1.0f);
        out.push_back(e);
    }
    return out;
}

// Widens 16-bit indices to 32 bits. Any other type is read as 32-bit, so the models must use one
// of these two.
std::vector<uint32_t> readIndices(const tinygltf::Model& m, int index) {
    const auto& a = m.accessors[index];
    std::vector<uint32_t> out;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        for (auto i : readAccessor<uint16_t>(m, index)) out.push_back(i);
    else
        out = readAccessor<uint32_t>(m, index);
    return out;
}

// Builds translation * rotation * scale, so a point is scaled first and moved last, as glTF
// requires. A property that is absent leaves its step as identity.
glm::mat4 nodeMatrix(const tinygltf::Node& n) {
    glm::mat4 t(1.0f);
    if (n.translation.size() == 3) t = glm::translate(t, vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores the quaternion as x, y, z, w, whereas this glm constructor takes w first.
    if (n.rotation.size() == 4)
        t *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) t = glm::scale(t, vec3(n.scale[0], n.scale[1], n.scale[2]));
    return t;
}

// Appends to out without clearing it, which lets callers gather several parts into one list and
// frame them together. Returns false, after a message on stderr, if the file cannot be read.
bool load(const std::string& file, const glm::mat4& place, std::vector<Drawn>& out, bool expressions = false) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, file)) {
        std::fprintf(stderr, "preview: cannot read %s: %s\n", file.c_str(), err.c_str());
        return false;
    }
    // Held in a std::function because the lambda calls itself for child nodes. Each call passes
    // down the combined matrix and whether a matching name was met on the way.
    std::function<void(int, const glm::mat4&, bool)> walk = [&](int ni, const glm::mat4& parent, bool underFront) {
        const auto& n = model.nodes[ni];
        glm::mat4 w = parent * nodeMatrix(n);
        bool front = underFront || n.name.rfind("Front", 0) == 0 || n.name.rfind("Back", 0) == 0 ||
                     n.name.rfind("Heel", 0) == 0;
        if (n.mesh >= 0) {
            for (const auto& prim : model.meshes[n.mesh].primitives) {
                Drawn d;
                // Positions, normals and texture coordinates are all required: at() throws if a
                // primitive lacks one.
                d.mesh.positions = readVec3(model, prim.attributes.at("POSITION"));
                d.mesh.normals = readVec3(model, prim.attributes.at("NORMAL"));
                d.mesh.uvs = readAccessor<glm::vec2>(model, prim.attributes.at("TEXCOORD_0"));
                d.mesh.indices = readIndices(model, prim.indices);
                // Shows the blink and the open mouth at full weight.
                const auto& mx = model.meshes[n.mesh].extras;
                if (expressions && mx.Has("targetNames")) {
                    const auto& names = mx.Get("targetNames");
                    for (size_t t = 0; t < prim.targets.size(); ++t) {
                        std::string tn = names.Get(static_cast<int>(t)).Get<std::string>();
                        if (tn != "EyesClosed" && tn != "MouthOpen") continue;
                        // Only positions are moved; normals keep their resting values, so shading
                        // on the changed areas is approximate.
                        auto deltas = readVec3(model, prim.targets[t].at("POSITION"));
                        for (size_t v = 0; v < deltas.size(); ++v) d.mesh.positions[v] += deltas[v];
                    }
                }
                // This has to come after the expression offsets, which are given in the mesh's own
                // space.
                mesh::transform(d.mesh, w);
                auto& f = model.materials[prim.material].pbrMetallicRoughness.baseColorFactor;
                d.color = vec4(f[0], f[1], f[2], f[3]);
                d.patterned = front;
                out.push_back(std::move(d));
            }
        }
        for (int c : n.children) walk(c, w, front);
    };
    for (int root : model.scenes[0].nodes) walk(root, place, false);
    return true;
}

mesh::Box boundsOf(const std::vector<Drawn>& ds) {
    mesh::Box b;
    for (auto& d : ds) b.add(mesh::bounds(d.mesh));
    return b;
}

// Draws everything fitted into one cell, seen from the given yaw and pitch.
void drawCell(Canvas& c, const std::vector<Drawn>& ds, int x, int y, int w, int h, float yawDeg, float pitchDeg,
              vec4 tint = vec4(-1)) {
    mesh::Box b = boundsOf(ds);
    // An empty list has no box to aim at, so the cell keeps its background.
    if (!b.valid()) return;
    vec3 centre = b.center();
    float radius = glm::length(b.size()) * 0.5f;
    float yaw = glm::radians(yawDeg), pitch = glm::radians(pitchDeg);
    // Yaw 0 looks from +Z and yaw 90 from +X; positive pitch raises the eye.
    vec3 dir(pm::sin(yaw) * pm::cos(pitch), pm::sin(pitch), pm::cos(yaw) * pm::cos(pitch));
    mesh::Camera cam;
    cam.fovDeg = 28.0f;
    cam.target = centre;
    // radius / sin(half the angle) is the distance at which the bounding sphere just fits the
    // view, about 4.13 radii for 28 degrees. The factor 0.92 moves in to about 3.8 radii.
    cam.eye = centre + dir * (radius / pm::sin(glm::radians(cam.fovDeg * 0.5f)) * 0.92f);
    for (auto& d : ds) {
        vec4 col = d.color;
        // A negative red value, the default, means each mesh keeps its own material colour.
        if (tint.x >= 0) col = tint;
        c.draw(d.mesh, col, cam, x, y, w, h);
    }
}

std::string res(const std::string& root, const std::string& path) { return root + "/" + path + ".glb"; }

}  // namespace

bool writePreviews(const std::string& resources, const std::string& folder) {
    // Every cell size includes ss, and downsample(ss) takes it out again on saving, so the two
    // must stay in step.
    const int ss = 2, cw = 390 * ss, ch = 260 * ss;
    const int counts[4] = {7, 7, 8, 7};
    // Shoes: one column per model of a part (the other parts at model 0), two views.
    for (int k = 0; k < 4; ++k) {
        int n = counts[k];
        // Rounds up to whole bands: 7 or 8 models both need 2. Each band is two cells high, one
        // for each view.
        const int perRow = 4, bands = (n + perRow - 1) / perRow;
        Canvas c(cw * perRow, ch * 2 * bands, vec4(0.93f, 0.94f, 0.97f, 1));
        for (int i = 0; i < n; ++i) {
            std::vector<Drawn> ds;
            for (int part = 0; part < 4; ++part) {
                int model = part == k ? i : 0;
                std::string p = res(resources, "3D/Meshes/" + std::to_string(part) + "/" + std::to_string(model));
                // A part that does not exist is left out of the shoe, but one that exists and
                // cannot be read stops the run.
                if (!std::filesystem::exists(p)) continue;
                if (!load(p, glm::mat4(1.0f), ds)) return false;
            }
            // Give the parts of the shoe gentle distinct greys so seams show.
            int cx = (i % perRow) * cw, cy = (i / perRow) * ch * 2;
            drawCell(c, ds, cx, cy, cw, ch, 55.0f, 18.0f);
            drawCell(c, ds, cx, cy + ch, cw, ch, -130.0f, 28.0f);
        }
        c.downsample(ss).savePng(folder + "/part" + std::to_string(k) + ".png");
    }
    // Close-ups: the grey starting shoe and the carousel shoes from four sides.
    {
        const int hw = 560 * ss, hh = 400 * ss;
        Canvas c(hw * 4, hh * 5, vec4(0.93f, 0.94f, 0.97f, 1));
        for (int row = 0; row < 5; ++row) {
            std::vector<Drawn> ds;
            // Row 0 is put together from model 0 of the four parts; rows 1 to 4 show finished
            // shoes 0 to 3. There is no existence check here, so all of these files are required.
            if (row == 0) {
                for (int part = 0; part < 4; ++part)
                    if (!load(res(resources, "3D/Meshes/" + std::to_string(part) + "/0"), glm::mat4(1.0f), ds)) return false;
            } else if (!load(res(resources, "3D/HomeShoe/" + std::to_string(row - 1)), glm::mat4(1.0f), ds)) {
                return false;
            }
            const float yaws[4] = {90.0f, 35.0f, -150.0f, 180.0f};
            const float pitches[4] = {5.0f, 30.0f, 25.0f, 10.0f};
            for (int v = 0; v < 4; ++v) drawCell(c, ds, v * hw, row * hh, hw, hh, yaws[v], pitches[v]);
        }
        c.downsample(ss).savePng(folder + "/closeup.png");
    }
    // Characters from the front and the side, with and without expressions.
    {
        const int hw = 360 * ss, hh = 480 * ss;
        Canvas c(hw * 4, hh * 2, vec4(0.93f, 0.94f, 0.97f, 1));
        const char* who[2] = {"3D/Characters/Shopkeeper", "3D/Characters/Customer"};
        for (int row = 0; row < 2; ++row) {
            for (int v = 0; v < 4; ++v) {
                std::vector<Drawn> ds;
                // Only column 1 shows the expressions. It shares yaw 0 with column 0, so the two
                // faces can be compared side by side.
                if (!load(res(resources, who[row]), glm::mat4(1.0f), ds, v == 1)) return false;
                const float yaws[4] = {0.0f, 0.0f, 35.0f, 180.0f};
                drawCell(c, ds, v * hw, row * hh, hw, hh, yaws[v], 8.0f);
            }
        }
        c.downsample(ss).savePng(folder + "/characters.png");
    }
    // GEN_PREVIEW_SHOE="b,h,f,s" draws that one combination large.
    if (const char* pick = std::getenv("GEN_PREVIEW_SHOE")) {
        int idx[4] = {0, 0, 0, 0};
        // Parsing stops at the first number it cannot read and the rest stay 0: "2,3" draws 2, 3,
        // 0, 0.
        std::sscanf(pick, "%d,%d,%d,%d", &idx[0], &idx[1], &idx[2], &idx[3]);
        std::vector<Drawn> ds;
        for (int part = 0; part < 4; ++part)
            if (!load(res(resources, "3D/Meshes/" + std::to_string(part) + "/" + std::to_string(idx[part])), glm::mat4(1.0f), ds)) return false;
        const int hw = 760 * ss, hh = 520 * ss;
        Canvas c(hw * 2, hh * 2, vec4(0.93f, 0.94f, 0.97f, 1));
        const float yaws[4] = {60.0f, 90.0f, -140.0f, 10.0f}, pitches[4] = {25.0f, 0.0f, 30.0f, 45.0f};
        for (int v = 0; v < 4; ++v) drawCell(c, ds, (v % 2) * hw, (v / 2) * hh, hw, hh, yaws[v], pitches[v]);
        c.downsample(ss).savePng(folder + "/shoe.png");
    }
    // Everything else: one model per cell.
    std::vector<std::string> others;
    for (int i = 0; i < 8; ++i) others.push_back("3D/Meshes/5/" + std::to_string(i));
    for (int i = 0; i < 4; ++i) others.push_back("3D/HomeShoe/" + std::to_string(i));
    others.push_back("3D/Prefabs/Shop_Prefab/0");
    for (auto& e : std::filesystem::recursive_directory_iterator(resources + "/3D")) {
        std::string p = e.path().string();
        if (p.find("/3D/Sets/") == std::string::npos && p.find("/3D/Characters/") == std::string::npos) continue;
        if (e.path().extension() != ".glb") continue;
        // Strips the folder, its slash and the four characters of ".glb", because res() adds them
        // back when the model is loaded.
        std::string rel = p.substr(resources.size() + 1);
        others.push_back(rel.substr(0, rel.size() - 4));
    }
    // Directory order is unspecified, so the found files are sorted to keep the sheet stable
    // between runs. The first 13 entries (8 + 4 + 1) were added by hand above and keep their
    // places; change the 13 if that list changes.
    std::sort(others.begin() + 13, others.end());
    const int cols = 6;
    int rows = static_cast<int>((others.size() + cols - 1) / cols);
    Canvas c(cw * cols, ch * rows, vec4(0.93f, 0.94f, 0.97f, 1));
    for (size_t i = 0; i < others.size(); ++i) {
        std::vector<Drawn> ds;
        if (!load(res(resources, others[i]), glm::mat4(1.0f), ds)) return false;
        // Models from folder 5 are seen from higher up and drawn in light blue instead of their
        // own colour.
        bool gem = others[i].find("Meshes/5") != std::string::npos;
        drawCell(c, ds, static_cast<int>(i % cols) * cw, static_cast<int>(i / cols) * ch, cw, ch, gem ? 20.0f : 40.0f,
                 gem ? 40.0f : 15.0f, gem ? vec4(0.55f, 0.75f, 1.0f, 1) : vec4(-1));
    }
    c.downsample(ss).savePng(folder + "/others.png");
    // Patterns: each tiled 2 x 2 (seams would show as lines) over a colour.
    {
        const int tile = 256, n = 10;
        Canvas pc(tile * 2 * 5, tile * 2 * 2, vec4(1));
        const vec4 bgs[2] = {vec4(0.42f, 0.3f, 0.58f, 1), vec4(0.16f, 0.62f, 0.56f, 1)};
        for (int i = 0; i < n; ++i) {
            int w, h, comp;
            std::string file = resources + "/3D/Meshes/4/" + std::to_string(i) + ".png";
            // The final 4 asks for RGBA whatever the file holds, so the pixel step below is always
            // 4 bytes. A file that fails to load leaves its cell white.
            unsigned char* px = stbi_load(file.c_str(), &w, &h, &comp, 4);
            if (!px) continue;
            int ox = (i % 5) * tile * 2, oy = (i / 5) * tile * 2;
            for (int y = 0; y < tile * 2; ++y)
                for (int x = 0; x < tile * 2; ++x) {
                    // Taking every second pixel shows a 512 texture at half size. At x = 256 the
                    // source column is 512 % 512 = 0, so the second copy starts in the middle of
                    // the cell.
                    int sx = (x * 2) % w, sy = (y * 2) % h;
                    const unsigned char* q = px + (static_cast<size_t>(sy) * w + sx) * 4;
                    float a = q[3] / 255.0f;
                    // Patterns 0 to 4 lie on the first colour and 5 to 9 on the second; raising n
                    // past 10 would need more colours and more canvas rows.
                    vec4 bg = bgs[i / 5];
                    // Lowering green and blue turns white ink a warm yellow, so the tint and the
                    // see-through areas both show against the background.
                    vec4 ink(q[0] / 255.0f, q[1] / 255.0f * 0.9f, q[2] / 255.0f * 0.6f, 1);
                    pc.color[static_cast<size_t>(oy + y) * pc.width + ox + x] = glm::mix(bg, ink, a);
                }
            stbi_image_free(px);
        }
        pc.savePng(folder + "/patterns.png");
    }
    std::printf("preview: sheets in %s\n", folder.c_str());
    return true;
}

}  // namespace vl::tools::models
