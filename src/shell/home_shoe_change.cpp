#include "shell/home_shoe_change.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/model_instance.h"
#include "platform/random.h"

namespace vl {

void HomeShoeChange::start() { startRoutine(changeShoes()); }

Routine HomeShoeChange::changeShoes() {
  for (;;) {
    if (GameObject* shown = gameObject().child(2)) shown->destroy();
    const int n = random().range(0, kShoeCount);
    log::debug("HomeShoeChange", std::to_string(n));
    // Placed last; it becomes child 2 once the old shoe is taken apart at
    // the end of this frame.
    instantiateModel("3D/HomeShoe/" + std::to_string(n), gameObject());
    co_await waitSeconds(static_cast<float>(random().range(kMinWaitSeconds, kMaxWaitSeconds + 1)));
  }
}

}  // namespace vl
