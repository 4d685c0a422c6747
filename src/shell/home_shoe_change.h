#pragma once
// HomeShoeChange: the shoe carousel of the home screen's title view.
//
// The carousel object has two fixed children (0 and 1, the stand's own
// pieces) and, at index 2, the shoe shown now; the scene gives a first one.
// From the scene's start a timed routine repeats for as long as the scene
// runs: the shown shoe goes, a shoe drawn at random from "3D/HomeShoe/0" to
// "3D/HomeShoe/3" takes its place (the same one may come twice in a row),
// and the next change follows after a whole number of seconds drawn from 3
// to 5. The draws use the game's random numbers, so `--seed` replays them.
// A shoe taller than `maxShoeHeight` (in the carousel's own units; 0: any)
// is scaled down to it, so a boot stands in the same space as a pump.
//
// Depends on model resources (platform/anim/model_instance.h) and platform/core/random.h.
#include "platform/core/component.h"

namespace vl {

class HomeShoeChange : public Component {
 public:
  static constexpr int kShoeCount = 4;
  static constexpr int kMinWaitSeconds = 3;
  static constexpr int kMaxWaitSeconds = 5;

  float maxShoeHeight = 0;

  void start() override;

 private:
  Routine changeShoes();
  void fitHeight(GameObject& shoe) const;
};

}  // namespace vl
