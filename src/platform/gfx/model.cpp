/*
 * Turns glTF, as text or binary, into a tree of nodes, primitives and materials in the game's
 * left-handed frame. tinygltf first parses the bytes into its own model, calling the hooks set by
 * configure() for pictures and outside files; convert() then walks the scene's nodes with a
 * Converter, which fetches vertex numbers through a Reader. The change of frame is a mirror of Z,
 * and it must be made in step for positions, normals, morph deltas, node placements and the
 * winding of faces. A broken node reference gives up the whole model, while a bad primitive costs
 * only itself. The functions at the end search and measure finished trees.
 */
#include "platform/gfx/model.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/resource_reader.h"
#include "platform/gfx/tiny_gltf_include.h"
#include "platform/os/log.h"

namespace vl::gfx {

namespace {
constexpr const char* kTag = "Model";

// Pictures decode through image.h so every texture arrives as RGBA8 and a bad
// one only loses its texture, not the model.
bool decodeGltfImage(tinygltf::Image* image, const int index, std::string*, std::string*, int,
                     int, const unsigned char* bytes, int size, void*) {
  // A negative size would wrap to a huge length in the cast, so it is clamped to an empty span.
  Image decoded = decodeImage(std::span<const uint8_t>(bytes, size_t(std::max(size, 0))),
                              "model picture " + std::to_string(index));
  // After a failed decode these are 0 x 0 with no bytes, which is what Converter::material() tests
  // for. The fields below describe the RGBA8 layout decodeImage gives.
  image->width = decoded.width;
  image->height = decoded.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  // True even for a bad picture: false would make tinygltf fail the whole load.
  return true;
}

// Reads accessors of a parsed model. It keeps only a reference, so the tinygltf model must outlive
// it. After a false result `out` may already be resized or partly filled, so callers must not use
// it.
class Reader {
 public:
  explicit Reader(const tinygltf::Model& m) : m_(m) {}

  // An accessor as floats, `components` per element, with normalised
  // integers scaled to 0..1 (or -1..1) and sparse entries applied.
  bool floats(int index, int components, std::vector<float>& out) const {
    // An index of -1, which is how a missing attribute arrives, is refused here too.
    if (index < 0 || size_t(index) >= m_.accessors.size()) return false;
    const tinygltf::Accessor& a = m_.accessors[size_t(index)];
    // The width must match exactly. Converter::primitive() relies on this when it tries a colour
    // as four parts and then as three.
    if (tinygltf::GetNumComponentsInType(uint32_t(a.type)) != components) return false;
    // Zeros first: an accessor without a bufferView means all zeros in glTF, and sparse entries
    // are then written over them.
    out.assign(a.count * size_t(components), 0.0f);
    if (a.bufferView >= 0) {
      const uint8_t* base = nullptr;
      size_t stride = 0;
      if (!view(a, a.bufferView, a.byteOffset, a.count, components, a.componentType, base, stride))
        return false;
      for (size_t i = 0; i < a.count; ++i) {
        for (int c = 0; c < components; ++c) {
          out[i * size_t(components) + size_t(c)] =
              component(base + i * stride, c, a.componentType, a.normalized);
        }
      }
    }
    // Sparse entries come last because they replace single elements of the values filled in above.
    if (a.sparse.isSparse) {
      std::vector<uint32_t> where;
      if (!sparseIndices(a, where)) return false;
      const uint8_t* values = nullptr;
      size_t stride = 0;
      // Replacement values lie packed, so the stride is the element size (12 bytes for three
      // floats) and not that of the accessor's main view.
      if (!view(a, a.sparse.values.bufferView, size_t(a.sparse.values.byteOffset), where.size(),
                components, a.componentType, values, stride, /*tight=*/true))
        return false;
      for (size_t k = 0; k < where.size(); ++k) {
        // These element numbers come from the file, so each is checked before it is used to write
        // into `out`.
        if (where[k] >= a.count) return false;
        for (int c = 0; c < components; ++c) {
          out[size_t(where[k]) * size_t(components) + size_t(c)] =
              component(values + k * stride, c, a.componentType, a.normalized);
        }
      }
    }
    return true;
  }

