#pragma once
// Touch handling of the designer's decorations (objects tagged "Gem", named
// with "Gem" in their names, each with a sprite, a 2D box, a Selectable and a
// Draggable from platform/ui/touch_gestures.h).
//
// `inputManager` (one in the room) selects the decoration under the primary
// pointer when it goes down, unless UI lies over that spot, and deselects it
// when the pointer comes up. The decorations' own Selectables therefore act
// on neither press nor release by themselves. `onPickUp` hears of each
// decoration it selects (the designer makes the drag that follows one step
// of its undo history).
//
// `destroyGameobject` (on every decoration) lets its decoration be dragged
// only while the pointer is over some decoration, and destroys it when its
// shape touches a trigger: the room's removal areas, among them strips just
// outside the view, so a decoration dragged off the view is gone rather than
// lost out of reach.
#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/physics.h"

namespace vl {

class Selectable;

class inputManager : public Component {
 public:
  std::function<void()> onPickUp;

  void update() override;

 private:
  Ref<Selectable> held_;
};

class destroyGameobject : public Component, public TriggerListener2D {
 public:
  void update() override;
  void onTriggerEnter2D(Collider2D& other) override;
};

}  // namespace vl
