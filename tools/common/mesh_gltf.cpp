/*
 * Builds a small scene model out of nodes and mesh parts, measures it, and saves it as one binary
 * glTF file. Nodes refer to parts by index, so several nodes can share one part. writeGlb first
 * walks the whole tree to number the nodes and fix their world matrices, then emits each node as
 * JSON while the Writer collects raw bytes together with the views and accessors that describe
 * them. The header and chunks come last, because their lengths depend on everything gathered
 * before.
 */
#include "common/mesh_gltf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include "common/portable_math.h"

namespace vl::tools::mesh {

namespace {

using nlohmann::json;

// Short decimals keep the JSON chunk small and stable.
double tidy(float v) {
    // The rounding is done in double: 0.1f widens to 0.10000000149 and comes out as 0.1.
    double d = std::round(static_cast<double>(v) * 1e6) / 1e6;
    // Negative zero compares equal to 0.0, so it is replaced by plain 0.0 and its sign never
    // reaches the text.
    return d == 0.0 ? 0.0 : d;
}

json vec(glm::vec3 v) { return json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }

// Gathers the binary chunk and its JSON description side by side. Methods return an index into
// accessors, except view(), which returns one into bufferViews. Both arrays only grow, so indices
// already handed out stay right.
struct Writer {
    std::vector<uint8_t> bin;
    json bufferViews = json::array();
    json accessors = json::array();

    // Padding first keeps each offset a multiple of four, as glTF needs for floats and 32-bit
    // indices: after 6 bytes of 16-bit indices the next block starts at 8. A target of 0 leaves
    // the key out.
    size_t view(const void* data, size_t bytes, int target) {
        while (bin.size() % 4) bin.push_back(0);
        size_t offset = bin.size();
        bin.resize(offset + bytes);
        std::memcpy(bin.data() + offset, data, bytes);
        json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}};
        if (target) v["target"] = target;
        bufferViews.push_back(v);
        return bufferViews.size() - 1;
    }

