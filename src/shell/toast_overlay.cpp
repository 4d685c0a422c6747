/*
 * Shows a short message by fading a strip and its text with two parallel routines.
 * createToastOverlay builds both transparent and hands them to the component; show, called
 * directly or through the bound ShowToast operation, writes the text and starts the main camera's
 * fade routines on this component. Their ids are kept so that the next message can stop them.
 */
#include "shell/toast_overlay.h"

#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "shell/fade_in_out.h"
#include "shell/shell_settings.h"

namespace vl {

void ToastOverlay::awake() {
  bind("ShowToast", [this](const Arg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) show(*text);
  });
}

void ToastOverlay::show(std::string_view message) {
  if (!strip || !label) return;
  label->text = std::string(message);
  log::debug("Toast", label->text);
  FadeInOut* fade = fadeOnMainCamera();
  if (!fade) return;
  // A new notice replaces one that is still up: the old routines would put
  // the strip back to transparent in the middle of the new one.
  stopRoutine(stripToast_);
  stopRoutine(textToast_);
  // A stopped routine can leave a partial alpha behind, so both restart from transparent.
  strip->color.a = 0;
  label->color.a = 0;
  stripToast_ = startRoutine(fade->showToastCOR(*strip, true, 0, 1));
  textToast_ = startRoutine(fade->showToastCORText(*label, true, 0, 1));
}

GameObject& createToastOverlay(GameObject& canvas, std::string name) {
  return createToastOverlay(canvas, std::move(name), shell_settings::kToastPosition);
}

GameObject& createToastOverlay(GameObject& canvas, std::string name, Vec2 position) {
  GameObject& strip = ui::createElement(canvas, std::move(name), position, shell_settings::kToastSize);
  auto& image = strip.addComponent<ui::Image>();
  image.setSprite("UI/Panels/Toast");
  image.color = {1, 1, 1, 0};
  image.raycastTarget = false;
  // The text box is 464 by 96, a margin of 24 at the sides and 8 above and below.
  GameObject& line = ui::createElement(strip, "Message", {0, 0}, shell_settings::kToastSize - Vec2(48, 16));
  auto& text = line.addComponent<ui::Text>();
  text.font = "fonts/Quicksand-Bold";
  text.fontSize = 38;
  text.color = {1, 1, 1, 0};
  auto& overlay = strip.addComponent<ToastOverlay>();
  overlay.strip = &image;
  overlay.label = &text;
  return strip;
}

}  // namespace vl
