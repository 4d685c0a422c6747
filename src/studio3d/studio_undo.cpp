// The studio's steps back and forward: the edit state captured from the shoe,
// brought back through the steps the player's taps take, and the two round
// buttons that dim while there is no step to take.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "studio3d/game_manager.h"
#include "studio3d/shoe_assembly.h"

namespace vl {

namespace {

constexpr float kDimmedAlpha = 0.4f;

void showStepAvailable(const Ref<GameObject>& button, bool available) {
  if (!button) return;
  if (auto* b = button->getComponent<ui::Button>()) b->interactable = available;
  if (auto* image = button->getComponent<ui::Image>()) image->color.a = available ? 1.0f : kDimmedAlpha;
}

}  // namespace

StudioEditState GameManager::editState() const {
  StudioEditState s = initialStudioEditState();
  for (int k = 0; k < kPartCount; ++k) {
    if (k < static_cast<int>(Part.size())) s.parts[k] = Part[k];
    if (k >= static_cast<int>(pickerColor.size())) continue;
    const std::vector<Color>& colors = pickerColor[k];
    for (int j = 0; j < kPartColorSlots && j < static_cast<int>(colors.size()); ++j) s.partColors[k][j] = colors[j];
  }
  s.patternShown = patternShow;
  s.pattern = patternNum;
  s.patternTinted = patternColorOn;
  s.patternTint = PatternColor;
  s.diamond = DiamondIndex;
  s.diamondColor = diamondColor;
  return s;
}

void GameManager::applyEditState(const StudioEditState& s) {
  // Before the start step there is no shoe to bring anywhere.
  if (static_cast<int>(ActivePart.size()) < kPartCount || static_cast<int>(pickerColor.size()) < kPartCount) return;
  const StudioEditState now = editState();

  // Colors and the tint first, so an exchanged model or a laid pattern takes
  // the colors of the state it belongs to.
  for (int k = 0; k < kPartCount; ++k) pickerColor[k].assign(s.partColors[k].begin(), s.partColors[k].end());
  PatternColor = s.patternTint;
  patternColorOn = s.patternTinted;

  if (s.patternShown && (!now.patternShown || s.pattern != now.pattern)) {
    layChosenPattern(s.pattern);
  } else if (!s.patternShown && now.patternShown) {
    for (int k = 0; k < kPatternedParts; ++k)
      if (GameObject* model = ActivePart[k].get()) clearPattern(*model);
    patternShow = false;
    patternNum = s.pattern;
    texture = nullptr;
    selectedIndexRecord[kPatternCategory] = s.pattern;
    setCategoryIcon(kPatternCategory, s.pattern);
  } else if (s.patternShown) {
    for (int k = 0; k < kPatternedParts; ++k)
      if (GameObject* model = ActivePart[k].get()) tintPattern(*model, patternTintInForce());
  }
  if (menuShowing(PatternMenu)) highlightItem(*PatternMenu, selectedIndexRecord[kPatternCategory]);

  for (int k = 0; k < kPartCount; ++k) {
    if (s.parts[k] == Part[k]) continue;
    exchangePart(k, s.parts[k]);
    if (menuShowing(Menu) && selectedCat == k) highlightItem(*Menu, s.parts[k]);
  }
  for (int k = 0; k < kPartCount; ++k)
    if (GameObject* model = ActivePart[k].get()) colorSubMeshes(*model, pickerColor[k]);

  const bool gemChanges = s.diamond != now.diamond || s.diamondColor != now.diamondColor;
  diamondColor = s.diamondColor;
  if (s.diamond != now.diamond) {
    chooseDiamond(s.diamond);
    if (menuShowing(diamondsMenu)) highlightItem(*diamondsMenu, s.diamond);
  } else if (diamondF) {
    colorDiamond(*diamondF, diamondColor);
  }
  // The gem is changed from the close view, which the diamond menu opens; a
  // step that changes it from afar goes there too, and the next part or
  // pattern menu comes back out as after the diamond menu.
  if (gemChanges && !GlobalValues::DiamondToOther && !GlobalValues::Done) {
    ZoomIN();
    GlobalValues::DiamondToOther = true;
  }
}

void GameManager::keepStep(const StudioEditState& before) {
  if (editState() != before) history_.record(before);
}

void GameManager::Undo() { stepTo(history_.undo(editState())); }

void GameManager::Redo() { stepTo(history_.redo(editState())); }

void GameManager::stepTo(const std::optional<StudioEditState>& state) {
  if (!state) return;
  closeColorPallete();
  playClip(kClipClick);
  // A drag still under the finger starts a step of its own from here.
  colorStepOpen_ = false;
  applyEditState(*state);
  refreshStepButtons();
}

void GameManager::refreshStepButtons() {
  showStepAvailable(UndoButton, history_.canUndo());
  showStepAvailable(RedoButton, history_.canRedo());
}

bool GameManager::keyReaches(const Ref<GameObject>& button) const {
  if (!button || !button->activeInHierarchy()) return false;
  for (GameObject* o = ui::hitTest(ui::screenCentre(*button)); o; o = o->parent())
    if (o == button.get()) return true;
  return false;
}

}  // namespace vl