    size_t vec3s(const std::vector<glm::vec3>& v, bool minmax) {
        size_t bv = view(v.data(), v.size() * sizeof(glm::vec3), 34962);
        json a = {{"bufferView", bv}, {"componentType", 5126}, {"count", v.size()}, {"type", "VEC3"}};
        // glTF demands bounds on POSITION accessors, so only positions and morph deltas ask for
        // them.
        if (minmax) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (auto p : v) { lo = glm::min(lo, p); hi = glm::max(hi, p); }
            // Exact float values: the validator compares them with the data.
            a["min"] = json::array({static_cast<double>(lo.x), static_cast<double>(lo.y), static_cast<double>(lo.z)});
            a["max"] = json::array({static_cast<double>(hi.x), static_cast<double>(hi.y), static_cast<double>(hi.z)});
        }
        accessors.push_back(a);
        return accessors.size() - 1;
    }

    // Positions and morph deltas that stay within one metre of the node's
    // origin go out as normalised 16-bit integers (KHR_mesh_quantization):
    // a step of 0.03 mm, far finer than any shape here, at a quarter of the
    // bytes once padded. Larger ones (room walls) keep floats.
    bool quantized = false;

    // One component beyond 1 sends the whole array out as floats, since a normalised integer
    // cannot hold it. Each call decides alone, so a mesh stored in floats can still have quantized
    // morph deltas.
    size_t positions(const std::vector<glm::vec3>& v, bool minmax) {
        bool fits = true;
        for (auto p : v)
            if (std::fabs(p.x) > 1.0f || std::fabs(p.y) > 1.0f || std::fabs(p.z) > 1.0f) fits = false;
        if (!fits || v.empty()) return vec3s(v, minmax);
        quantized = true;
        // The fourth short of each vertex stays zero and pads 6 bytes to 8, because glTF wants
        // vertex strides in multiples of four.
        std::vector<int16_t> q(v.size() * 4, 0);
        glm::ivec3 lo(32767), hi(-32767);
        for (size_t i = 0; i < v.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                // 0.5 scales to 16383.5 and rounds to 16384; a reader divides by 32767 and gets
                // about 0.500015.
                int k = static_cast<int>(std::lround(v[i][c] * 32767.0f));
                k = std::clamp(k, -32767, 32767);
                q[i * 4 + c] = static_cast<int16_t>(k);
                lo[c] = std::min(lo[c], k);
                hi[c] = std::max(hi[c], k);
            }
        size_t bv = view(q.data(), q.size() * 2, 34962);
        bufferViews[bv]["byteStride"] = 8;
        json a = {{"bufferView", bv}, {"componentType", 5122}, {"normalized", true},
                  {"count", v.size()}, {"type", "VEC3"}};
        if (minmax) {
            // Bounds in the stored integers, as the validator checks them.
            a["min"] = json::array({lo.x, lo.y, lo.z});
            a["max"] = json::array({hi.x, hi.y, hi.z});
        }
        accessors.push_back(a);
        return accessors.size() - 1;
    }

    // Unit normals as normalised bytes: under half a degree of error, which
    // smooth shading does not show.
    size_t normals(const std::vector<glm::vec3>& v) {
        if (v.empty()) return vec3s(v, false);
        quantized = true;
        std::vector<int8_t> q(v.size() * 4, 0);
        for (size_t i = 0; i < v.size(); ++i) {
            glm::vec3 n = v[i];
            float len = glm::length(n);
            // A zero-length normal has no direction, so it becomes +Y instead of dividing by zero.
            n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
            for (int c = 0; c < 3; ++c)
                q[i * 4 + c] = static_cast<int8_t>(std::clamp(static_cast<int>(std::lround(n[c] * 127.0f)), -127, 127));
        }
        size_t bv = view(q.data(), q.size(), 34962);
        bufferViews[bv]["byteStride"] = 4;
        accessors.push_back({{"bufferView", bv}, {"componentType", 5120}, {"normalized", true},
                             {"count", v.size()}, {"type", "VEC3"}});
        return accessors.size() - 1;
    }

    size_t vec2s(const std::vector<glm::vec2>& v) {
        size_t bv = view(v.data(), v.size() * sizeof(glm::vec2), 34962);
        accessors.push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", v.size()}, {"type", "VEC2"}});
        return accessors.size() - 1;
    }

    size_t vec4s(const std::vector<glm::vec4>& v) {
        size_t bv = view(v.data(), v.size() * sizeof(glm::vec4), 34962);
        accessors.push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", v.size()}, {"type", "VEC4"}});
        return accessors.size() - 1;
    }

    // Zero here is a slot in the skin's own joint list, not a node number. writeGlb gives each
    // skin a single joint and weights of (1, 0, 0, 0), so the whole part follows that joint
    // rigidly.
    size_t joints(size_t count) {
        std::vector<uint8_t> j(count * 4, 0);
        size_t bv = view(j.data(), j.size(), 34962);
        accessors.push_back({{"bufferView", bv}, {"componentType", 5121}, {"count", count}, {"type", "VEC4"}});
        return accessors.size() - 1;
    }

    size_t indices(const std::vector<uint32_t>& idx, uint32_t vertexCount) {
        size_t bv;
        int type;
        // With 65535 vertices the largest index is 65534, so 16 bits suffice and 65535, which glTF
        // forbids as an index value, cannot occur in a valid mesh.
        if (vertexCount <= 65535) {
            std::vector<uint16_t> s(idx.begin(), idx.end());
            bv = view(s.data(), s.size() * 2, 34963);
            type = 5123;
        } else {
            bv = view(idx.data(), idx.size() * 4, 34963);
            type = 5125;
        }
        accessors.push_back({{"bufferView", bv}, {"componentType", type}, {"count", idx.size()}, {"type", "SCALAR"}});
        return accessors.size() - 1;
    }

    size_t mat4s(const std::vector<glm::mat4>& m) {
        // glm keeps matrices column by column, as glTF does, so they are copied unchanged.
        size_t bv = view(m.data(), m.size() * sizeof(glm::mat4), 0);
        accessors.push_back({{"bufferView", bv}, {"componentType", 5126}, {"count", m.size()}, {"type", "MAT4"}});
        return accessors.size() - 1;
    }
};

}  // namespace

// Scale acts first, then rotation, then translation, the same order glTF uses for a node's
// separate fields.
glm::mat4 Node::local() const {
    return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) *
           glm::scale(glm::mat4(1.0f), scale);
}

// Stores the mesh as a new part and returns a node pointing at it. The node is not in the tree
// until the caller puts it there, and its index holds only while parts keeps its order.
Node Model::makeNode(std::string nodeName, Mesh mesh, const Material& mat, std::string partName) {
    Part p;
    // nodeName is copied here, before the move into the node below empties it.
    p.name = partName.empty() ? nodeName : std::move(partName);
    p.mesh = std::move(mesh);
    p.material = mat;
    parts.push_back(std::move(p));
    Node n;
    n.name = std::move(nodeName);
    n.part = static_cast<int>(parts.size()) - 1;
    return n;
}

// Counts what the tree shows: a part used by two nodes counts twice, and one that no node uses
// counts nothing.
size_t Model::triangleCount() const {
    size_t t = 0;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        if (n.part >= 0) t += parts[n.part].mesh.triangleCount();
        for (auto& c : n.children) walk(c);
    };
    walk(root);
    return t;
}

