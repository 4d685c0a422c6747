/*
 * Swaps the displayed shoe in an endless coroutine that start launches: remove, draw, build, fit,
 * wait.
 */
#include "shell/home_shoe_change.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/anim/model_instance.h"
#include "platform/core/random.h"
#include "platform/gfx/render_components.h"

namespace vl {

void HomeShoeChange::start() { startRoutine(changeShoes()); }

// Measures the combined mesh bounds in the carousel's units, and only ever shrinks. With a world
// height of 6, a carousel scale of 2 and a limit of 2.4, the height is 3 and the shoe's scale is
// multiplied by 0.8.
void HomeShoeChange::fitHeight(GameObject& shoe) const {
  if (maxShoeHeight <= 0) return;
  gfx::Bounds world;
  for (MeshRenderer* m : shoe.getComponentsInChildren<MeshRenderer>(true)) world.add(m->worldBounds());
  const float unit = transform().lossyScale().y;
  const float height = world.size().y / (unit > 0 ? unit : 1);
  if (height > maxShoeHeight) shoe.transform().setLocalScale(shoe.transform().localScale() * (maxShoeHeight / height));
}

Routine HomeShoeChange::changeShoes() {
  for (;;) {
    if (GameObject* shown = gameObject().child(2)) shown->destroy();
    const int n = random().range(0, kShoeCount);
    log::debug("HomeShoeChange", std::to_string(n));
    // Placed last; it becomes child 2 once the old shoe is taken apart at
    // the end of this frame.
    fitHeight(instantiateModel("3D/HomeShoe/" + std::to_string(n), gameObject()));
    // The upper bound is exclusive, hence the + 1: range(3, 6) yields 3, 4 or 5.
    co_await waitSeconds(static_cast<float>(random().range(kMinWaitSeconds, kMaxWaitSeconds + 1)));
  }
}

}  // namespace vl
