// Coloring: the color button, the sub-mesh chooser, the palette and the
// per-frame step that hands a picked color to whatever menu is showing.
#include "platform/ui/color_picker.h"
#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "shell/global_values.h"
#include "studio3d/game_manager.h"

namespace vl {

namespace {
constexpr int kSubMeshButtons = 4;
constexpr float kPaletteSlideSeconds = 0.5f;

GameObject* subMeshButton(const Ref<GameObject>& chooser, int i) {
  GameObject* row = chooser ? chooser->child(2) : nullptr;
  return row ? row->child(i) : nullptr;
}
}  // namespace

// With the part menu showing, the color could go to one of several sub-meshes, so the chooser
// opens first and coloredPart leads on to the palette; otherwise the palette opens at once.
void GameManager::checkPallete() {
  playClip(kClipClick);
  if (menuShowing(Menu)) {
    if (SubBasePanel) {
      if (GameObject* overlay = SubBasePanel->parent()) overlay->setActive(true);
      SubBasePanel->setActive(true);
    }
    SubButtonsSelection();
  } else {
    OpenColorPallete();
    ClosesubBasePanel();
  }
}

void GameManager::SubButtonsSelection() {
  if (selectedCat < 0 || selectedCat >= static_cast<int>(ActivePart.size())) return;
  backTemp = ActivePart[selectedCat];
  childCount = backTemp ? backTemp->childCount() : 0;
  // This only switches buttons on; closeColorPallete switches them all off. With that call in
  // between, a part with two children shows buttons 0 and 1 even if the part before it had three.
  for (int i = 0; i < childCount && i < kSubMeshButtons; ++i)
    if (GameObject* b = subMeshButton(SubBasePanel, i)) b->setActive(true);
  // A fourth sub-mesh is the part's metal or stitching: it keeps its color.
  if (GameObject* b = subMeshButton(SubBasePanel, 3)) b->setActive(false);
}

void GameManager::coloredPart(int i) {
  InnerBackCheck = i;
  if (SubBasePanel) SubBasePanel->setActive(false);
  OpenColorPallete();
}

void GameManager::OpenColorPallete() {
  if (!ColorPallete) return;
  if (GameObject* overlay = ColorPallete->parent()) overlay->setActive(true);
  playClip(kClipPaletteOpen);
  GlobalValues::PanelCheck = true;
  ColorPallete->setActive(true);
  if (colorPalletePos)
    tween::moveLocal(*ColorPallete, colorPalletePos->transform().localPosition(), kPaletteSlideSeconds).replaceRunning();
}

// Clearing markerClicked drops a pick not yet applied, since changeColor returns at once without
// it. Callers that change the shoe close the palette first, so a late pick cannot land on the new
// choice.
void GameManager::closeColorPallete() {
  if (ColorPallete)
    if (GameObject* overlay = ColorPallete->parent()) overlay->setActive(false);
  playClip(kClipPanelClose);
  GlobalValues::markerClicked = false;
  for (int i = 0; i < kSubMeshButtons; ++i)
    if (GameObject* b = subMeshButton(SubBasePanel, i)) b->setActive(false);
  GlobalValues::PanelCheck = false;
  if (ColorPallete) ColorPallete->setActive(false);
  ClosesubBasePanel();
  if (ColorPallete && colorPalletePosS) {
    // The opening slide must stop before the palette is parked, or it would go on moving it away
    // from there.
    tween::cancel(*ColorPallete);
    ColorPallete->transform().setLocalPosition(colorPalletePosS->transform().localPosition());
  }
}

void GameManager::ClosesubBasePanel() {
  playClip(kClipPanelClose);
  if (!SubBasePanel) return;
  SubBasePanel->setActive(false);
  if (GameObject* overlay = SubBasePanel->parent()) overlay->setActive(false);
}

void GameManager::changeColor() {
  if (!GlobalValues::markerClicked) return;
  // Taken before any color is written, because editState reads the very fields the branches below
  // change.
  const StudioEditState before = editState();
  const Color picked = cColor ? cColor->color() : Color::white();
  if (menuShowing(Menu)) {
    const int c = selectedCat;
    if (c >= 0 && c < static_cast<int>(ActivePart.size()) && InnerBackCheck >= 0) {
      backTemp = ActivePart[c];
      std::vector<Color>& colors = pickerColor[c];
      if (InnerBackCheck < static_cast<int>(colors.size())) {
        // Stored before the renderer is looked for, so the color is kept even when the model has
        // no such child to show it.
        colors[InnerBackCheck] = picked;
        GameObject* sub = backTemp ? backTemp->child(InnerBackCheck) : nullptr;
        rendBack = sub ? sub->getComponent<MeshRenderer>() : nullptr;
        if (rendBack) rendBack->material().color = colors[InnerBackCheck];
      }
    }
  } else if (menuShowing(diamondsMenu)) {
    applyDiamondColor(picked);
  } else if (menuShowing(PatternMenu)) {
    if (patternShow) applyPatternTint(picked);
  }
  // Cleared even when no menu took the pick, so it cannot color a menu opened later.
  GlobalValues::markerClicked = false;
  // A drag recolors on every frame it moves; only its first change is a step,
  // so one step back undoes the whole drag.
  if (editState() == before) return;
  // A drag from A through B to C records A at the first change and nothing at the second, so Undo
  // returns to A. If stepTo runs in mid-drag it clears the flag, and the next change records
  // again.
  if (!colorStepOpen_) history_.record(before);
  colorStepOpen_ = pickerHeld();
}

bool GameManager::pickerHeld() const { return cColor && cColor->activeArea() != ColorPicker::Area::none; }

}  // namespace vl
