#pragma once
// The "Export" button of a studio's finished design: a pill bound to the
// operation `Export`, which starts the scene's export (media/design_export.h).
// While the export runs the pill fills from the left and its label counts
// the percentage; then the line under it says "Saved to Pictures" or what
// went wrong, for a few seconds. A press while its own export runs is
// refused (nothing restarts) and the pill keeps counting; a press while an
// export started elsewhere is still running (one from My Designs that goes
// on after its scene) starts nothing either, and the line says
// kExportBusyLine for a few seconds.
//
// Built by addExportButton as one holder (kept active, carrying the
// component) with two children:
//   ExportButton  the pill: its "Fill" bar and its "Label"
//   ExportStatus  the outcome line, hidden until an export of this button ends
// With `shownWhile` set, the holder shows the pill only while it is true (a
// studio's finished state); without, the scene shows and hides the pill.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace vl {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class ExportButton : public Component {
 public:
  ExportButton();

  // Starts this scene's export (false: it failed at once).
  std::function<bool()> start;
  std::function<bool()> shownWhile;

  Ref<GameObject> button;
  Ref<GameObject> fill;      // anchored left; its width follows the progress
  float fillWidth = 0;       // the pill's inner width
  Ref<ui::Text> label;
  Ref<GameObject> statusLine;
  Ref<ui::Text> statusText;

  void Export();
  void update() override;

 private:
  bool mine_ = false;  // the running or last export was started here
  bool reported_ = false;
  void showStatus(const std::string& line);
};

inline constexpr float kExportStatusSeconds = 4;
// What a view of an export says when a tap finds another one still running.
inline constexpr const char* kExportBusyLine = "A picture is still being saved";

// The words the button and any other view of an export show: "42%" while
// it runs, then "Saved to Pictures" or what went wrong (empty before).
struct ExportStatus;
std::string exportPercent(const ExportStatus& status);
std::string exportOutcome(const ExportStatus& status);

// `pos`, `size`: the pill's place and size on `canvas`; the outcome line
// lies under it.
ExportButton& addExportButton(GameObject& canvas, Vec2 pos, Vec2 size, std::function<bool()> start,
                              std::function<bool()> shownWhile = {});

}  // namespace vl
