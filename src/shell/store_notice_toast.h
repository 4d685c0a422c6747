#pragma once
// Tells the player what the preference store had to do with their data: a
// store restored from its last good copy, a data folder that keeps nothing
// new, a save that could not be written (platform/preference_store.h).
//
//   createStoreNoticeOverlay(engine.persistentScene());   // once, at start-up
//
// The overlay lives in the persistent scene, on a canvas of its own that
// draws over every scene's canvases ("Notices/StoreNotice"), so a notice
// shows on whatever scene runs: a save that fails in the studio is told in
// the studio. Each frame it takes the store's oldest waiting notice and
// shows it on the ToastOverlay of its own object; a notice that comes while
// one is up waits until that one has had its time on screen. A notice that
// is up when a scene loads finishes in the next one (its fade runs on the
// overlay, not on the scene). The overlay takes no touches.
//
// Depends on the preference store (services.h) and the toast overlay.
#include <string_view>

#include "platform/core/component.h"
#include "platform/store/preference_store.h"

namespace vl {

class Scene;
class GameObject;

// The canvas "Notices" with the toast "StoreNotice" and its StoreNoticeToast.
GameObject& createStoreNoticeOverlay(Scene& scene);

// The line the player reads for each notice.
std::string_view storeNoticeText(StoreNotice notice);

class StoreNoticeToast : public Component {
 public:
  void update() override;

 private:
  double shownAt_ = -1;  // the scene time the current notice went up
};

}  // namespace vl