  // Widens an index list to 32 bits whatever its stored width. An accessor without a bufferView is
  // refused here, where floats() would give zeros.
  bool indices(int index, std::vector<uint32_t>& out) const {
    if (index < 0 || size_t(index) >= m_.accessors.size()) return false;
    const tinygltf::Accessor& a = m_.accessors[size_t(index)];
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0) return false;
    const uint8_t* base = nullptr;
    size_t stride = 0;
    if (!view(a, a.bufferView, a.byteOffset, a.count, 1, a.componentType, base, stride))
      return false;
    out.resize(a.count);
    for (size_t i = 0; i < a.count; ++i) out[i] = integer(base + i * stride, a.componentType);
    return true;
  }

 private:
  // Resolves a range of elements to a first byte and a stride, checking that the last element ends
  // inside both the bufferView and its buffer. `base` is set only on success and points into the
  // tinygltf model's own data, so nothing is copied.
  bool view(const tinygltf::Accessor& a, int viewIndex, size_t offset, size_t count,
            int components, int componentType, const uint8_t*& base, size_t& stride,
            bool tight = false) const {
    if (viewIndex < 0 || size_t(viewIndex) >= m_.bufferViews.size()) return false;
    const tinygltf::BufferView& v = m_.bufferViews[size_t(viewIndex)];
    if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size()) return false;
    const std::vector<unsigned char>& data = m_.buffers[size_t(v.buffer)].data;
    const int elementSize =
        tinygltf::GetComponentSizeInBytes(uint32_t(componentType)) * components;
    // tinygltf gives a negative size for a component type it does not know; it must stop here,
    // before the casts to size_t.
    if (elementSize <= 0) return false;
    // ByteStride gives the view's stride for interleaved data, the element size when the view
    // names none, and -1 for a bad one, which the clamp turns into the 0 refused below.
    stride = tight ? size_t(elementSize) : size_t(std::max(a.ByteStride(v), 0));
    if (stride == 0) return false;
    const size_t start = v.byteOffset + offset;
    // The last element needs its own bytes but no full stride: 3 elements of 12 bytes at stride 32
    // need 2 * 32 + 12 = 76 bytes, not 96. The test for an empty range keeps count - 1 from
    // wrapping.
    if (count > 0) {
      const size_t end = start + (count - 1) * stride + size_t(elementSize);
      if (end > v.byteOffset + v.byteLength || end > data.size()) return false;
    }
    base = data.data() + start;
    return true;
  }

  // Reads the numbers of the elements that sparse values replace, packed one after another.
  // Whether they fit the accessor is left to floats(), which knows its count.
  bool sparseIndices(const tinygltf::Accessor& a, std::vector<uint32_t>& out) const {
    const auto& si = a.sparse.indices;
    if (si.bufferView < 0 || size_t(si.bufferView) >= m_.bufferViews.size()) return false;
    const tinygltf::BufferView& v = m_.bufferViews[size_t(si.bufferView)];
    if (v.buffer < 0 || size_t(v.buffer) >= m_.buffers.size()) return false;
    const int size = tinygltf::GetComponentSizeInBytes(uint32_t(si.componentType));
    const std::vector<unsigned char>& data = m_.buffers[size_t(v.buffer)].data;
    const size_t start = v.byteOffset + size_t(si.byteOffset);
    const size_t count = size_t(std::max(a.sparse.count, 0));
    if (size <= 0 || start + count * size_t(size) > data.size()) return false;
    out.resize(count);
    for (size_t k = 0; k < count; ++k) {
      out[k] = integer(data.data() + start + k * size_t(size), si.componentType);
    }
    return true;
  }

  // memcpy instead of a pointer cast, because an offset taken from a file need not be aligned for
  // the wider types.
  static uint32_t integer(const uint8_t* p, int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16_t v; std::memcpy(&v, p, 2); return v; }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32_t v; std::memcpy(&v, p, 4); return v; }
      default: return 0;
    }
  }

  // Reads part `c` of one element as a float. The integer types are scaled only when `normalized`
  // is set: an unsigned byte of 51 gives 0.2 with it and 51 without.
  static float component(const uint8_t* element, int c, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, element + c * 4, 4);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
        const float v = element[c];
        return normalized ? v / 255.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const float v = float(int8_t(element[c]));
        // Signed bytes reach one further down than up: 127 gives 1 and -127 gives -1, but -128
        // would give about -1.008, hence the clamp. Shorts below work alike.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, element + c * 2, 2);
        return normalized ? float(v) / 65535.0f : float(v);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        int16_t v;
        std::memcpy(&v, element + c * 2, 2);
        return normalized ? std::max(float(v) / 32767.0f, -1.0f) : float(v);
      }
      default: return 0.0f;
    }
  }

  const tinygltf::Model& m_;
};

