/*
 * Builds menu elements in layers: button extends picture, heading stacks two texts, and
 * soundButton puts two pictures under one clickable element. Each builder returns what it made, so
 * the caller can go on adjusting it.
 */
#include "shell/home_ui.h"

#include "platform/core/game_object.h"

namespace vl::home_ui {

GameObject& picture(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view sprite) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, size);
  auto& image = o.addComponent<ui::Image>();
  image.setSprite(sprite);
  // The sprite keeps its proportions, so size is the box it fits into rather than its exact shape.
  image.preserveAspect = true;
  return o;
}

GameObject& button(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view sprite, Action onClick) {
  GameObject& o = picture(parent, std::move(name), pos, size, sprite);
  o.addComponent<ui::Button>().addOnClick(std::move(onClick));
  return o;
}

GameObject& text(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view line, float fontSize,
                 Color color, std::string_view font) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, size);
  auto& t = o.addComponent<ui::Text>();
  // The views are copied into strings, so the caller's text need not outlive this call.
  t.text = std::string(line);
  t.fontSize = fontSize;
  t.color = color;
  t.font = std::string(font);
  return o;
}

GameObject& heading(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view line, float fontSize,
                    Color color, Color shadow) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, size);
  // The shadow is made first so that the text lies over it. Its drop grows with the font: size 50
  // puts it 4 units lower.
  text(o, "Shadow", {0, -fontSize * 0.08f}, size, line, fontSize, shadow);
  text(o, "Text", {0, 0}, size, line, fontSize, color);
  return o;
}

SoundButton soundButton(GameObject& parent, Vec2 pos, Vec2 size, Action onClick) {
  GameObject& b = ui::createElement(parent, "BtnSound", pos, size);
  b.addComponent<ui::Button>().addOnClick(std::move(onClick));
  GameObject& on = picture(b, "SoundOn", {0, 0}, size, "UI/Buttons/SoundOn");
  GameObject& off = picture(b, "SoundOff", {0, 0}, size, "UI/Buttons/SoundOff");
  // Starts in the sounds-on look; the menu's start step must apply the stored switch.
  off.setActive(false);
  return {&b, &on, &off};
}

}  // namespace vl::home_ui
