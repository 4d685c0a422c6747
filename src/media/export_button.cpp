/*
 * Turns a tap on a pill into a call of the scene's `start`, then follows the shared export status
 * by polling it. The click names an operation that the constructor binds, so both strings must
 * match. The tap handler marks the run as this button's; `update` then moves the bar and label
 * from the status and hands the final outcome to a line that hides itself on a timer.
 */
#include "media/export_button.h"

#include <algorithm>
#include <cmath>

#include "media/design_export.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace vl {

namespace {
constexpr Color kFillColor{1.0f, 0.80f, 0.35f, 0.85f};
constexpr Color kLabelColor{1, 1, 1, 1};
constexpr Color kStatusColor{0.42f, 0.20f, 0.58f, 1};
constexpr float kInset = 8;
}  // namespace

std::string exportPercent(const ExportStatus& status) {
  // Rounds down, so 0.996 reads "99%" and "100%" appears only at full progress.
  return std::to_string(int(std::floor(std::clamp(status.progress, 0.0f, 1.0f) * 100))) + "%";
}

std::string exportOutcome(const ExportStatus& status) {
  if (status.stage == ExportStage::saved) return "Saved to Pictures";
  if (status.stage == ExportStage::failed) return status.failure;
  return {};
}

ExportButton::ExportButton() { bind("Export", [this] { Export(); }); }

void ExportButton::Export() {
  if (!start) return;
  if (exportStatus().running()) {
    // One export at a time in the whole game. Ours keeps counting on the
    // pill; another one's tap must not look like a dead button.
    if (!mine_) showStatus(kExportBusyLine);
    return;
  }
  // Nothing else runs, so a false start failed at once: that is reported too.
  start();
  mine_ = true;
  reported_ = false;
  cancelInvoke("HideExportStatus");
  if (statusLine) statusLine->setActive(false);
}

void ExportButton::update() {
  if (shownWhile && button) {
    const bool show = shownWhile();
    if (button->activeSelf() != show) button->setActive(show);
  }
  const ExportStatus& st = exportStatus();
  const bool running = mine_ && st.running();
  if (fill) {
    fill->setActive(running);
    if (RectTransform* r = fill->transform().rect()) r->size.x = fillWidth * std::clamp(st.progress, 0.0f, 1.0f);
  }
  if (label) label->text = running ? exportPercent(st) : "Export";
  // `reported_` lets an outcome through once per run. Without it every frame would show the line
  // again and restart its timer, so it would never hide.
  if (!mine_ || reported_ || running) return;
  if (st.stage != ExportStage::saved && st.stage != ExportStage::failed) return;
  reported_ = true;
  showStatus(exportOutcome(st));
}

void ExportButton::showStatus(const std::string& line) {
  if (statusText) statusText->text = line;
  if (statusLine) statusLine->setActive(true);
  // Drops the timer of an earlier line: a line shown 3 seconds after another would otherwise
  // vanish after 1 second instead of 4.
  cancelInvoke("HideExportStatus");
  invoke("HideExportStatus", kExportStatusSeconds, [this] {
    if (statusLine) statusLine->setActive(false);
  });
}

ExportButton& addExportButton(GameObject& canvas, Vec2 pos, Vec2 size, std::function<bool()> start,
                              std::function<bool()> shownWhile) {
  // The component sits on the holder, not on the pill, so `update` can still bring back a pill
  // that `shownWhile` has hidden.
  GameObject& holder = ui::createElement(canvas, "Export", pos, {0, 0});
  auto& e = holder.addComponent<ExportButton>();
  e.start = std::move(start);
  e.shownWhile = std::move(shownWhile);

  GameObject& pill = ui::createElement(holder, "ExportButton", {0, 0}, size);
  pill.addComponent<ui::Image>().setSprite("UI/Panels/Toast");
  pill.addComponent<ui::Button>().addOnClick({&e, "Export", {}});
  e.button = &pill;

  e.fillWidth = size.x - 2 * kInset;
  // Placed at the inner left edge with its pivot there, so a growing width extends to the right
  // only. A pill 200 wide has an inner width of 184: the bar starts at -92 and is 92 wide at half
  // progress.
  GameObject& fill = ui::createElement(pill, "Fill", {-0.5f * e.fillWidth, 0}, {0, size.y - 2 * kInset});
  fill.transform().rect()->pivot = {0, 0.5f};
  auto& fi = fill.addComponent<ui::Image>();
  fi.color = kFillColor;
  fi.raycastTarget = false;
  fill.setActive(false);
  e.fill = &fill;

  GameObject& label = ui::createElement(pill, "Label", {0, 2}, {size.x - 20, size.y - 12});
  auto& lt = label.addComponent<ui::Text>();
  lt.text = "Export";
  lt.fontSize = 28;
  lt.color = kLabelColor;
  e.label = &lt;

  // Right-aligned under the pill, so a button near the screen's right edge
  // keeps its whole line on screen.
  constexpr float kStatusWidth = 320;
  // For a pill 200 wide the centre is at -60, so the right edge is at -60 + 160 = 100, level with
  // the pill's.
  GameObject& status =
      ui::createElement(holder, "ExportStatus", {0.5f * (size.x - kStatusWidth), -0.5f * size.y - 26}, {kStatusWidth, 40});
  auto& st = status.addComponent<ui::Text>();
  st.hAlign = gfx::HAlign::right;
  st.font = "fonts/Quicksand-Bold";
  st.fontSize = 24;
  st.color = kStatusColor;
  status.setActive(false);
  e.statusLine = &status;
  e.statusText = &st;
  return e;
}

}  // namespace vl