// The step from glTF's right-handed frame to ours: (1, 2, 3) becomes (1, 2, -3). Normals may go
// through it as well, since a plain mirror keeps them perpendicular to their faces.
glm::vec3 mirrorZ(glm::vec3 v) { return {v.x, v.y, -v.z}; }

std::vector<glm::vec3> vec3s(const std::vector<float>& f, bool mirror) {
  std::vector<glm::vec3> out(f.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
    if (mirror) out[i] = mirrorZ(out[i]);
  }
  return out;
}

// Builds ModelNodes from a parsed model. It holds a reference to the model and a view of the name,
// so both must outlive it.
class Converter {
 public:
  Converter(const tinygltf::Model& m, std::string_view what) : m_(m), read_(m), what_(what) {}

  // Fills `out` from one node and then, depth first, from its children. False means a broken
  // reference somewhere below; it passes up through each level, and convert() then returns an
  // empty model.
  bool node(int index, int depth, ModelNode& out) {
    // The depth limit also ends cycles: a child list leading back to an ancestor would otherwise
    // recurse without end.
    if (index < 0 || size_t(index) >= m_.nodes.size() || depth > 64) {
      log::warn(kTag, std::string(what_) + ": broken node reference");
      return false;
    }
    const tinygltf::Node& n = m_.nodes[size_t(index)];
    out.name = n.name;
    placement(n, out);
    extras(n.extras, out);
    if (n.mesh >= 0 && size_t(n.mesh) < m_.meshes.size()) {
      const tinygltf::Mesh& mesh = m_.meshes[size_t(n.mesh)];
      std::vector<std::string> names = targetNames(mesh);
      for (const tinygltf::Primitive& p : mesh.primitives) {
        Primitive prim;
        // A primitive that fails is left out, while the node keeps its placement, its children and
        // its other primitives.
        if (primitive(p, names, prim.mesh)) {
          prim.material = material(p.material);
          out.primitives.push_back(std::move(prim));
        }
      }
      // Weights on the node win over the mesh's defaults, so two nodes can show one mesh in
      // different shapes.
      const std::vector<double>& w = n.weights.empty() ? mesh.weights : n.weights;
      out.morphWeights.assign(w.begin(), w.end());
    }
    for (int child : n.children) {
      ModelNode c;
      if (!node(child, depth + 1, c)) return false;
      out.children.push_back(std::move(c));
    }
    return true;
  }

