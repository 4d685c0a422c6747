/*
 * Requests the listed pictures at the first enable.
 */
#include "shell/prepare_when_shown.h"

#include "platform/gfx/picture.h"

namespace vl {

void PrepareWhenShown::onEnable() {
  if (prepared_) return;
  // Never reset, so later additions to `pictures` are ignored.
  prepared_ = true;
  uploadAhead(pictures, AheadFor::nextScene);
}

}  // namespace vl
