/*
 * Holds a scene's tree of objects and drives the hooks their components receive from going live to
 * being freed. Scene owns the roots and walks the tree depth first, while the lifecycle functions
 * turn a subtree into a flat list of components and call the hooks from that list. Flags in each
 * component's lifeState() record which hooks have run, so overlapping calls do not repeat them.
 * Destroying takes two steps: hooks run first on the whole tree, then the memory goes.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/os/log.h"

namespace vl {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { end(); }

GameObject& Scene::createObject(std::string name) {
  roots_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  return *roots_.back();
}

// Several roots may share a name: when the rest of the path is not found below one, the search
// goes on to the next. For "a/b/c" the root must be named "a" and "b/c" is looked up below it.
GameObject* Scene::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (auto* f = r->find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (!includeInactive && !o.activeSelf()) return;
    fn(o);
    for (const auto& c : o.children()) self(self, *c);
  };
  for (const auto& r : roots_) walk(walk, *r);
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject& o) {
    if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
  });
  return found;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject& o) {
    if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
  });
  return out;
}

// An object that is switched off or marked for destruction hides its whole subtree, so the walk
// needs no check up the parents.
void Scene::snapshotActiveComponents(std::vector<Component*>& out) const {
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (!o.activeSelf() || o.destroyPending()) return;
    for (const auto& c : o.components())
      if (c->enabled()) out.push_back(c.get());
    for (const auto& ch : o.children()) self(self, *ch);
  };
  for (const auto& r : roots_) walk(walk, *r);
}

void Scene::begin() {
  if (running_) return;
  // Set before the hooks run, because componentAdded() ignores scenes that are not running and
  // would skip a component added during an awake.
  running_ = true;
  std::vector<Component*> all;
  snapshotActiveComponents(all);
  lifecycle::awakeThenEnable(all);
}

// Safe to repeat: the destructor calls it again and then finds no roots. A scene that never began
// frees its objects without hooks.
void Scene::end() {
  if (running_) {
    for (const auto& r : roots_) lifecycle::destroyTree(*r);
  }
  running_ = false;
  // Free children before parents' components see a half-built tree.
  while (!roots_.empty()) roots_.pop_back();
}

void Scene::collectDestroyed() {
  if (!destroyPending_) return;
  // Cleared before the hooks run, so a noteDestroyPending() made by an onDestroy is kept for the
  // next call.
  destroyPending_ = false;
  // Collect the top-most marked objects first; their subtrees go with them.
  std::vector<GameObject*> marked;
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (o.destroyPending()) {
      marked.push_back(&o);
      // Stops here because freeing this object also frees marked objects below it, and listing
      // those would leave dangling pointers.
      return;
    }
    for (const auto& c : o.children()) self(self, *c);
  };
  for (const auto& r : roots_) walk(walk, *r);
  for (GameObject* o : marked) {
    if (running_) lifecycle::destroyTree(*o);
    auto owned = o->detachFromParent();
    owned.reset();
  }
}

void Scene::adoptRoot(std::unique_ptr<GameObject> object) {
  auto assign = [&](auto& self, GameObject& o) -> void {
    o.scene_ = this;
    for (const auto& c : o.children()) self(self, *c);
  };
  assign(assign, *object);
  roots_.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::releaseRoot(GameObject& root) {
  assert(!root.parent() && &root.scene() == this && "only a root object of this scene can be released");
  return root.detachFromParent();
}

namespace lifecycle {

namespace {
void collectActive(GameObject& o, std::vector<Component*>& out) {
  if (!o.activeSelf()) return;
  for (const auto& c : o.components()) out.push_back(c.get());
  for (const auto& ch : o.children()) collectActive(*ch, out);
}
// onDisable for every component that was enabled.
void disableEnabled(std::span<Component* const> components) {
  for (Component* c : components) {
    auto& s = c->lifeState();
    if (s.enabledCalled) {
      // Cleared before the call, so a hook that switches the same object off again does not get a
      // second onDisable.
      s.enabledCalled = false;
      c->onDisable();
    }
  }
}
void collectAll(GameObject& o, std::vector<Component*>& out) {
  for (const auto& c : o.components()) out.push_back(c.get());
  for (const auto& ch : o.children()) collectAll(*ch, out);
}
}  // namespace

void awakeThenEnable(std::span<Component* const> components) {
  // Every awake runs before any enable; an awake may deactivate or disable
  // others, and those wait until they are active again.
  for (Component* c : components) {
    auto& s = c->lifeState();
    if (!s.awoken && c->gameObject().activeInHierarchy()) {
      s.awoken = true;
      c->awake();
    }
  }
  for (Component* c : components) {
    auto& s = c->lifeState();
    if (!s.enabledCalled && c->isActiveAndEnabled()) {
      s.enabledCalled = true;
      c->onEnable();
    }
  }
}

void activate(GameObject& object) {
  std::vector<Component*> list;
  collectActive(object, list);
  awakeThenEnable(list);
}

void deactivate(GameObject& object) {
  std::vector<Component*> list;
  // Collects inactive objects too, since collectActive() would stop at once if the object's own
  // flag is already off; enabledCalled picks out those that need onDisable.
  collectAll(object, list);
  disableEnabled(list);
  if (hasEngine()) engine().routines().stopAllBelow(object);
}

void componentAdded(Component& c) {
  GameObject& o = c.gameObject();
  if (!o.scene().running() || !o.activeInHierarchy()) return;
  Component* const one[] = {&c};
  awakeThenEnable(one);
}

void destroyTree(GameObject& object) {
  std::vector<Component*> list;
  collectAll(object, list);
  disableEnabled(list);
  for (Component* c : list) {
    auto& s = c->lifeState();
    // A component that never awoke gets no onDestroy.
    if (s.awoken && !s.destroyed) {
      s.destroyed = true;
      c->onDestroy();
    }
  }
}

}  // namespace lifecycle
}  // namespace vl