 private:
  // A node carries either one matrix or separate parts. Parts the file leaves out keep the values
  // `out` came with.
  static void placement(const tinygltf::Node& n, ModelNode& out) {
    if (n.matrix.size() == 16) {
      // Both glTF and glm store matrices column by column, so no transpose is needed.
      glm::dmat4 m = glm::make_mat4(n.matrix.data());
      const glm::dmat4 flip = glm::scale(glm::dmat4(1), glm::dvec3(1, 1, -1));
      // The right-hand mirror takes a point into glTF's frame, the matrix acts there, and the
      // left-hand mirror brings the result back. A translation of (1, 2, 3) ends as (1, 2, -3),
      // just as mirrorZ gives in the branch without a matrix.
      m = flip * m * flip;
      // glTF node matrices are translation * rotation * scale without shear.
      out.translation = glm::vec3(m[3]);
      glm::vec3 axes[3];
      for (int i = 0; i < 3; ++i) {
        // A column's length is the scale along that axis: (0, 2, 0) splits into scale 2 and
        // direction (0, 1, 0). A zero column has no direction, so a unit axis stands in and
        // nothing is divided by zero.
        out.scale[i] = float(glm::length(glm::dvec3(m[i])));
        axes[i] = out.scale[i] > 0 ? glm::vec3(glm::dvec3(m[i]) / double(out.scale[i]))
                                   : glm::vec3(i == 0, i == 1, i == 2);
      }
      // Lengths carry no sign, so a mirror shows only as axes forming a set of the other hand,
      // which no quaternion can hold. Negating both scale.x and the X axis leaves their product
      // unchanged: 2 along (1, 0, 0) becomes -2 along (-1, 0, 0).
      if (glm::dot(glm::cross(axes[0], axes[1]), axes[2]) < 0) {
        // A mirroring matrix: put the mirror into the scale, keep a rotation.
        out.scale.x = -out.scale.x;
        axes[0] = -axes[0];
      }
      out.rotation = glm::normalize(glm::quat_cast(glm::mat3(axes[0], axes[1], axes[2])));
      return;
    }
    if (n.translation.size() == 3) {
      out.translation = mirrorZ({float(n.translation[0]), float(n.translation[1]),
                                 float(n.translation[2])});
    }
    // glTF lists a quaternion as x, y, z, w, while this constructor takes w first.
    if (n.rotation.size() == 4) {
      // Mirroring Z turns a rotation about X or Y the other way round and
      // keeps one about Z.
      out.rotation = glm::quat(float(n.rotation[3]), -float(n.rotation[0]),
                               -float(n.rotation[1]), float(n.rotation[2]));
    }
    // Scale keeps its signs: a mirror of Z before and after cancels out on each axis.
    if (n.scale.size() == 3) {
      out.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    }
  }

  // Copies a node's custom string properties and skips other kinds of value. "tag" and "collider"
  // set their own fields and stay in the list as well. The name must already be set, since the
  // warning uses it.
  static void extras(const tinygltf::Value& e, ModelNode& out) {
    if (!e.IsObject()) return;
    for (const std::string& key : e.Keys()) {
      const tinygltf::Value& v = e.Get(key);
      if (!v.IsString()) continue;
      const std::string& s = v.Get<std::string>();
      out.extras.emplace_back(key, s);
      if (key == "tag") out.tag = s;
      if (key == "collider") {
        if (s == "box") out.collider = ColliderShape::box;
        else if (s == "sphere") out.collider = ColliderShape::sphere;
        else log::warn(kTag, "node " + out.name + ": unknown collider \"" + s + "\"");
      }
    }
  }

  // Blend shape names sit in the mesh's extras by common custom. An entry that is not a string
  // becomes an empty name, so the names after it still line up with their targets.
  static std::vector<std::string> targetNames(const tinygltf::Mesh& mesh) {
    std::vector<std::string> names;
    if (mesh.extras.IsObject() && mesh.extras.Has("targetNames")) {
      const tinygltf::Value& list = mesh.extras.Get("targetNames");
      if (list.IsArray()) {
        for (size_t i = 0; i < list.ArrayLen(); ++i) {
          names.push_back(list.Get(int(i)).IsString() ? list.Get(int(i)).Get<std::string>() : "");
        }
      }
    }
    return names;
  }

