#pragma once
// Objects of the scene tree.
//
// An object has a name, a tag, an own active flag, a transform, an ordered
// list of children (addressed by index) and a list of components. Objects are
// created through a Scene (`scene.createObject`) or as children of another
// object (`createChild`); parents own their children. `destroy()` marks an
// object and everything below it; they are taken apart at the end of the
// frame, so pointers taken during a frame stay valid until its last step.
//
// Scene objects are addressed by child index and by name, as the scene
// builders lay them out; `find("a/b/#2")` walks names and `#i` child indices.
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace vl {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  Scene& scene() const { return *scene_; }

  // --- Active flags ---------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs onEnable/onDisable (and first awakes) below this object at once.
  void setActive(bool active);

  // --- Tree -----------------------------------------------------------------
  GameObject* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index`; nullptr (and a log line) when out of range.
  GameObject* child(int index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // Moves this object under `parent` (nullptr: a root of its scene) as the
  // last child. With keepWorld the world placement stays, otherwise the local
  // values stay.
  void setParent(GameObject* parent, bool keepWorld = true);
  GameObject& createChild(std::string name);
  // Path of names and "#i" child indices separated by '/', relative to this
  // object. nullptr when nothing matches.
  GameObject* find(std::string_view path) const;
  // First descendant (depth first, tree order) with this name.
  GameObject* findDescendant(std::string_view name) const;
  bool isDescendantOf(const GameObject& other) const;
  // "root/child/grandchild", for logs and the automation driver.
  std::string path() const;

  void destroy();
  bool destroyPending() const { return destroyPending_; }

  // --- Transform --------------------------------------------------------------
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // --- Components -------------------------------------------------------------
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from vl::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    adoptComponent(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or below it, depth first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_) ch->template collect<T>(out, includeInactive);
  }
  void adoptComponent(std::unique_ptr<Component> c);
  std::unique_ptr<GameObject> detachFromParent();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool destroyPending_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace vl
