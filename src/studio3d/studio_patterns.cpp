// Patterns and diamonds: the pattern layer over parts 0 to 2 with its shared
// tint, and the one colored diamond at the front part's marker.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/anim/model_instance.h"
#include "platform/core/tween.h"
#include "shell/global_values.h"
#include "studio3d/game_manager.h"
#include "studio3d/shoe_assembly.h"

namespace vl {

namespace {
constexpr float kMenuSlideSeconds = 0.707f;

}  // namespace

Material GameManager::patternLayer(const Color& tint) const {
  return vl::patternLayer(Mat1, texture, tint);
}

void GameManager::Patternpanel() {
  beginMenuAwayFromDiamond();
  if (PatternMenu) {
    PatternMenu->setActive(true);
    // It slides from wherever it rests; the other menus park it at PanelPosS.
    if (PanelPosF) tween::moveLocal(*PatternMenu, PanelPosF->transform().localPosition(), kMenuSlideSeconds).replaceRunning();
  }
  if (Menu) {
    Menu->setActive(false);
    if (PanelPosS) Menu->transform().setLocalPosition(PanelPosS->transform().localPosition());
  }
  if (diamondsMenu) {
    if (PanelPosS) diamondsMenu->transform().setLocalPosition(PanelPosS->transform().localPosition());
    diamondsMenu->setActive(false);
  }
  selectedCat = kPatternCategory;
  if (PatternMenu) showMenuPictures(*PatternMenu, kPatternCategory);
  // The patterns decode in the background while the menu slides in, so the
  // pick finds its texture ready instead of decoding it in the tap's frame.
  std::vector<std::string> paths;
  for (int i = 0, n = studioItemCount(kPatternCategory); i < n; ++i) paths.push_back(studioMeshPath(kPatternCategory, i));
  const std::vector<std::string_view> views(paths.begin(), paths.end());
  prefetchPictures(views);
}

void GameManager::Pattern() {
  closeColorPallete();
  playClip(kClipClick);
  const int i = pressedIndex();
  const StudioEditState before = editState();
  layChosenPattern(i);
  if (PatternMenu) highlightItem(*PatternMenu, i);
  keepStep(before);
}

void GameManager::layChosenPattern(int i) {
  patternNum = i;
  texture = loadPicture(studioMeshPath(kPatternCategory, i));
  const Color tint = patternTintInForce();
  for (int k = 0; k < kPatternedParts && k < static_cast<int>(ActivePart.size()); ++k) {
    GameObject* model = ActivePart[k].get();
    if (!model) continue;
    // The base stays, any earlier pattern layer is replaced.
    layPattern(*model, patternLayer(tint), PatternReach::everySubMesh);
  }
  selectedIndexRecord[kPatternCategory] = i;
  setCategoryIcon(kPatternCategory, i);
  patternShow = true;
}

void GameManager::applyPatternTint(const Color& tint) {
  for (int k = 0; k < kPatternedParts && k < static_cast<int>(ActivePart.size()); ++k) {
    GameObject* model = ActivePart[k].get();
    if (!model) continue;
    tintPattern(*model, tint);
  }
  PatternColor = tint;
  patternColorOn = true;
}

void GameManager::DiamondsMenu() {
  moveMenuButtons();
  closeColorPallete();
  ZoomIN();
  GlobalValues::DiamondToOther = true;
  playClip(kClipMenuOpen);
  if (Menu) Menu->setActive(false);
  if (PatternMenu) PatternMenu->setActive(false);
  if (diamondsMenu) {
    diamondsMenu->setActive(true);
    if (PanelPosS) diamondsMenu->transform().setLocalPosition(PanelPosS->transform().localPosition());
    if (PanelPosF) tween::moveLocal(*diamondsMenu, PanelPosF->transform().localPosition(), kMenuSlideSeconds).replaceRunning();
  }
  if (PatternMenu && PanelPosS) PatternMenu->transform().setLocalPosition(PanelPosS->transform().localPosition());
  selectedCat = kDiamondCategory;
  if (diamondsMenu) showMenuPictures(*diamondsMenu, kDiamondCategory);
}

void GameManager::Diamonds() {
  closeColorPallete();
  playClip(kClipClick);
  const int i = pressedIndex();
  GlobalValues::diamondClick = true;
  const StudioEditState before = editState();
  chooseDiamond(i);
  if (diamondsMenu) highlightItem(*diamondsMenu, i);
  keepStep(before);
}

void GameManager::chooseDiamond(int i) {
  DiamondIndex = i;
  GameObject* holder = frontHolder();
  if (holder) {
    if (GameObject* old = holder->child(1)) {
      old->setActive(false);
      old->destroy();
    }
    // The old diamond stays a child until the frame ends, so the new one is
    // found by reference, never by its index.
    diamondF = placeDiamond(*ActivePart[2], i, diamondColor);
  }
  selectedIndexRecord[kDiamondCategory] = i;
  setCategoryIcon(kDiamondCategory, i);
}

void GameManager::applyDiamondColor(const Color& color) {
  // A color picked while no diamond exists is dropped.
  if (!diamondF) return;
  colorDiamond(*diamondF, color);
  diamondColor = color;
}

}  // namespace vl
