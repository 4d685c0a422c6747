#pragma once
// Tells the player what the preference store had to do with their data: a
// store restored from its last good copy, a data folder that keeps nothing
// new, a save that could not be written (platform/preference_store.h).
//
//   GameObject& toast = createToastOverlay(canvas, "StoreNotice");
//   toast.addComponent<StoreNoticeToast>();
//
// Each frame it takes the store's oldest waiting notice and shows it on the
// ToastOverlay of its own object; a notice that comes while one is up waits
// until that one has had its time on screen. Notices wait in the store
// while no scene shows them, so the next home screen still tells.
//
// Depends on the preference store (services.h) and the toast overlay.
#include <string_view>

#include "platform/core/component.h"
#include "platform/store/preference_store.h"

namespace vl {

// The line the player reads for each notice.
std::string_view storeNoticeText(StoreNotice notice);

class StoreNoticeToast : public Component {
 public:
  void update() override;

 private:
  double shownAt_ = -1;  // the scene time the current notice went up
};

}  // namespace vl