  // Builds one mesh in a fixed order: positions, other attributes, indices, winding, morph
  // targets. Normals, uvs or colours that cannot be used are left empty, for which MeshData has
  // defaults; bad positions or indices lose the primitive.
  bool primitive(const tinygltf::Primitive& p, const std::vector<std::string>& names,
                 MeshData& mesh) {
    // A mode of -1 is one that was never set, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      log::warn(kTag, std::string(what_) + ": skipped a primitive that is not triangles");
      return false;
    }
    std::vector<float> f;
    auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    if (!read_.floats(attribute("POSITION"), 3, f)) {
      log::warn(kTag, std::string(what_) + ": primitive without readable positions");
      return false;
    }
    mesh.positions = vec3s(f, true);
    // The vertex count that the other arrays are held to; one of another length is dropped whole.
    // `f` is scratch space, overwritten by each read, so it must be copied out before the next.
    const size_t n = mesh.positions.size();
    if (attribute("NORMAL") >= 0 && read_.floats(attribute("NORMAL"), 3, f) && f.size() == n * 3)
      mesh.normals = vec3s(f, true);
    if (attribute("TEXCOORD_0") >= 0 && read_.floats(attribute("TEXCOORD_0"), 2, f) &&
        f.size() == n * 2) {
      mesh.uvs.resize(n);
      // No flip of v: glTF also puts (0, 0) at the picture's top-left.
      for (size_t i = 0; i < n; ++i) mesh.uvs[i] = {f[i * 2], f[i * 2 + 1]};
    }
    // Colours may have four parts or three; with three, alpha becomes 1.
    if (int c = attribute("COLOR_0"); c >= 0) {
      if (read_.floats(c, 4, f) && f.size() == n * 4) {
        mesh.colors.resize(n);
        for (size_t i = 0; i < n; ++i) mesh.colors[i] = {f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]};
      } else if (read_.floats(c, 3, f) && f.size() == n * 3) {
        mesh.colors.resize(n);
        for (size_t i = 0; i < n; ++i) mesh.colors[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2], 1};
      }
    }
    if (p.indices >= 0) {
      if (!read_.indices(p.indices, mesh.indices)) {
        log::warn(kTag, std::string(what_) + ": primitive with unreadable indices");
        return false;
      }
    }
    // Mirroring Z turned clockwise into counter-clockwise; swap two corners
    // of every face to wind them clockwise again.
    const bool unindexed = mesh.indices.empty();
    // With no index list the vertices themselves trade places, and each parallel array must follow
    // or a corner would take its neighbour's normal, uv or colour. Vertices 0, 1, 2 end up in the
    // order 0, 2, 1.
    if (unindexed) {
      for (size_t k = 0; k + 2 < n; k += 3) {
        std::swap(mesh.positions[k + 1], mesh.positions[k + 2]);
        if (!mesh.normals.empty()) std::swap(mesh.normals[k + 1], mesh.normals[k + 2]);
        if (!mesh.uvs.empty()) std::swap(mesh.uvs[k + 1], mesh.uvs[k + 2]);
        if (!mesh.colors.empty()) std::swap(mesh.colors[k + 1], mesh.colors[k + 2]);
      }
    } else {
      // Only the indices are swapped, because faces can share vertices and moving those would
      // disturb the neighbours.
      for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        std::swap(mesh.indices[k + 1], mesh.indices[k + 2]);
      }
    }
    for (size_t t = 0; t < p.targets.size(); ++t) {
      MorphTarget target;
      // An unnamed target is called after its number, so the second one becomes "target1".
      target.name = t < names.size() && !names[t].empty() ? names[t] : "target" + std::to_string(t);
      const auto& attrs = p.targets[t];
      auto pos = attrs.find("POSITION");
      if (pos != attrs.end() && read_.floats(pos->second, 3, f) && f.size() == n * 3) {
        target.positionDeltas = vec3s(f, true);
      } else {
        // A target without usable positions keeps its place with deltas of zero. Weights are
        // matched by number, so leaving it out would shift the weights of the targets after it.
        target.positionDeltas.assign(n, glm::vec3(0));
      }
      auto nor = attrs.find("NORMAL");
      if (nor != attrs.end() && read_.floats(nor->second, 3, f) && f.size() == n * 3) {
        target.normalDeltas = vec3s(f, true);
      }
      // The deltas must follow the vertex swap made above; with an index list the vertices never
      // moved.
      if (unindexed) {
        for (size_t k = 0; k + 2 < n; k += 3) {
          std::swap(target.positionDeltas[k + 1], target.positionDeltas[k + 2]);
          if (!target.normalDeltas.empty())
            std::swap(target.normalDeltas[k + 1], target.normalDeltas[k + 2]);
        }
      }
      mesh.morphTargets.push_back(std::move(target));
    }
    // The last check on what the file claimed: an index of 24 in a mesh of 24 vertices, for
    // instance, costs the primitive here.
    if (!mesh.isValid()) {
      log::warn(kTag, std::string(what_) + ": skipped a primitive with inconsistent data");
      mesh = {};
      return false;
    }
    return true;
  }

  // An index of -1, or one out of range, gives the default material. The picture is reached from
  // texture to image, each link checked, and a broken link leaves the plain colour.
  MaterialData material(int index) {
    MaterialData out;
    if (index < 0 || size_t(index) >= m_.materials.size()) return out;
    const tinygltf::Material& mat = m_.materials[size_t(index)];
    out.name = mat.name;
    const auto& pbr = mat.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4) {
      out.baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                       float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
    }
    out.doubleSided = mat.doubleSided;
    out.blend = mat.alphaMode == "BLEND";
    // The extension works by its presence alone; it has no values to read.
    out.unlit = mat.extensions.count("KHR_materials_unlit") > 0;
    const int tex = pbr.baseColorTexture.index;
    if (tex >= 0 && size_t(tex) < m_.textures.size()) {
      const int source = m_.textures[size_t(tex)].source;
      if (source >= 0 && size_t(source) < m_.images.size()) {
        const tinygltf::Image& img = m_.images[size_t(source)];
        // A picture that failed to decode arrives as 0 x 0 and fails this test. A good one has
        // four bytes a pixel, so 2 x 2 needs 16.
        if (img.width > 0 && img.height > 0 &&
            img.image.size() == size_t(img.width) * size_t(img.height) * 4) {
          out.baseColorTexture.width = img.width;
          out.baseColorTexture.height = img.height;
          // Copied, not moved, since several materials may share one picture.
          out.baseColorTexture.rgba = img.image;
        } else {
          log::warn(kTag, std::string(what_) + ": material " + mat.name +
                              " keeps its colour without its picture");
        }
      }
    }
    return out;
  }

  const tinygltf::Model& m_;
  Reader read_;
  std::string_view what_;
};

