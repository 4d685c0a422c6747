/*
 * Handles one key of the card machine; the keys share the typed digits in
 * GlobalValues::CardButtons and the priceTag display. A press adds or removes a digit and redraws
 * the display, or checks the display against the price recorded for slot destroyShoe. A match
 * moves the camera, sets PaymentDone and starts the seller's animation. A mismatch shows a notice
 * for a while, after which the typed digits are cleared.
 */
#include "shop3d/card_machine.h"

#include <algorithm>

#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/render_components.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shop3d/seller.h"

namespace vl {
namespace {

constexpr int kDigitKeys = 10;
constexpr float kPaidCameraSeconds = 1;

// Gives an empty string when the slot lies outside the records, which press treats as a price that
// cannot be paid.
std::string slotPrice() {
  const int slot = GlobalValues::destroyShoe;
  const auto& record = GlobalValues::PriceRecord;
  return slot >= 0 && slot < static_cast<int>(record.size()) ? record[slot] : std::string();
}

}  // namespace

void CardMachine::onPointerUpAsButton() { press(); }

bool CardMachine::noticeRunning() const { return ToastManager && ToastManager->activeSelf(); }

void CardMachine::refreshDisplay() {
  Price = "$";
  for (const std::string& d : GlobalValues::CardButtons) Price += d;
  if (auto* text = priceTag ? priceTag->getComponentInChildren<TextMesh>(true) : nullptr) text->text = Price;
}

void CardMachine::clearTyped() {
  Price.clear();
  GlobalValues::CardButtons.clear();
  if (auto* text = priceTag ? priceTag->getComponentInChildren<TextMesh>(true) : nullptr) text->text.clear();
}

void CardMachine::press() {
  Seller* director = seller ? seller->getComponent<Seller>() : nullptr;
  if (director) director->CalculatorSound(Seller::kClipCard);
  if (ui::currentSelected()) return;

  // Digits go by position: the first ten siblings are keys 0 to 9 in order, whatever their names.
  // Names count only from index 10 on.
  const int p = gameObject().siblingIndex();
  const std::string& n = gameObject().name();
  if (p < kDigitKeys) {
    if (static_cast<int>(GlobalValues::CardButtons.size()) < kMaxTypedDigits) {
      GlobalValues::CardButtons.push_back(std::to_string(p));
      refreshDisplay();
    }
  } else if (n == "Del") {
    if (!GlobalValues::CardButtons.empty()) GlobalValues::CardButtons.pop_back();
    refreshDisplay();
  } else if (n == "ok") {
    // Every key keeps its own Price; what counts is the display they share.
    const TextMesh* shown = priceTag ? priceTag->getComponentInChildren<TextMesh>(true) : nullptr;
    const std::string price = slotPrice();
    // The comparison is of text, so for a price of 45 only "$45" passes and "$045" does not. The
    // empty check keeps a bare "$" from matching a missing price.
    if (shown && !price.empty() && shown->text == "$" + price) {
      if (Camera* cam = Camera::main(); cam && afterPaymentPos) {
        GameObject& camera = cam->gameObject();
        tween::moveWorld(camera, afterPaymentPos->transform().position(), kPaidCameraSeconds).replaceRunning();
        tween::rotateWorld(camera, afterPaymentPos->transform().eulerAngles(), kPaidCameraSeconds).replaceRunning();
      }
      GlobalValues::PaymentDone = true;
      if (director) director->startAnim();
    } else if (!noticeRunning()) {
      // Activating it makes noticeRunning true, so further wrong tries start no second notice
      // while this one is up.
      if (ToastManager) ToastManager->setActive(true);
      startRoutine(showToastCOR("Shoe Price is $" + price, kNoticeHoldSeconds));
    }
  } else if (n == "Close") {
    if (director) {
      director->ReturnToCounter();
      director->returnShoe();
    }
    clearTyped();
    GlobalValues::destroyShoe = 0;
    GlobalValues::InvalidPriceEnter = true;
  }
}

void CardMachine::showToast(std::string text, int duration) { startRoutine(showToastCOR(std::move(text), duration)); }

Routine CardMachine::showToastCOR(std::string text, int duration) {
  GameObject* line = ToastManager && ToastManager->childCount() > 0 ? ToastManager->child(0) : nullptr;
  Ref<ui::Text> label = line ? line->getComponent<ui::Text>() : nullptr;
  Ref<ui::Graphic> panel = ToastManager ? ToastManager->getComponent<ui::Image>() : nullptr;
  // The fades overwrite the label's colour with white, so the old one is kept for the end.
  const Color saved = label ? label->color : Color::white();
  if (label) {
    label->text = std::move(text);
    label->setEnabled(true);
  }
  co_await fadeInAndOut(panel, label, true, kNoticeFadeSeconds);
  float held = 0;
  while (held < static_cast<float>(duration)) {
    held += time().deltaTime;
    co_await nextFrame();
  }
  co_await fadeInAndOut(panel, label, false, kNoticeFadeSeconds);
  if (label) {
    label->setEnabled(false);
    label->color = saved;
  }
  clearTyped();
  GlobalValues::InvalidPriceEnter = true;
  if (ToastManager) ToastManager->setActive(false);
}

Routine CardMachine::fadeInAndOut(Ref<ui::Graphic> targetText, Ref<ui::Text> text, bool fadeIn, float duration) {
  const float from = fadeIn ? 0.0f : 1.0f, to = fadeIn ? 1.0f : 0.0f;
  float elapsed = 0;
  while (elapsed < duration) {
    elapsed += time().deltaTime;
    // The last frame can overshoot: at 1.1 of 1 s the raw value is 1.1 fading in or -0.1 fading
    // out, and the clamp ends it at exactly 1 or 0.
    const float a = std::clamp(from + (to - from) * (elapsed / duration), 0.0f, 1.0f);
    if (targetText) targetText->color = {1, 1, 1, a};
    if (text) text->color = {1, 1, 1, a};
    co_await nextFrame();
  }
}

}  // namespace vl
