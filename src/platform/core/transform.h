#pragma once
// Placement of an object: local position, rotation and scale relative to its
// parent, and the world placement derived from the chain of parents.
//
// Rotations are quaternions inside and Euler angles in degrees at the
// interface (axis convention in platform/core/math.h). World values are computed
// from the parents on every call, so they are always current; a world setter
// converts into the parent's space.
//
// UI objects carry a `RectTransform` as well: their local position's x and y
// are the anchored position in canvas units (see RectTransform below), and
// their world space is canvas space (origin at the canvas centre, +Y up).
#include <optional>

#include "platform/core/math.h"

namespace vl {

class GameObject;

// Rectangle of a UI element, in canvas units. The element's pivot sits at its
// anchor point plus the anchored position (the transform's local x, y); the
// anchor point lies at `anchorMin` (0..1 in each axis) of the parent's
// rectangle. With anchorMin != anchorMax the element stretches between the
// two anchor points and `size` adds to that span.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100, 100};
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) { localScale_ = s; }

  Vec3 position() const;
  void setPosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
  // World scale assuming no skew (the product of the scales up the chain).
  Vec3 lossyScale() const;

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  void translate(const Vec3& delta) { localPosition_ += delta; }
  // Turns about a local axis by degrees (applied after the current rotation).
  void rotate(const Vec3& axis, float degrees);

  // UI rectangle, present on UI objects only.
  RectTransform* rect() { return rect_ ? &*rect_ : nullptr; }
  const RectTransform* rect() const { return rect_ ? &*rect_ : nullptr; }
  RectTransform& makeRect() {
    if (!rect_) rect_.emplace();
    return *rect_;
  }
  Vec2 anchoredPosition() const { return {localPosition_.x, localPosition_.y}; }
  void setAnchoredPosition(const Vec2& p) { localPosition_.x = p.x, localPosition_.y = p.y; }
  // Size of this element in canvas units, resolving stretched anchors against
  // the parents (the canvas when there is no UI parent).
  Vec2 rectSize() const;

 private:
  // Offset of the anchor point from the parent's pivot, in the parent's space.
  Vec3 anchorOffset() const;

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::optional<RectTransform> rect_;
};

}  // namespace vl
