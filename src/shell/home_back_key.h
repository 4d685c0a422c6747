#pragma once
// HomeBackKey: the ways out of a bare 2D room.
//   - The phone's back key (Escape on the desktop) leads home, to "home", as
//     it does in every 2D room; while the share dialog is up the key belongs
//     to the dialog instead.
//   - The room's own back button (operation "Back") loads `sceneIndex`, the
//     2D hub in the 2D rooms, as the 2D store's exit button does.
#include "platform/core/component.h"

namespace vl {

class HomeBackKey : public Component {
 public:
  int sceneIndex = 0;

  void awake() override;
  void update() override;
};

}  // namespace vl
