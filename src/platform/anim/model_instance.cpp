#include "platform/anim/model_instance.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/blend_shapes.h"
#include "platform/core/game_object.h"
#include "platform/gfx/model.h"
#include "platform/input/physics.h"
#include "platform/gfx/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"

namespace vl {
namespace {

struct NodeAsset {
  std::string name;
  std::string tag;
  gfx::ColliderShape collider = gfx::ColliderShape::none;
  Vec3 translation{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  std::vector<std::pair<MeshRef, Material>> meshes;
  std::vector<std::string> morphNames;
  std::vector<float> morphWeights;  // 0..100
  gfx::Bounds subtreeBounds;       // in this node's space
  std::vector<NodeAsset> children;
};

struct ModelAsset {
  std::vector<NodeAsset> roots;
  std::string name;
};

// glTF is right-handed. The model reader already mirrored Z (and re-wound
// the faces), so the front it hands over faces -Z; a half turn about Y makes
// the whole a mirror in X of the file: the front faces +Z as authored and the
// faces stay wound the way the renderer culls them.
void halfTurnY(gfx::MeshData& m) {
  auto turn = [](Vec3& v) { v.x = -v.x, v.z = -v.z; };
  for (auto& p : m.positions) turn(p);
  for (auto& n : m.normals) turn(n);
  for (auto& t : m.morphTargets) {
    for (auto& d : t.positionDeltas) turn(d);
    for (auto& d : t.normalDeltas) turn(d);
  }
}

Mat4 trs(const NodeAsset& n) {
  Mat4 m = glm::translate(Mat4(1), n.translation) * glm::mat4_cast(n.rotation);
  return glm::scale(m, n.scale);
}

NodeAsset convert(gfx::ModelNode& src, const std::string& file) {
  NodeAsset n;
  n.name = src.name;
  n.tag = src.tag;
  n.collider = src.collider;
  n.translation = {-src.translation.x, src.translation.y, -src.translation.z};
  n.rotation = Quat(src.rotation.w, -src.rotation.x, src.rotation.y, -src.rotation.z);
  n.scale = src.scale;
  for (std::size_t i = 0; i < src.primitives.size(); ++i) {
    gfx::Primitive& p = src.primitives[i];
    halfTurnY(p.mesh);
    if (n.morphNames.empty())
      for (const auto& t : p.mesh.morphTargets) n.morphNames.push_back(t.name);
    Material mat;
    const glm::vec4 c = p.material.baseColor;
    mat.color = {c.r, c.g, c.b, c.a};
    if (p.material.baseColorTexture.width > 0)
      mat.mainTexture = std::make_shared<const Picture>(std::move(p.material.baseColorTexture), n.name);
    mat.doubleSided = p.material.doubleSided;
    mat.transparent = p.material.blend;
    mat.lit = !p.material.unlit;
    auto asset = std::make_shared<const MeshAsset>(std::move(p.mesh), file + ":" + n.name);
    trackMesh(asset);
    n.subtreeBounds.add(asset->bounds);
    n.meshes.emplace_back(std::move(asset), mat);
  }
  for (float w : src.morphWeights) n.morphWeights.push_back(w * 100.0f);
  for (auto& c : src.children) {
    NodeAsset child = convert(c, file);
    if (!child.subtreeBounds.isEmpty()) {
      const Mat4 m = trs(child);
      const Vec3 lo = child.subtreeBounds.min, hi = child.subtreeBounds.max;
      for (int i = 0; i < 8; ++i)
        n.subtreeBounds.add(Vec3(m * Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1)));
    }
    n.children.push_back(std::move(child));
  }
  return n;
}

// The frame thread's half of a load: the meshes it makes are tracked.
ModelAsset assetFrom(gfx::ModelData data, const std::filesystem::path& file) {
  ModelAsset asset;
  asset.name = file.stem().string();
  for (auto& r : data.roots) asset.roots.push_back(convert(r, file.string()));
  return asset;
}

ResourceCache<ModelAsset>& cache() {
  static ResourceCache<ModelAsset> c(ResourceKind::model, [](const std::filesystem::path& file) {
    return assetFrom(gfx::loadModel(file.string()), file);
  });
  return c;
}

void build(const NodeAsset& n, GameObject& o) {
  o.transform().setLocalPosition(n.translation);
  o.transform().setLocalRotation(n.rotation);
  o.transform().setLocalScale(n.scale);
  if (!n.tag.empty()) o.setTag(n.tag);
  for (std::size_t i = 0; i < n.meshes.size(); ++i) {
    GameObject& holder = i == 0 ? o : o.createChild(n.name + "_" + std::to_string(i));
    auto& r = holder.addComponent<MeshRenderer>();
    r.mesh = n.meshes[i].first;
    r.materials = {n.meshes[i].second};
  }
  if (!n.morphNames.empty()) {
    auto& b = o.addComponent<BlendShapes>();
    b.names = n.morphNames;
    b.weights = n.morphWeights;
    b.weights.resize(n.morphNames.size(), 0.0f);
  }
  if (n.collider != gfx::ColliderShape::none && !n.subtreeBounds.isEmpty()) {
    const Vec3 centre = n.subtreeBounds.center(), size = n.subtreeBounds.size();
    if (n.collider == gfx::ColliderShape::box) {
      auto& c = o.addComponent<BoxCollider>();
      c.center = centre;
      c.size = size;
    } else {
      auto& c = o.addComponent<SphereCollider>();
      c.center = centre;
      c.radius = 0.5f * std::max({size.x, size.y, size.z});
    }
  }
  for (const NodeAsset& c : n.children) build(c, o.createChild(c.name));
}

GameObject& place(const ModelAsset& asset, GameObject& root) {
  // One root node becomes the copy itself; several hang below it.
  if (asset.roots.size() == 1) {
    root.setName(asset.roots[0].name.empty() ? asset.name : asset.roots[0].name);
    build(asset.roots[0], root);
  } else {
    for (const NodeAsset& n : asset.roots) build(n, root.createChild(n.name));
  }
  return root;
}

}  // namespace

namespace {

std::unordered_map<std::string, TaskId>& modelsOnTheirWay();

// A model prefetchModels read on a worker lands now, and one no worker has
// started is read on this thread. One still being read is not waited for (a
// worker yields to the frame thread): read here, the worker's copy dropped.
std::shared_ptr<const ModelAsset> assetNow(std::string_view path) {
  auto& onTheirWay = modelsOnTheirWay();
  if (const auto it = onTheirWay.find(std::string(path)); it != onTheirWay.end()) {
    const TaskId task = it->second;
    if (taskStage(task) == TaskStage::running) cancelTask(task);
    if (!completeTaskNow(task)) onTheirWay.erase(std::string(path));  // read below
  }
  return cache().get(path);
}

}  // namespace

GameObject& instantiateModel(std::string_view path, GameObject& parent) {
  auto asset = assetNow(path);
  return place(*asset, parent.createChild(asset->name.empty() ? std::string(path) : asset->name));
}

GameObject& instantiateModel(std::string_view path, Scene& scene) {
  auto asset = assetNow(path);
  return place(*asset, scene.createObject(asset->name.empty() ? std::string(path) : asset->name));
}

void preloadModels(std::span<const std::string_view> paths) {
  struct Job {
    std::string_view path;
    std::filesystem::path file;
    gfx::ModelData data;
  };
  std::vector<Job> jobs;
  for (std::string_view p : paths) {
    if (cache().contains(p) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == p; }))
      continue;
    if (auto file = Resources::locate(p, ResourceKind::model)) jobs.push_back({p, std::move(*file), {}});
  }
  if (jobs.empty()) return;
  // Reading and parsing touch nothing shared; the meshes are made after.
  parallelFor(jobs.size(), [&](std::size_t i) { jobs[i].data = gfx::loadModel(jobs[i].file.string()); });
  for (Job& j : jobs) cache().insert(j.path, std::make_shared<const ModelAsset>(assetFrom(std::move(j.data), j.file)));
}