// Picks the root nodes and converts each with its subtree. The result is whole or empty: one
// broken reference discards the roots already done.
ModelData convert(const tinygltf::Model& m, std::string_view what) {
  ModelData out;
  std::vector<int> roots;
  if (!m.scenes.empty()) {
    // defaultScene is -1 when the file names none; the first scene serves then, and also when the
    // number is out of range.
    const int s = m.defaultScene >= 0 && size_t(m.defaultScene) < m.scenes.size() ? m.defaultScene : 0;
    roots = m.scenes[size_t(s)].nodes;
  } else {
    // No scene: every node that is nobody's child is a root.
    std::vector<bool> child(m.nodes.size(), false);
    // Child numbers outside the list are passed over here; Converter::node() reports them when it
    // reaches them.
    for (const auto& n : m.nodes)
      for (int c : n.children)
        if (c >= 0 && size_t(c) < child.size()) child[size_t(c)] = true;
    for (size_t i = 0; i < m.nodes.size(); ++i)
      if (!child[i]) roots.push_back(int(i));
  }
  Converter convert(m, what);
  for (int r : roots) {
    ModelNode node;
    if (!convert.node(r, 0, node)) return {};
    out.roots.push_back(std::move(node));
  }
  if (out.roots.empty()) log::warn(kTag, std::string(what) + ": no nodes");
  return out;
}

// The folder that relative uris are resolved against: "models/shoe.gltf" gives "models", and a
// bare file name gives an empty string.
std::string baseDir(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// A glTF's outside files (buffers, pictures named by uri) come in through
// the one resource reader, as the model file itself does; nothing is
// written, and a path is used as given (no "~" expansion).
bool readGltfFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void*) {
  *out = readResourceFile(file);
  // No bytes counts as a failure, so an empty file is reported just like a missing one.
  if (out->empty() && err) *err += "cannot read " + file + "\n";
  return !out->empty();
}

// Must run before a load, since tinygltf calls these hooks while it parses. Both load functions
// share it, so pictures and outside files are treated alike in each.
void configure(tinygltf::TinyGLTF& loader) {
  loader.SetImageLoader(decodeGltfImage, nullptr);
  tinygltf::FsCallbacks fs{};
  fs.FileExists = [](const std::string& file, void*) { return resourceFileExists(file); };
  fs.ExpandFilePath = [](const std::string& file, void*) { return file; };
  fs.ReadWholeFile = readGltfFile;
  fs.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are read, never written\n";
    return false;
  };
  fs.user_data = nullptr;
  loader.SetFsCallbacks(fs);
}

// Called before the result is tested, so messages from a load that succeeded are logged too.
void logResult(std::string_view what, const std::string& err, const std::string& warn) {
  if (!warn.empty()) log::debug(kTag, std::string(what) + ": " + warn);
  if (!err.empty()) log::warn(kTag, std::string(what) + ": " + err);
}

