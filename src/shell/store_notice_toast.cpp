#include "shell/store_notice_toast.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "platform/store/preference_store.h"
#include "platform/os/services.h"
#include "shell/toast_overlay.h"

namespace vl {
namespace {
// A toast fades in for a second and stays two (shell/toast_overlay.h); a
// second notice sooner would cut the first one short.
constexpr double kNoticeSeconds = 3.0;
// Over every scene's canvases, their loading overlays included.
constexpr int kNoticeSortingOrder = 1000;
}  // namespace

GameObject& createStoreNoticeOverlay(Scene& scene) {
  GameObject& canvas = ui::createCanvas(scene, "Notices", kNoticeSortingOrder);
  GameObject& toast = createToastOverlay(canvas, "StoreNotice");
  toast.addComponent<StoreNoticeToast>();
  return canvas;
}

std::string_view storeNoticeText(StoreNotice notice) {
  // Two lines of the toast at most.
  switch (notice) {
    case StoreNotice::saveFailed: return "Saving failed; the game keeps trying.";
    case StoreNotice::savedAgain: return "Your designs are saved again.";
    case StoreNotice::restoredFromCopy: return "Your designs were restored after damage.";
    case StoreNotice::restoredPartly: return "Damaged save: what could be read is kept.";
    case StoreNotice::restoreFailed: return "Your saved designs were damaged and lost.";
    case StoreNotice::readOnly: return "Read-only: new designs cannot be kept.";
  }
  return {};
}

void StoreNoticeToast::update() {
  const double now = time().time;
  if (shownAt_ >= 0 && now - shownAt_ < kNoticeSeconds) return;
  auto* toast = gameObject().getComponent<ToastOverlay>();
  if (!toast) return;
  const auto notice = preferences().takeNotice();
  if (!notice) return;
  toast->show(storeNoticeText(*notice));
  shownAt_ = now;
}

}  // namespace vl
