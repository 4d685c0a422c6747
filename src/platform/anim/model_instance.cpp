#include "platform/anim/model_instance.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/anim/blend_shapes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/model.h"
#include "platform/input/physics.h"
#include "platform/gfx/render_components.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/tasks.h"
#include "platform/core/elapsed.h"

namespace vl {
namespace {

// A converted node, already in the game's frame. Its bounds cover its own meshes and its
// descendants but not its own placement, so a parent has to apply trs() before adding them to its
// own.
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
  // Negating two axes is a rotation; negating only one would mirror the mesh and flip its winding.
  // Morph deltas are offsets, so they turn exactly like positions.
  auto turn = [](Vec3& v) { v.x = -v.x, v.z = -v.z; };
  for (auto& p : m.positions) turn(p);
  for (auto& n : m.normals) turn(n);
  for (auto& t : m.morphTargets) {
    for (auto& d : t.positionDeltas) turn(d);
    for (auto& d : t.normalDeltas) turn(d);
  }
}

// Scales first, then rotates, then translates: the local placement build() gives the object, so
// the gathered bounds match what is placed.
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

// Touches nothing shared, so a worker can make it.
ModelAsset assetFrom(gfx::ModelData data, const std::filesystem::path& file) {
  ModelAsset asset;
  asset.name = file.stem().string();
  for (auto& r : data.roots) asset.roots.push_back(convert(r, file.string()));
  return asset;
}

// The frame thread's half of a load: the meshes are tracked, so their GPU
// copies go with the context.
void trackMeshes(const NodeAsset& n) {
  for (const auto& m : n.meshes) trackMesh(m.first);
  for (const NodeAsset& c : n.children) trackMeshes(c);
}

std::shared_ptr<const ModelAsset> tracked(ModelAsset asset) {
  for (const NodeAsset& n : asset.roots) trackMeshes(n);
  return std::make_shared<const ModelAsset>(std::move(asset));
}

ResourceCache<ModelAsset>& cache() {
  static ResourceCache<ModelAsset> c(ResourceKind::model, [](const std::filesystem::path& file) {
    ModelAsset asset = assetFrom(gfx::loadModel(file.string()), file);
    for (const NodeAsset& n : asset.roots) trackMeshes(n);
    return asset;
  });
  return c;
}

// The paths asked for since the current scene began (placed, read or read
// ahead). Frame thread only.
std::unordered_set<std::string>& askedThisScene() {
  static std::unordered_set<std::string> asked;
  return asked;
}

void asked(std::string_view path) { askedThisScene().emplace(path); }

void build(const NodeAsset& n, GameObject& o) {
  o.transform().setLocalPosition(n.translation);
  o.transform().setLocalRotation(n.rotation);
  o.transform().setLocalScale(n.scale);
  if (!n.tag.empty()) o.setTag(n.tag);
  for (std::size_t i = 0; i < n.meshes.size(); ++i) {
    // The first mesh sits on the node's object, further ones on extra children ("Lid_1", "Lid_2").
    // These come before the node's real children, which matters to code that finds children by
    // index.
    GameObject& holder = i == 0 ? o : o.createChild(n.name + "_" + std::to_string(i));
    auto& r = holder.addComponent<MeshRenderer>();
    r.mesh = n.meshes[i].first;
    r.materials = {n.meshes[i].second};
  }
  if (!n.morphNames.empty()) {
    auto& b = o.addComponent<BlendShapes>();
    b.names = n.morphNames;
    b.weights = n.morphWeights;
    // Keeps one weight per name: missing ones become 0, surplus ones are cut.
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
      // Half the longest side: a 2 x 4 x 1 box gives radius 2, which leaves the box's corners
      // outside the sphere.
      c.radius = 0.5f * std::max({size.x, size.y, size.z});
    }
  }
  for (const NodeAsset& c : n.children) build(c, o.createChild(c.name));
}

GameObject& place(const ModelAsset& asset, GameObject& root) {
  // One root node becomes the copy itself; several hang below it.
  if (asset.roots.size() == 1) {
    // build() also replaces the root's local placement with the node's. With several root nodes
    // the object keeps its own name and placement.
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
    if (!completeTaskUnlessRunning(it->second)) onTheirWay.erase(std::string(path));  // read below
  }
  return cache().get(path);
}

}  // namespace

GameObject& instantiateModel(std::string_view path, GameObject& parent) {
  asked(path);
  auto asset = assetNow(path);
  return place(*asset, parent.createChild(asset->name.empty() ? std::string(path) : asset->name));
}

GameObject& instantiateModel(std::string_view path, Scene& scene) {
  asked(path);
  auto asset = assetNow(path);
  return place(*asset, scene.createObject(asset->name.empty() ? std::string(path) : asset->name));
}