namespace {

// Models being read by prefetchModels, by path. Frame thread only.
std::unordered_map<std::string, TaskId>& modelsOnTheirWay() {
  static std::unordered_map<std::string, TaskId> tasks;
  return tasks;
}

}  // namespace

void prefetchModels(std::span<const std::string> paths) {
  if (taskWorkerCount() == 0) return;  // instantiateModel reads them when placed
  auto& onTheirWay = modelsOnTheirWay();
  for (const std::string& p : paths) {
    if (cache().contains(p) || onTheirWay.contains(p)) continue;
    auto file = Resources::locate(p, ResourceKind::model);
    if (!file) continue;  // left to instantiateModel, which reports it
    onTheirWay[p] = runAppTask([file = *file] { return gfx::loadModel(file.string()); },
                               [p, file = *file](gfx::ModelData data) {
                                 modelsOnTheirWay().erase(p);
                                 if (!cache().contains(p))
                                   cache().insert(p, std::make_shared<const ModelAsset>(assetFrom(std::move(data), file)));
                               });
  }
}

bool modelsArrived(std::span<const std::string> paths) {
  auto& onTheirWay = modelsOnTheirWay();
  return std::none_of(paths.begin(), paths.end(), [&](const std::string& p) {
    const auto it = onTheirWay.find(p);
    if (it == onTheirWay.end()) return false;
    // A task dropped without its completion (a job that threw) never lands.
    if (taskPending(it->second)) return true;
    onTheirWay.erase(it);
    return false;
  });
}

void releaseModels() { cache().clear(); }

}  // namespace vl
