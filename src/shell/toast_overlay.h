#pragma once
// A toast overlay: a dark rounded strip with one line of text that any scene
// puts on its canvas for short notices ("Saved!", "No designs yet").
//
//   GameObject& toast = createToastOverlay(canvas);   // once, when building
//   toast.getComponent<ToastOverlay>()->show("Saved!");
//   // or from a button / delayed call: operation "ShowToast" with the text
//
// The strip and its text rest fully transparent. `show` writes the message
// and runs two toasts of the main camera's FadeInOut (shell/fade_in_out.h)
// on the overlay itself: strip and text fade in over one second, stay two
// seconds and vanish at once. A second `show` while one is up restarts the notice
// with the new text. The overlay never takes touches, so it blocks nothing
// beneath it.
//
// Depends on FadeInOut on the main camera; without one the text is written
// and nothing shows (a log line).
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace vl {

class ToastOverlay : public Component {
 public:
  Ref<ui::Image> strip;
  Ref<ui::Text> label;

  void awake() override;
  void show(std::string_view message);

 private:
  RoutineId stripToast_ = 0;
  RoutineId textToast_ = 0;
};

// A strip named `name` as the last child of `canvas`, at `position`, hidden
// until shown. The strip carries the ToastOverlay; its child 0 is the text.
GameObject& createToastOverlay(GameObject& canvas, std::string name = "Toast");
GameObject& createToastOverlay(GameObject& canvas, std::string name, Vec2 position);

}  // namespace vl