// Goes back and forth with findNode(): each node is tested before its children, and each subtree
// is finished before the next sibling. The first match wins when names repeat.
const ModelNode* findIn(const std::vector<ModelNode>& nodes, std::string_view name) {
  for (const ModelNode& n : nodes) {
    if (const ModelNode* hit = findNode(n, name)) return hit;
  }
  return nullptr;
}

// Adds a subtree's boxes to `out` in the root's space. A point is scaled, then rotated, then
// moved, and then goes through `parent`, so the order of the factors matters.
void addBounds(const ModelNode& node, const glm::mat4& parent, Bounds& out) {
  const glm::mat4 m = parent * glm::translate(glm::mat4(1), node.translation) *
                      glm::mat4_cast(node.rotation) * glm::scale(glm::mat4(1), node.scale);
  for (const Primitive& p : node.primitives) {
    const Bounds b = computeBounds(p.mesh);
    // An empty box runs from 1e30 to -1e30, and its corners would blow up the total.
    if (b.isEmpty()) continue;
    // The three bits choose max or min for x, y and z: corner 5 is max x, min y, max z. All eight
    // are needed because a rotation can make any of them the outermost. The result encloses the
    // mesh but may be larger than its tightest box.
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 c{corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y,
                        corner & 4 ? b.max.z : b.min.z};
      out.add(glm::vec3(m * glm::vec4(c, 1)));
    }
  }
  for (const ModelNode& c : node.children) addBounds(c, m, out);
}
}  // namespace

// Loads a model from a file, with outside buffers and pictures looked up beside it. Each failure
// gives an empty ModelData and a warning.
ModelData loadModel(const std::string& path) {
  tinygltf::TinyGLTF loader;
  configure(loader);
  tinygltf::Model model;
  std::string err, warn;
  const bool binary = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".glb") == 0 ||
                                           path.compare(path.size() - 4, 4, ".GLB") == 0);
  std::vector<uint8_t> bytes = readFileBytes(path);
  if (bytes.empty()) {
    log::warn(kTag, "cannot read " + path);
    return {};
  }
  bool ok;
  // The name or the first four bytes can choose the binary reader, so a binary model with another
  // extension still loads. The size test keeps memcmp inside the data.
  if (binary || (bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0)) {
    ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()),
                                     baseDir(path));
  } else {
    ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    unsigned(bytes.size()), baseDir(path));
  }
  logResult(path, err, warn);
  if (!ok) {
    // Logged only when tinygltf gave no reason, as logResult() has already reported one otherwise.
    if (err.empty()) log::warn(kTag, "cannot load " + path);
    return {};
  }
  return convert(model, path);
}

// Like loadModel(), but only the first four bytes tell binary from text, and there is no folder to
// resolve relative uris against. `what` serves just to name the model in logs.
ModelData loadModelFromBytes(std::span<const uint8_t> bytes, std::string_view what) {
  // Keeps the memcmp below in range; nothing this short can be a model.
  if (bytes.size() < 4) {
    log::warn(kTag, std::string(what) + ": no model data");
    return {};
  }
  tinygltf::TinyGLTF loader;
  configure(loader);
  tinygltf::Model model;
  std::string err, warn;
  bool ok;
  if (std::memcmp(bytes.data(), "glTF", 4) == 0) {
    ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), unsigned(bytes.size()));
  } else {
    ok = loader.LoadASCIIFromString(&model, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                    unsigned(bytes.size()), "");
  }
  logResult(what, err, warn);
  if (!ok) {
    if (err.empty()) log::warn(kTag, std::string(what) + ": cannot load");
    return {};
  }
  return convert(model, what);
}

// The pointer leads into the model's own tree, so it holds only while that tree is alive and
// unchanged. Null when no node has the name.
const ModelNode* findNode(const ModelData& model, std::string_view name) {
  return findIn(model.roots, name);
}

const ModelNode* findNode(const ModelNode& node, std::string_view name) {
  if (node.name == name) return &node;
  return findIn(node.children, name);
}

// Measures the meshes as placed by their nodes, starting from the identity. A model with nothing
// to measure gives a box whose isEmpty() is true.
Bounds modelBounds(const ModelData& model) {
  Bounds b;
  for (const ModelNode& n : model.roots) addBounds(n, glm::mat4(1), b);
  return b;
}

}  // namespace vl::gfx
