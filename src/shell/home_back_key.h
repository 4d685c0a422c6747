#pragma once
// HomeBackKey: the phone's back key (Escape on the desktop) loads a scene.
// It also carries the operation "Back" for an on-screen back button. The 2D
// rooms use it to lead the player back to the 2D hub.
#include "platform/component.h"

namespace vl {

class HomeBackKey : public Component {
 public:
  int sceneIndex = 0;

  void awake() override;
  void update() override;
};

}  // namespace vl
