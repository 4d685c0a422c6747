#include "studio3d/rotate_object.h"

#include "platform/input/input.h"
#include "platform/core/transform.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"

namespace vl {

void RotateObject::update() {
  if (GlobalValues::PanelCheck) return;
  const Input& in = input();
  Transform& t = transform();
  if (in.touchCount() == 1 && ui::currentSelected() == nullptr) {
    // Adding to the local y angle is a turn about the parent's up axis in
    // front of the current local rotation (y is applied last).
    const float degrees = in.touch(0).deltaPosition.x * kDragDegreesPerPixel;
    t.setLocalRotation(angleAxis(degrees, Vec3(0, 1, 0)) * t.localRotation());
  } else if (GlobalValues::Done) {
    t.rotate(Vec3(0, 1, 0), kIdleDegreesPerFrame);
  }
}

}  // namespace vl
