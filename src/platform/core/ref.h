#pragma once
// Weak references to objects and components of the tree.
//
// Objects are freed at the end of the frame in which they were destroyed. A
// `Ref<T>` held across frames (by a routine, a tween, a delayed call, a field
// of a controller) answers nullptr once its target is gone, so nothing ever
// touches a freed object. Within one frame a raw pointer stays valid: nothing
// is freed before the frame's last step.
#include <cassert>
#include <memory>

namespace vl {

struct LifeToken {
  bool alive = true;
};

// Base of everything a Ref can point to.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = static_cast<const Object*>(target)->lifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "a Ref was used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  std::shared_ptr<LifeToken> life_;
  T* ptr_ = nullptr;
};

}  // namespace vl
