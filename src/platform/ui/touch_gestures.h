#pragma once
// Touch gestures: pick an object up with a finger and move it.
//
// `Selectable` marks an object the player can select. A finger landing on the
// object's 2D shape (the topmost 2D shape under the finger's ray from
// `Camera::main()`, on this object or on a child without a Selectable of its
// own) selects it, and lifting that finger deselects it again; both can be
// switched off (`selectOnPress`, `deselectOnRelease`) when game code selects
// by itself through `select()` / `deselect()` or the bound operations
// "Select" and "Deselect". Disabling the component switches selection off for
// the object: it deselects and ignores both fingers and select().
//
// `Draggable` moves its object while the object's Selectable is selected and
// a finger holds it: the finger that selected it, or the primary pointer when
// code did the selecting. The object keeps the offset it had to the finger
// when the drag took hold and stays on its plane facing the main camera (for
// the game's orthographic 2D camera: its z). Disabling the component drops
// the hold; enabling it again takes hold afresh where the finger then is.
//
// Both act in their update, from this frame's input state (platform/input/input.h).
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vl {

class Selectable : public Component {
 public:
  Selectable();

  bool selectOnPress = true;
  bool deselectOnRelease = true;
  std::function<void()> onSelected;
  std::function<void()> onDeselected;

  bool selected() const { return selected_; }
  // The finger that selected the object, if a finger did.
  std::optional<std::int64_t> finger() const { return finger_; }
  void select() { selectWith(std::nullopt); }
  void selectWith(std::optional<std::int64_t> finger);
  void deselect();

  void update() override;
  void onDisable() override { deselect(); }

 private:
  bool selected_ = false;
  std::optional<std::int64_t> finger_;
};

// The enabled Selectable whose object owns the topmost 2D shape under these
// screen pixels, seen through the main camera; nullptr when none.
Selectable* selectableAt(Vec2 pixels);

class Draggable : public Component {
 public:
  bool dragging() const { return holding_; }

  void update() override;
  void onDisable() override { holding_ = false; }

 private:
  bool holding_ = false;
  std::optional<std::int64_t> finger_;  // empty: the primary pointer
  Vec3 offset_{0, 0, 0};
};

}  // namespace vl