void preloadModels(std::span<const std::string_view> paths) {
  struct Job {
    std::string_view path;
    std::filesystem::path file;
    ModelAsset asset;
  };
  std::vector<Job> jobs;
  for (std::string_view p : paths) {
    asked(p);
    if (cache().contains(p) || std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == p; }))
      continue;
    if (auto file = Resources::locate(p, ResourceKind::model)) jobs.push_back({p, std::move(*file), {}});
  }
  if (jobs.empty()) return;
  // Reading, parsing and making the meshes touch nothing shared; they are
  // tracked after.
  parallelFor(jobs.size(), [&](std::size_t i) {
    jobs[i].asset = assetFrom(gfx::loadModel(jobs[i].file.string()), jobs[i].file);
  });
  for (Job& j : jobs) cache().insert(j.path, tracked(std::move(j.asset)));
}

namespace {

// Models being read by prefetchModels, by path. Frame thread only.
std::unordered_map<std::string, TaskId>& modelsOnTheirWay() {
  static std::unordered_map<std::string, TaskId> tasks;
  return tasks;
}

}  // namespace

void prefetchModels(std::span<const std::string> paths) {
  if (taskWorkerCount() == 0) {
    for (const std::string& p : paths) asked(p);
    return;  // instantiateModel reads them when placed
  }
  auto& onTheirWay = modelsOnTheirWay();
  for (const std::string& p : paths) {
    asked(p);
    if (cache().contains(p) || onTheirWay.contains(p)) continue;
    auto file = Resources::locate(p, ResourceKind::model);
    if (!file) continue;  // left to instantiateModel, which reports it
    // The worker makes the whole asset; its landing only tracks the meshes.
    onTheirWay[p] = runAppTask([file = *file] { return assetFrom(gfx::loadModel(file.string()), file); },
                               [p](ModelAsset asset) {
                                 modelsOnTheirWay().erase(p);
                                 if (!cache().contains(p)) cache().insert(p, tracked(std::move(asset)));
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

bool modelLoaded(std::string_view path) { return cache().contains(path); }

namespace {

// What uploadModelsAhead was asked for: the paths not arrived yet, and the
// pieces of those that have, oldest first. Frame thread only.
struct UploadsAhead {
  std::vector<std::string> waiting;
  std::vector<MeshRef> meshes;
  std::vector<PictureRef> textures;
};

UploadsAhead& uploadsAhead() {
  static UploadsAhead u;
  return u;
}

void queuePieces(const NodeAsset& n, UploadsAhead& u) {
  for (const auto& [mesh, material] : n.meshes) {
    u.meshes.push_back(mesh);
    if (material.mainTexture) u.textures.push_back(material.mainTexture);
  }
  for (const NodeAsset& c : n.children) queuePieces(c, u);
}

// Moves the pieces of every waiting model that has arrived into the queue.
// A path that is not loading and not loaded (a missing file) leaves the list.
void takeArrivals(UploadsAhead& u) {
  std::erase_if(u.waiting, [&](const std::string& p) {
    if (cache().contains(p)) {
      for (const NodeAsset& n : cache().get(p)->roots) queuePieces(n, u);
      return true;
    }
    return !modelsOnTheirWay().contains(p);
  });
}

}  // namespace

void uploadModelsAhead(std::span<const std::string> paths) {
  UploadsAhead& u = uploadsAhead();
  for (const std::string& p : paths)
    if (std::find(u.waiting.begin(), u.waiting.end(), p) == u.waiting.end()) u.waiting.push_back(p);
  takeArrivals(u);
}

int uploadQueuedModels(double budgetMs) {
  using clock = std::chrono::steady_clock;
  UploadsAhead& u = uploadsAhead();
  if (!u.waiting.empty()) takeArrivals(u);
  const auto started = clock::now();
  auto spent = [&] { return msSince(started) >= budgetMs; };
  int uploaded = 0;
  // Textures first: a model's texture costs more than its meshes.
  while (!u.textures.empty() || !u.meshes.empty()) {
    if (!u.textures.empty()) {
      const PictureRef picture = std::move(u.textures.front());
      u.textures.erase(u.textures.begin());
      picture->texture();
    } else {
      const MeshRef mesh = std::move(u.meshes.front());
      u.meshes.erase(u.meshes.begin());
      mesh->gpu();
    }
    ++uploaded;
    if (spent()) break;
  }
  return uploaded;
}

std::size_t modelPiecesQueued() {
  UploadsAhead& u = uploadsAhead();
  takeArrivals(u);
  return u.meshes.size() + u.textures.size();
}

void releaseModels() {
  uploadsAhead() = {};
  askedThisScene().clear();
  cache().clear();
}

void beginModelScene() { askedThisScene().clear(); }

std::size_t sweepModels() {
  const auto& wanted = askedThisScene();
  return cache().eraseIf([&](const std::string& path, const auto&) { return !wanted.contains(path); });
}

std::array<HookId, 2> installModelSweep(Engine& engine) {
  return {engine.addHook(Phase::sceneEnded, beginModelScene),
          engine.addHook(Phase::sceneBuilt, [] { sweepModels(); })};
}

}  // namespace vl
