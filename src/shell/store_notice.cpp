#include "shell/store_notice.h"

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/preference_store.h"
#include "platform/services.h"
#include "shell/toast_overlay.h"

namespace vl {
namespace {
// A toast fades in for a second and stays two (shell/toast_overlay.h); a
// second notice sooner would cut the first one short.
constexpr double kNoticeSeconds = 3.0;
}  // namespace

void StoreNotice::update() {
  const double now = time().time;
  if (shownAt_ >= 0 && now - shownAt_ < kNoticeSeconds) return;
  auto* toast = gameObject().getComponent<ToastOverlay>();
  if (!toast) return;
  const auto notice = preferences().takeNotice();
  if (!notice) return;
  toast->show(*notice);
  shownAt_ = now;
}

}  // namespace vl
