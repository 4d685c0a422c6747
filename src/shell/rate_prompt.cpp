/*
 * Runs the rate prompt from counting to closing. RateUsPanel counts a moment in the preference
 * store and, on the third, shows the overlay, grows the panel and starts the stars. An answer then
 * leads to closeRate, either through the shrink tween's completion, which calls it by name on the
 * controller, or directly through closeAtOnce. The variants share this code and differ by their
 * table row and by the checks on the variant. Once Rated is non-zero, RateUsPanel neither counts
 * nor opens.
 */
#include "shell/rate_prompt.h"

#include <cassert>

#include "platform/os/app_info.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/os/url_opener.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"

namespace vl {
namespace {

// Must match the creation order in buildRatePanel: answers 0, sparkles 1 and 2, stars 3.
constexpr int kStarRowIndex = 3;
constexpr float kGrowSeconds = 0.5f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kStarSeconds = 0.3f;
constexpr float kFirstStarDelay = 0.5f;
// With five stars the delays run 0.5, 0.7, 0.9, 1.1 and 1.3 s, so the last star finishes at 1.6 s.
constexpr float kStarStep = 0.2f;

// The flags are positional: later, never, close button, click on close, blocks rack taps.
constexpr RatePromptTable kDesigner{keys::RatePanelShown, "RateusPanel", "RateYes", true, true, false, false, false};
constexpr RatePromptTable kStore{keys::ShopRatePanelShown, "RateusPanel", "RateYes", true, false, false, false, false};
constexpr RatePromptTable kRack{keys::RatePanelShown, "RateUs", "Rate", false, false, true, true, true};

const Vec3 kZero{0, 0, 0};
const Vec3 kOne{1, 1, 1};

}  // namespace

const RatePromptTable& ratePromptTable(RatePromptVariant variant) {
  switch (variant) {
    case RatePromptVariant::designer2D: return kDesigner;
    case RatePromptVariant::store2D: return kStore;
    case RatePromptVariant::rack3D: return kRack;
  }
  return kDesigner;
}

void openStoreListingPage() { openUrl(storeListingUrl()); }

// The bound lambdas capture this, so the prompt must stay at its address for as long as the
// controller can call them. The panel is held by reference to the controller's field and read at
// each use, which lets the scene set it later.
RatePrompt::RatePrompt(Component& controller, RatePromptVariant variant, Ref<GameObject>& panel)
    : controller_(controller), variant_(variant), panel_(panel) {
  controller_.bind("RateUsPanel", [this] { RateUsPanel(); });
  controller_.bind("twinkleStarOn", [this] { twinkleStarOn(); });
  controller_.bind("CloseRateUsPanel", [this] { CloseRateUsPanel(); });
  controller_.bind("closeRate", [this] { closeRate(); });
  controller_.bind(std::string(table().yesOperation), [this] { RateYes(); });
  if (table().hasLater) controller_.bind("RateLater", [this] { RateLater(); });
  if (table().hasNever) controller_.bind("RateNever", [this] { RateNever(); });
}

GameObject* RatePrompt::starRow() const {
  GameObject* panel = panel_.get();
  return panel && panel->childCount() > kStarRowIndex ? panel->child(kStarRowIndex) : nullptr;
}

bool RatePrompt::isOpen() const {
  const GameObject* panel = panel_.get();
  return panel && panel->parent() && panel->parent()->activeSelf();
}

void RatePrompt::RateUsPanel() {
  PreferenceStore& prefs = preferences();
  if (prefs.getInt(keys::Rated) != 0) return;
  log::debug("RatePrompt", "little Star");
  const std::string_view key = table().counterKey;
  prefs.setInt(key, prefs.getInt(key) + 1);
  // The count is stored before it is tested: from 0, two calls leave 1 and 2 and return, and the
  // third reaches 3 and goes on.
  if (prefs.getInt(key) < kRatePromptEvery) return;

  GameObject* panel = panel_.get();
  if (!panel) {
    log::warn("RatePrompt", "no panel to open; the count starts again");
    prefs.setInt(key, 0);
    return;
  }
  if (GameObject* overlay = panel->parent()) overlay->setActive(true);
  tween::scale(*panel, kOne, kGrowSeconds).ease(Ease::easeSpring).replaceRunning();
  if (table().blocksRackTaps) GlobalValues::InventoryCheck = true;
  twinkleStarOn();
  prefs.setInt(key, 0);
}

void RatePrompt::twinkleStarOn() {
  log::debug("RatePrompt", "twinkle twinkle");
  GameObject* row = starRow();
  if (!row) return;
  // The delay grows as a float by one step per star, as the pop-in was timed.
  float step = 0;
  for (const auto& holder : row->children()) {
    if (GameObject* star = holder->child(0))
      tween::scale(*star, kOne, kStarSeconds).ease(Ease::easeSpring).delay(kFirstStarDelay + step).replaceRunning();
    step += kStarStep;
  }
}

void RatePrompt::CloseRateUsPanel() {
  if (table().clickOnClose && clickSound) clickSound();
  GameObject* panel = panel_.get();
  if (!panel) return;
  // Replacing the running tween stops a panel that is still growing. closeRate waits for the
  // completion, since hiding the overlay now would hide the shrink.
  tween::scale(*panel, kZero, kShrinkSeconds).replaceRunning().onComplete(controller_, "closeRate");
}

void RatePrompt::closeRate() {
  if (GameObject* row = starRow()) {
    for (const auto& holder : row->children()) {
      if (GameObject* star = holder->child(0)) {
        // A star still popping in would grow again inside the hidden prompt.
        tween::cancel(*star);
        star->transform().setLocalScale(kZero);
      }
    }
  }
  if (GameObject* panel = panel_.get(); panel && panel->parent()) panel->parent()->setActive(false);
  // Released even when no panel is set, so the rack is not left blocked.
  if (table().blocksRackTaps) GlobalValues::InventoryCheck = false;
}

void RatePrompt::closeAtOnce() {
  if (GameObject* panel = panel_.get()) {
    // A grow or shrink left running would change the scale again after it is set to zero.
    tween::cancel(*panel);
    panel->transform().setLocalScale(kZero);
  }
  closeRate();
}

// Each variant stores Rated, shrinks the panel and asks for the listing page; the order differs,
// and the rack clicks first.
void RatePrompt::RateYes() {
  switch (variant_) {
    case RatePromptVariant::designer2D:
      preferences().setInt(keys::Rated, 1);
      CloseRateUsPanel();
      openStoreListingPage();
      break;
    case RatePromptVariant::store2D:
      CloseRateUsPanel();
      openStoreListingPage();
      preferences().setInt(keys::Rated, 1);
      break;
    case RatePromptVariant::rack3D:
      if (clickSound) clickSound();
      preferences().setInt(keys::Rated, 1);
      CloseRateUsPanel();
      openStoreListingPage();
      break;
  }
}

void RatePrompt::RateLater() {
  assert(table().hasLater && "only the 2D prompts have a later answer");
  if (variant_ == RatePromptVariant::designer2D)
    closeAtOnce();
  else
    CloseRateUsPanel();
}

void RatePrompt::RateNever() {
  assert(table().hasNever && "only the 2D designer's prompt has a never answer");
  closeAtOnce();
  preferences().setInt(keys::Rated, 1);
}

}  // namespace vl
