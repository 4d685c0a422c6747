/*
 * Keeps the scene tree consistent as objects are created, moved, switched on or off and marked for
 * destruction. Ownership sits in one list per object, either its parent's children or the scene's
 * roots, and parent_ decides which, so code that moves an object must change the two together.
 * Activity is worked out by walking up the parents rather than stored, and activation changes go
 * to the lifecycle functions only while the scene is running.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <charconv>

#include "platform/os/log.h"
#include "platform/core/scene.h"

namespace vl {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // The effective state is read on both sides of the flag change. Below an inactive parent both
  // reads are false, so only the flag is stored and no lifecycle call follows.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (!scene_->running() || was == now) return;
  if (now)
    lifecycle::activate(*this);
  else
    lifecycle::deactivate(*this);
}

GameObject* GameObject::child(int index) const {
  if (index < 0 || index >= childCount()) {
    log::warn("Tree", path() + " has no child " + std::to_string(index));
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)].get();
}

int GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  if (from < 0) return;
  // The target is clamped against the size before the erase, so it is at most the end of the
  // shortened list. Moving A to 2 in A B C D leaves B C D, then gives B C A D.
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

// Hands ownership to the caller, who must store the result or the object dies. Must run while
// scene_ still names the old scene, because a root is looked up in that scene's list.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
  assert(it != list.end() && "an object is always in its parent's child list");
  auto self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

namespace {
// Visits the object before its children. The scene change comes in as a callable because this free
// function cannot reach the private scene_, while a lambda written in a member function can.
void setSceneBelow(GameObject& o, Scene& s, auto& self) {
  self(o, s);
  for (const auto& c : o.children()) setSceneBelow(*c, s, self);
}
}  // namespace

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  assert((!newParent || !newParent->isDescendantOf(*this)) && newParent != this &&
         "an object cannot become a child of itself or of its own descendant");
  // Activity and world placement depend on the parent chain, so they are captured before the
  // object is detached.
  const bool was = activeInHierarchy();
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const Vec3 scale = transform_.lossyScale();

  Scene& target = newParent ? newParent->scene() : *scene_;
  auto self = detachFromParent();
  if (&target != scene_) {
    auto assign = [](GameObject& o, Scene& s) { o.scene_ = &s; };
    setSceneBelow(*this, target, assign);
  }
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(self));
  else
    target.roots_.push_back(std::move(self));

  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3. On an
    // axis where the parent's scale is 0 the world value is used as it is, avoiding a division by
    // zero.
    const Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1);
    transform_.setLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                              ps.z != 0 ? scale.z / ps.z : scale.z});
  }
  const bool now = activeInHierarchy();
  if (scene_->running() && was != now) {
    if (now)
      lifecycle::activate(*this);
    else
      lifecycle::deactivate(*this);
  }
}

GameObject& GameObject::createChild(std::string name) {
  auto obj = std::make_unique<GameObject>(*scene_, std::move(name));
  obj->parent_ = this;
  GameObject& ref = *obj;
  children_.push_back(std::move(obj));
  return ref;
}

// Consumes one segment per turn and stops at the first that matches nothing. An empty path gives
// this object, and empty segments are skipped, so "a//b" equals "a/b". Among children of the same
// name the first wins.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (seg.empty()) continue;
    const GameObject* next = nullptr;
    if (seg[0] == '#') {
      int index = -1;
      auto [p, ec] = std::from_chars(seg.data() + 1, seg.data() + seg.size(), index);
      // The digits must fill the whole segment: "#2" is the third child, while "#2x" and "#" match
      // nothing.
      if (ec == std::errc() && p == seg.data() + seg.size() && index >= 0 && index < at->childCount())
        next = at->children_[static_cast<std::size_t>(index)].get();
    } else {
      for (const auto& c : at->children_)
        if (c->name_ == seg) {
          next = c.get();
          break;
        }
    }
    at = next;
  }
  return const_cast<GameObject*>(at);
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// beats a direct second child of that name.
GameObject* GameObject::findDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (auto* f = c->findDescendant(name)) return f;
  }
  return nullptr;
}

// Starts at the parent, so an object is not its own descendant; setParent tests that case
// separately.
bool GameObject::isDescendantOf(const GameObject& other) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  for (const auto& c : children_) c->destroy();
  scene_->noteDestroyPending();
}

void GameObject::adoptComponent(std::unique_ptr<Component> c) {
  c->attach(*this);
  // The reference is taken before the move empties c. The component is attached and listed before
  // the lifecycle hears of it.
  Component& ref = *c;
  components_.push_back(std::move(c));
  lifecycle::componentAdded(ref);
}

}  // namespace vl
