#pragma once
// Small builders for the menus' canvases (home screen, 2D hub and the 2D
// rooms): a picture, a picture that is a button, a line of text, and the
// sound switch with its two pictures. Each makes one UI element as the last
// child of `parent`, named as given.
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/operation.h"
#include "platform/ui/ui.h"

namespace vl::home_ui {

GameObject& picture(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view sprite);
GameObject& button(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view sprite, Action onClick);
GameObject& text(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view line, float fontSize,
                 Color color, std::string_view font = "fonts/Comfortaa-Bold");
// A heading: the text over a soft offset copy of itself in `shadow`.
GameObject& heading(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view line, float fontSize,
                    Color color, Color shadow);

// The sound button: an element named "BtnSound" whose children are
// "SoundOn" (child 0) and "SoundOff" (child 1, lying over it and hidden).
struct SoundButton {
  GameObject* button;
  GameObject* soundOn;
  GameObject* soundOff;
};
SoundButton soundButton(GameObject& parent, Vec2 pos, Vec2 size, Action onClick);

}  // namespace vl::home_ui
