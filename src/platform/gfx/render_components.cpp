/*
 * Supplies what the scene renderer draws: shared mesh geometry uploaded on first use, world
 * bounds, sprite sizes and material properties looked up by name. Shared meshes can be registered
 * in a list of weak pointers, which releaseMeshes walks to drop their GPU copies. A mesh renderer
 * draws the shared copy until a blend-shape weight is non-zero, then morphs a private one.
 */
#include "platform/gfx/render_components.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace vl {
namespace {
// Weak pointers, so the list keeps no mesh alive; expired entries stay until releaseMeshes clears
// it.
std::vector<std::weak_ptr<const MeshAsset>>& tracked() {
  static std::vector<std::weak_ptr<const MeshAsset>> list;
  return list;
}
}  // namespace

MeshAsset::MeshAsset(gfx::MeshData d, std::string n) : data(std::move(d)), name(std::move(n)) {
  bounds = gfx::computeBounds(data);
  valid_ = data.isValid();
}

const gfx::Mesh* MeshAsset::gpu() const {
  if (!gpu_.isValid() && !tried_) {
    // Set before the upload, so a failed one is not tried again every frame.
    tried_ = true;
    if (valid_) gpu_ = gfx::Mesh::load(data);
    // Uploaded once only (tried_), so what only the GPU reads can go.
    if (gpu_.isValid() && data.morphTargets.empty()) {
      // Swapping with an empty temporary frees the capacity too, which clear() would keep.
      std::vector<glm::vec3>().swap(data.normals);
      std::vector<glm::vec2>().swap(data.uvs);
      std::vector<glm::vec4>().swap(data.colors);
    }
  }
  return gpu_.isValid() ? &gpu_ : nullptr;
}

void trackMesh(const std::shared_ptr<const MeshAsset>& mesh) { tracked().push_back(mesh); }

void releaseMeshes() {
  for (auto& w : tracked())
    if (auto m = w.lock()) m->unload();
  tracked().clear();
}

void Material::setColor(std::string_view property, Color c) {
  if (property == "_Color") color = c;
}

Color Material::getColor(std::string_view property) const {
  return property == "_Color" ? color : Color::clear();
}

void Material::setTexture(std::string_view property, PictureRef picture) {
  if (property == "_MainTex") mainTexture = std::move(picture);
}

Material& MeshRenderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

gfx::Bounds MeshRenderer::worldBounds() const {
  gfx::Bounds out;
  if (!mesh || mesh->bounds.isEmpty()) return out;
  const Mat4 m = transform().localToWorld();
  const Vec3 lo = mesh->bounds.min, hi = mesh->bounds.max;
  // Bits 0, 1 and 2 of i pick max or min for x, y and z: i = 5 gives (hi.x, lo.y, hi.z). Under a
  // rotation any corner can become an extreme.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    out.add(Vec3(m * Vec4(corner, 1)));
  }
  return out;
}

const gfx::Mesh* MeshRenderer::drawableMesh(const std::vector<float>& weights) const {
  if (!mesh) return nullptr;
  bool any = false;
  for (float w : weights) any = any || w != 0;
  if (!any || mesh->data.morphTargets.empty()) return mesh->gpu();
  if (morphedFrom_ != mesh.get() || !morphed_.isValid()) {
    morphed_ = gfx::Mesh::load(mesh->data);
    morphedFrom_ = mesh.get();
  }
  std::vector<float> unit(weights.size());
  // Weights arrive in percent: 50 becomes 0.5.
  for (std::size_t i = 0; i < weights.size(); ++i) unit[i] = weights[i] / 100.0f;
  morphed_.setMorphWeights(unit);
  return morphed_.isValid() ? &morphed_ : nullptr;
}

Vec2 SpriteRenderer::size() const {
  if (!sprite || !sprite->isValid() || pixelsPerUnit <= 0) return {0, 0};
  return Vec2(sprite->width(), sprite->height()) / pixelsPerUnit;
}

void ParticleEmitter::lateUpdate() {
  // Particles advance once a frame with the game's clock, after every move of
  // their emitter, so they leave from where it stands when drawn.
  system.update(time().deltaTime);
}

}  // namespace vl
