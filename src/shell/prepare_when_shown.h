#pragma once
// PrepareWhenShown: on a panel whose buttons lead to other rooms, starts the
// pictures those rooms show first on their way when the panel shows: decoded
// on the workers and uploaded a few a frame (platform/gfx/picture.h,
// uploadAhead, for a next scene). The room a player picks there then finds
// them ready instead of decoding them in its build and uploading them in its
// first frame. Once a visit: showing the panel again asks for nothing more.
// What the player leaves for another room goes with that room's build.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace vl {

class PrepareWhenShown : public Component {
 public:
  std::vector<std::string> pictures;

  void onEnable() override;

 private:
  bool prepared_ = false;
};

}  // namespace vl
