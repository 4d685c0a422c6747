/*
 * Works out placements by walking up the chain of parents on each call and caching nothing, so a
 * change to a parent shows at the next read. Matrices and positions start from localPosition_ plus
 * anchorOffset(), which shifts UI elements inside their parent's rectangle and is zero for other
 * objects. setPosition takes the same offset off again.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace vl {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::rectSize() const {
  if (!rect_) return {0, 0};
  const Transform* p = parent();
  const Vec2 parentSize = (p && p->rect()) ? p->rectSize() : Vec2(kCanvasWidth, kCanvasHeight);
  // Anchors 0 and 1 in a parent 800 wide with size -20 give 1 * 800 - 20 = 780; equal anchors
  // leave just size.
  return (rect_->anchorMax - rect_->anchorMin) * parentSize + rect_->size;
}

Vec3 Transform::anchorOffset() const {
  if (!rect_) return {0, 0, 0};
  const Transform* p = parent();
  if (!p || !p->rect()) return {0, 0, 0};
  const Vec2 parentSize = p->rectSize();
  // The anchor point of a stretched element is where its pivot falls between
  // the two anchors.
  const Vec2 anchor = rect_->anchorMin + (rect_->anchorMax - rect_->anchorMin) * rect_->pivot;
  // Anchor 0, a parent pivot of 0.5 and a parent width of 200 give (0 - 0.5) * 200 = -100, the
  // parent's left edge.
  const Vec2 offset = (anchor - p->rect()->pivot) * parentSize;
  return {offset.x, offset.y, 0};
}

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1), localPosition_ + anchorOffset());
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
  const Transform* p = parent();
  return p ? p->localToWorld() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  const Vec3 local = localPosition_ + anchorOffset();
  return p ? Vec3(p->localToWorld() * Vec4(local, 1)) : local;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* p = parent();
  const Vec3 local = p ? Vec3(p->worldToLocal() * Vec4(world, 1)) : world;
  // position() adds the offset back, so storing `local` as it is would place a UI element off by
  // that amount.
  localPosition_ = local - anchorOffset();
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::rotate(const Vec3& axis, float degrees) {
  // Multiplying on the right makes the axis a local one; on the left it would be an axis of the
  // parent's space.
  localRotation_ = glm::normalize(localRotation_ * angleAxis(degrees, axis));
}

}  // namespace vl

namespace vl {
// Placements are affine (no projection), so the cheaper affine inverse holds.
Mat4 Transform::worldToLocal() const { return glm::affineInverse(localToWorld()); }
}  // namespace vl
