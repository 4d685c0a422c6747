// The visit: editing and finished states, the two menu toggles, confetti,
// the save and proceed panels, the notice line and the way out to the shop.
#include <span>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/gfx/render_components.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio3d/game_manager.h"
#include "studio3d/save_model.h"

namespace vl {

namespace {
constexpr float kConfettiHopSeconds = 3.0f;
constexpr float kToastSeconds = 2.0f;
constexpr float kColorButtonAside = 90;  // how far Done moves the color button left of its rest

void setChildActive(const Ref<GameObject>& group, int index, bool active) {
  if (GameObject* c = group ? group->child(index) : nullptr) c->setActive(active);
}
}  // namespace

void GameManager::Done() {
  closeColorPallete();
  ZoomIN();
  GlobalValues::Done = true;
  if (ConfettiParent) {
    ConfettiParent->setActive(true);
    if (GameObject* effect = ConfettiParent->child(0))
      if (auto* emitter = effect->getComponent<ParticleEmitter>()) emitter->play();
    // A second done restarts the hops rather than running two side by side.
    if (confetti_) stopRoutine(confetti_);
    confetti_ = startRoutine(confettiShow());
  }
  if (Menu) Menu->setActive(false);
  if (PatternMenu) PatternMenu->setActive(false);
  if (diamondsMenu) diamondsMenu->setActive(false);
  setChildActive(inGameButtons, 1, true);
  setChildActive(inGameButtons, 3, true);
  setChildActive(inGameButtons, 5, false);
  setChildActive(inGameButtons, 4, false);
  setChildActive(inGameButtons, 0, false);
  closeColorPallete();
  if (ColorButton) {
    // The step aside is measured from where a menu rests the button, never
    // from where it stands now: after an Edit it still stands aside, and a
    // step from there would walk it further left at every Done.
    const Vec3 p = colorButtonRest();
    tween::moveLocal(*ColorButton, {p.x - kColorButtonAside, p.y, 0}, 0.33f).replaceRunning();
  }
  if (mainMenuAnimationButton) tween::scale(*mainMenuAnimationButton, Vec3(0), 0.5f).replaceRunning();
  GlobalValues::MainMenuanimation = false;
  MainMenuAnimation();
  if (MainButton) tween::moveWorld(*MainButton, colorPosB, 0.5f).replaceRunning();
}

void GameManager::Edit() {
  if (ConfettiParent) ConfettiParent->setActive(false);
  ZoomOUT();
  GlobalValues::Done = false;
  setChildActive(inGameButtons, 1, false);
  setChildActive(inGameButtons, 5, true);
  setChildActive(inGameButtons, 4, true);
  setChildActive(inGameButtons, 0, true);
  setChildActive(inGameButtons, 3, false);
  if (mainMenuAnimationButton) tween::scale(*mainMenuAnimationButton, Vec3(1), 0.5f).replaceRunning();
  GlobalValues::MainMenuanimation = true;
  MainMenuAnimation();
}

Routine GameManager::confettiShow() {
  for (;;) {
    Ref<GameObject> parent = ConfettiParent;
    if (!parent) co_return;
    const int places = parent->childCount();
    if (places > 1) {
      const int r = random().range(1, places);
      GameObject* effect = parent->child(0);
      GameObject* place = parent->child(r);
      if (effect && place) effect->transform().setPosition(place->transform().position());
    }
    co_await waitSeconds(kConfettiHopSeconds);
  }
}

namespace {
constexpr const char* kShowPicture = "3D/UI_new/Main1_23";  // on a toggle whose group is hidden
constexpr const char* kHidePicture = "3D/UI_new/Main1_24";  // on a toggle whose group shows

// A group the flag says is hidden starts hidden, so the toggle's first press
// of a later visit shows it instead of "showing" what is already there.
void showAsStored(GameObject* group, bool hidden, ui::Image* picture) {
  if (group) group->transform().setLocalScale(Vec3(hidden ? 0.0f : 1.0f));
  if (picture) picture->setSprite(hidden ? kShowPicture : kHidePicture);
}
}  // namespace

void GameManager::showTogglesAsStored() {
  showAsStored(MainMenu.get(), GlobalValues::MainMenuanimation, rightButtons.get());
  showAsStored(inGameButtons.get(), GlobalValues::InGameButtonsOn, leftButtons.get());
}

void GameManager::toggleGroup(GameObject* group, bool& hiddenFlag, ui::Image* picture, int clip) {
  closeColorPallete();
  playClip(clip);
  const bool wasHidden = hiddenFlag;
  if (group) {
    if (wasHidden)
      tween::scale(*group, Vec3(1), 0.5f).ease(Ease::easeSpring).replaceRunning();
    else
      tween::scale(*group, Vec3(0), 0.1f).replaceRunning();
  }
  hiddenFlag = !wasHidden;
  if (picture) picture->setSprite(wasHidden ? kHidePicture : kShowPicture);
}

void GameManager::MainMenuAnimation() {
  toggleGroup(MainMenu.get(), GlobalValues::MainMenuanimation, rightButtons.get(), kClipMenuOpen);
}

void GameManager::InGameButtonAnimation() {
  toggleGroup(inGameButtons.get(), GlobalValues::InGameButtonsOn, leftButtons.get(), kClipClick);
}

void GameManager::OpenSavePanel() {
  if (!SavePanel) return;
  SavePanel->setActive(true);
  tween::scale(*SavePanel, Vec3(1), 0.5f).ease(Ease::easeSpring).replaceRunning();
}

void GameManager::closeSavePanel() {
  if (!SavePanel) return;
  tween::scale(*SavePanel, Vec3(0), 0.25f).replaceRunning().onComplete(*this, "savePanelOff");
}

void GameManager::savePanelOff() {
  if (SavePanel) SavePanel->setActive(false);
}

void GameManager::SaveModel() {
  // One frame writes the whole record, so the store commits it as one.
  const StudioDesign design{pickerColor, Part, patternNum, savedPatternTint(), DiamondIndex, diamondColor,
                            static_cast<bool>(diamondF)};
  saveStudioDesign(preferences(), design);
  SaveButtonClick = true;
  exit();
}

void GameManager::exit() {
  GlobalValues::destroyShoe = 0;
  playClip(kClipClick);
  leaveStudioStore(preferences(), SaveButtonClick);
  SaveButtonClick = false;
  engine().loadScene(scenes::kShop);
}

void GameManager::ProceedInventory() {
  GlobalValues::Proceed = true;
  engine().loadScene(scenes::kShop);
}

void GameManager::cancelInventory() {
  playClip(kClipClick);
  if (Inventory) Inventory->setActive(false);
}

void GameManager::OpenInventory() {
  playClip(kClipClick);
  if (!Inventory) return;
  Inventory->setActive(true);
  Inventory->transform().setLocalScale(Vec3(0.6f));
  tween::scale(*Inventory, Vec3(1), 0.4f).ease(Ease::easeOutBack).replaceRunning();
}

void GameManager::showToast(const std::string& toastMsg) {
  if (!toast) return;
  if (auto* text = toast->getComponentInChildren<ui::Text>(true)) text->text = toastMsg;
  toast->setActive(true);
  // A newer notice gets its full two seconds.
  cancelInvoke("HideToast");
  invoke("HideToast", kToastSeconds);
}

void GameManager::HideToast() {
  if (toast) toast->setActive(false);
}

}  // namespace vl
