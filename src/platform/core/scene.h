#pragma once
// A scene: the objects of one screen of the game, built in code by its
// builder (src/scenes/) and ended as a whole when another scene loads.
//
// Only one scene runs at a time, beside the engine's persistent scene, which
// holds the objects that survive loads (`Engine::keepAcrossLoads`). Ending a
// scene destroys its objects; their routines, delayed calls and tweens end
// with them.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"

namespace vl {

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // True from begin() until end(): lifecycle steps run as things change.
  bool running() const { return running_; }

  GameObject& createObject(std::string name);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // "root/child/#2/grandchild": the first segment names a root object.
  GameObject* find(std::string_view path) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

  // Every object in tree order (depth first, parents before children).
  void forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;

  // --- Engine side ------------------------------------------------------------
  // Goes live: every component of an active object awakes (tree order), then
  // every enabled one is enabled (tree order).
  void begin();
  // Destroys every object now (onDisable, onDestroy) and stops running.
  void end();
  // Takes apart the objects marked by destroy(); run at the end of the frame.
  void collectDestroyed();
  // Components that are active and enabled, in tree order, as a snapshot.
  void snapshotActiveComponents(std::vector<Component*>& out) const;
  // Moves a root object (with everything below it) from another scene.
  void adoptRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> releaseRoot(GameObject& root);
  void noteDestroyPending() { destroyPending_ = true; }

 private:
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  bool running_ = false;
  bool destroyPending_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// --- Lifecycle plumbing shared by the tree --------------------------------------
namespace lifecycle {
// Awakes the components not yet awake whose objects are active, then enables
// the active and enabled ones not yet enabled: a scene's start and a
// subtree turned on share this order.
void awakeThenEnable(std::span<Component* const> components);
// Brings a freshly active subtree up: awakes first, then enables.
void activate(GameObject& object);
// Takes an object that was active out: onDisable for enabled components and
// its routines stop.
void deactivate(GameObject& object);
// Awake and enable one component if its object is live and active.
void componentAdded(Component& component);
// Final steps of one object (and below it) before it is freed.
void destroyTree(GameObject& object);
}  // namespace lifecycle

}  // namespace vl