glm::quat eulerDeg(float x, float y, float z) {
    // Applied z, then x, then y in the parent's frame: yaw about +Y last.
    glm::quat qx = pm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0));
    glm::quat qy = pm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0));
    glm::quat qz = pm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
    // The rightmost factor acts first. With x = 90 and y = 90, +Y turns to +Z and then to +X; the
    // other order would leave it at +Z.
    return glm::normalize(qy * qx * qz);
}

Node emptyNode(std::string name, glm::vec3 t) {
    Node n;
    n.name = std::move(name);
    n.translation = t;
    return n;
}

// Bytes are only divided by 255, with no gamma conversion: 0xFF8000 gives (1, 0.502, 0).
glm::vec4 rgb(unsigned hex, float alpha) {
    return glm::vec4(((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha);
}

// Transforms every vertex rather than the corners of a local box, so the result stays tight under
// rotation. Morph targets and skinning are not applied.
Box worldBounds(const Model& model, const Node& node, const glm::mat4& parent) {
    Box b;
    glm::mat4 w = parent * node.local();
    if (node.part >= 0)
        for (auto p : model.parts[node.part].mesh.positions) b.add(glm::vec3(w * glm::vec4(p, 1.0f)));
    for (auto& c : node.children) {
        Box cb = worldBounds(model, c, w);
        // An empty box has min at 1e9 and max at -1e9, and add() would take both as points and
        // blow up the result.
        if (cb.valid()) b.add(cb);
    }
    return b;
}

// Returns false when a skin names an unknown joint or the file cannot be opened. The joint check
// runs before the file is touched, so an existing file survives that failure.
bool writeGlb(const Model& model, const std::string& path) {
    Writer w;
    json nodes = json::array(), meshes = json::array(), materials = json::array(), skins = json::array();

    // Nodes are numbered depth-first, parents before children.
    std::vector<const Node*> order;
    std::vector<glm::mat4> world;
    std::function<void(const Node&, const glm::mat4&)> number = [&](const Node& n, const glm::mat4& parent) {
        order.push_back(&n);
        world.push_back(parent * n.local());
        // Copied because the recursion grows world, and a reference into it would dangle after a
        // reallocation.
        glm::mat4 me = world.back();
        for (auto& c : n.children) number(c, me);
    };
    number(model.root, glm::mat4(1.0f));
    // With duplicate names, the first node in depth-first order wins.
    auto indexOfName = [&](const std::string& name) -> int {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->name == name) return static_cast<int>(i);
        return -1;
    };

    // Maps a part to its written mesh, or -1 until the first node that uses it.
    std::vector<int> meshOfPart(model.parts.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const Node& n = *order[i];
        // Starts as an object so that a node with all defaults is written as {} and not null.
        json jn = json::object();
        if (!n.name.empty()) jn["name"] = n.name;
        if (n.translation != glm::vec3(0.0f)) jn["translation"] = vec(n.translation);
        glm::quat q = glm::normalize(n.rotation);
        // Turns below about 0.05 degrees leave w within 1e-7 of 1 and are dropped as identity.
        if (std::fabs(q.w - 1.0f) > 1e-7f) jn["rotation"] = json::array({tidy(q.x), tidy(q.y), tidy(q.z), tidy(q.w)});
        if (n.scale != glm::vec3(1.0f)) jn["scale"] = vec(n.scale);
        if (!n.extras.is_null()) jn["extras"] = n.extras;
        if (!n.children.empty()) {
            json kids = json::array();
            // Children follow their parent in depth-first order.
            size_t next = i + 1;
            std::function<size_t(const Node&)> sizeOf = [&](const Node& x) {
                size_t s = 1;
                for (auto& c : x.children) s += sizeOf(c);
                return s;
            };
            // Each child's number is the previous one plus that child's whole subtree. For the
            // root, a first child with two descendants is 1 and the second child is 4.
            for (auto& c : n.children) {
                kids.push_back(next);
                next += sizeOf(c);
            }
            jn["children"] = kids;
        }
        if (n.part >= 0) {
            const Part& p = model.parts[n.part];
            if (meshOfPart[n.part] < 0) {
                const Mesh& m = p.mesh;
                json attrs = {{"POSITION", w.positions(m.positions, true)},
                              {"NORMAL", w.normals(m.normals)},
                              {"TEXCOORD_0", w.vec2s(m.uvs)}};
                if (!p.skinJoint.empty()) {
                    attrs["JOINTS_0"] = w.joints(m.positions.size());
                    attrs["WEIGHTS_0"] = w.vec4s(std::vector<glm::vec4>(m.positions.size(), glm::vec4(1, 0, 0, 0)));
                }
                // Each mesh gets its own material, pushed further down, so materials.size() is
                // already the right index here. Keep the two pushes together.
                json prim = {{"attributes", attrs}, {"indices", w.indices(m.indices, m.vertexCount())},
                             {"material", materials.size()}, {"mode", 4}};
                json jm = {{"name", p.name}};
                if (!p.targets.empty()) {
                    json targets = json::array(), names = json::array(), weights = json::array();
                    for (auto& t : p.targets) {
                        targets.push_back({{"POSITION", w.positions(t.deltas, true)}});
                        names.push_back(t.name);
                        // Zero weights make the model load in its base shape.
                        weights.push_back(0.0);
                    }
                    prim["targets"] = targets;
                    jm["weights"] = weights;
                    jm["extras"] = {{"targetNames", names}};
                }
                jm["primitives"] = json::array({prim});
                json mat = {{"name", p.name},
                            {"pbrMetallicRoughness",
                             {{"baseColorFactor",
                               json::array({tidy(p.material.color.r), tidy(p.material.color.g),
                                            tidy(p.material.color.b), tidy(p.material.color.a)})},
                              {"metallicFactor", tidy(p.material.metallic)},
                              {"roughnessFactor", tidy(p.material.roughness)}}}};
                if (p.material.emissive != glm::vec3(0.0f)) mat["emissiveFactor"] = vec(p.material.emissive);
                if (p.material.color.a < 0.999f) mat["alphaMode"] = "BLEND";
                materials.push_back(mat);
                meshes.push_back(jm);
                meshOfPart[n.part] = static_cast<int>(meshes.size()) - 1;
            }
            jn["mesh"] = meshOfPart[n.part];
            if (!p.skinJoint.empty()) {
                int joint = indexOfName(p.skinJoint);
                if (joint < 0) {
                    std::fprintf(stderr, "gltf: %s: no joint named %s\n", path.c_str(), p.skinJoint.c_str());
                    return false;
                }
                // At rest the joint's world matrix and this inverse cancel out. glTF ignores a
                // skinned node's own transform, so the part's vertices must already be in model
                // space.
                std::vector<glm::mat4> ibm{glm::inverse(world[joint])};
                skins.push_back({{"joints", json::array({joint})}, {"inverseBindMatrices", w.mat4s(ibm)},
                                 {"name", p.name + "_skin"}});
                jn["skin"] = skins.size() - 1;
            }
        }
        nodes.push_back(jn);
    }

    while (w.bin.size() % 4) w.bin.push_back(0);
    json doc = {{"asset", {{"version", "2.0"}, {"generator", "vorlanto gen_models"}}},
                {"scene", 0},
                {"scenes", json::array({{{"nodes", json::array({0})}}})},
                {"nodes", nodes}};
    // glTF does not allow empty top-level arrays, so these are left out when no node has a mesh.
    if (!meshes.empty()) {
        doc["meshes"] = meshes;
        doc["materials"] = materials;
        doc["accessors"] = w.accessors;
        doc["bufferViews"] = w.bufferViews;
        doc["buffers"] = json::array({{{"byteLength", w.bin.size()}}});
    }
    if (!skins.empty()) doc["skins"] = skins;
    if (w.quantized) {
        doc["extensionsUsed"] = json::array({"KHR_mesh_quantization"});
        // Required, not just used: a reader without the extension could not interpret the integer
        // attributes.
        doc["extensionsRequired"] = json::array({"KHR_mesh_quantization"});
    }

    std::string text = doc.dump();
    while (text.size() % 4) text.push_back(' ');
    // File header, JSON chunk header and text, then the optional binary chunk with its header.
    // Both sizes include padding: 1000 bytes of text and 240 of data give 12 + 8 + 1000 + 8 + 240
    // = 1268.
    uint32_t total = 12 + 8 + static_cast<uint32_t>(text.size()) + (w.bin.empty() ? 0 : 8 + static_cast<uint32_t>(w.bin.size()));

    std::error_code ec;
    // The error code is ignored because a directory that is really missing makes the open below
    // fail.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        std::fprintf(stderr, "gltf: cannot write %s\n", path.c_str());
        return false;
    }
    // Writes the bytes as they lie in memory. glTF is little-endian, so this, like the arrays
    // copied by view(), relies on a little-endian host.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    u32(0x46546C67);  // "glTF"
    u32(2);
    u32(total);
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);  // "JSON"
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!w.bin.empty()) {
        u32(static_cast<uint32_t>(w.bin.size()));
        u32(0x004E4942);  // "BIN"
        out.write(reinterpret_cast<const char*>(w.bin.data()), static_cast<std::streamsize>(w.bin.size()));
    }
    return static_cast<bool>(out);
}

}  // namespace vl::tools::mesh
