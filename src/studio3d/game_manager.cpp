// The studio's start, its per-frame step and the part menus: opening a menu,
// exchanging a part's model, and the helpers the other studio files share.
#include "studio3d/game_manager.h"

#include <algorithm>
#include <string>

#include "platform/gfx/camera.h"
#include "platform/ui/color_picker.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/anim/model_instance.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/undo_keys.h"
#include "studio3d/shoe_assembly.h"
#include "studio3d/stored_design.h"

namespace vl {

namespace {

constexpr float kItemSmall = 0.9f;
constexpr float kItemLarge = 1.1f;
constexpr float kItemScaleSeconds = 0.33f;
constexpr float kMenuSlideSeconds = 0.707f;
constexpr float kColorButtonSeconds = 0.5f;
constexpr float kMainButtonSeconds = 0.33f;
constexpr float kBounceHeight = 0.1f;
constexpr float kBounceSeconds = 0.5f;


// A missing picture would draw as a plain rectangle: it hides instead, and the
// item's number (child 1), when it has one, stands in.
void showPicture(GameObject& holder, GameObject* pictureObject, PictureRef picture) {
  const bool valid = picture && picture->isValid();
  if (auto* image = pictureObject ? pictureObject->getComponent<ui::Image>() : nullptr) {
    image->sprite = std::move(picture);
    image->color.a = valid ? 1.0f : 0.0f;
  }
  if (GameObject* number = holder.childCount() > 1 ? holder.child(1) : nullptr)
    if (number->name() == "Number") number->setActive(!valid);
}

}  // namespace

std::string studioMeshPath(int category, int item) { return shoeMeshPath(category, item); }

PictureRef studioMenuPicture(int category, int item) {
  const std::string path = "3D/Menu/" + std::to_string(category) + "/" + std::to_string(item);
  if (Resources::locate(path, ResourceKind::picture)) return loadPicture(path);
  // Without drawn menu pictures a pattern still shows itself; the other items
  // keep their numbered slot.
  if (category == GameManager::kPatternCategory) return loadPicture(studioMeshPath(category, item));
  return loadPicture(path);
}

int studioItemCount(int category) {
  const ResourceKind kind = category == GameManager::kPatternCategory ? ResourceKind::picture : ResourceKind::model;
  return static_cast<int>(Resources::list("3D/Meshes/" + std::to_string(category), kind).size());
}

void GameManager::awake() {
  bind("MenuSelection", [this](const Arg&) { MenuSelection(); });
  bind("BackMenu", [this] { BackMenu(); });
  bind("checkPallete", [this] { checkPallete(); });
  bind("SubButtonsSelection", [this] { SubButtonsSelection(); });
  bind("coloredPart", [this](const Arg& a) {
    if (const int* i = std::get_if<int>(&a)) coloredPart(*i);
  });
  bind("OpenColorPallete", [this] { OpenColorPallete(); });
  bind("closeColorPallete", [this] { closeColorPallete(); });
  bind("ClosesubBasePanel", [this] { ClosesubBasePanel(); });
  bind("ZoomIN", [this] { ZoomIN(); });
  bind("ZoomOUT", [this] { ZoomOUT(); });
  bind("changeColor", [this] { changeColor(); });
  bind("Patternpanel", [this] { Patternpanel(); });
  bind("Pattern", [this] { Pattern(); });
  bind("DiamondsMenu", [this] { DiamondsMenu(); });
  bind("Diamonds", [this] { Diamonds(); });
  bind("Done", [this] { Done(); });
  bind("Edit", [this] { Edit(); });
  bind("MainMenuAnimation", [this] { MainMenuAnimation(); });
  bind("InGameButtonAnimation", [this] { InGameButtonAnimation(); });
  bind("OpenSavePanel", [this] { OpenSavePanel(); });
  bind("closeSavePanel", [this] { closeSavePanel(); });
  bind("savePanelOff", [this] { savePanelOff(); });
  bind("SaveModel", [this] { SaveModel(); });
  bind("exit", [this] { exit(); });
  bind("ProceedInventory", [this] { ProceedInventory(); });
  bind("cancelInventory", [this] { cancelInventory(); });
  bind("OpenInventory", [this] { OpenInventory(); });
  bind("showToast", [this](const Arg& a) {
    if (const std::string* s = std::get_if<std::string>(&a)) showToast(*s);
  });
  bind("HideToast", [this] { HideToast(); });
  bind("Undo", [this] { Undo(); });
  bind("Redo", [this] { Redo(); });
}

void GameManager::start() {
  input().setMultiTouchEnabled(false);

  pickerColor.assign(kPartCount, {});
  ActivePart.assign(kPartCount, {});
  Part.assign(kPartCount, 0);
  selectedIndexRecord.assign(kCategoryCount, 0);
  for (int k = 0; k < kPartCount; ++k) {
    for (auto& list : pickerColor) list.push_back(kInitialPartColor);
    GameObject* slot = showObjPanel ? showObjPanel->child(k) : nullptr;
    ActivePart[k] = slot ? slot->child(0) : nullptr;
  }

  playsfx = firstAudioSource();

  GlobalValues::ModelNumber = repairStoredDesignCount(preferences());
  diamondColor = Color::white();
  if (ColorButton) {
    colorPosB = ColorButton->transform().position();
    colorButtonStart_ = ColorButton->transform().localPosition();
  }
  if (MainButton) MainButtonPos = MainButton->transform().position();
  if (showObjPanel) shoeRestY_ = showObjPanel->transform().position().y;
  showTogglesAsStored();
  refreshStepButtons();
}

void GameManager::update() {
  if (ColorPallete && ColorPallete->activeInHierarchy()) changeColor();
  // The drag's step ends with the finger's release.
  if (!pickerHeld()) colorStepOpen_ = false;
  switch (takeUndoKey(input())) {
    case UndoKey::undo:
      if (keyReaches(UndoButton)) Undo();
      break;
    case UndoKey::redo:
      if (keyReaches(RedoButton)) Redo();
      break;
    case UndoKey::none: break;
  }
  refreshStepButtons();
  // The phone's back key leaves as the exit button does, while that button
  // shows and no panel lies over the studio.
  if (input().keyPressed("back") && exitButtonUncovered()) exit();
}

bool GameManager::exitButtonUncovered() const {
  GameObject* exitButton = inGameButtons ? inGameButtons->child(2) : nullptr;
  if (!exitButton || !exitButton->activeInHierarchy()) return false;
  for (const Ref<GameObject>* panel : {&ColorPallete, &SavePanel, &Inventory})
    if (*panel && (*panel)->activeInHierarchy()) return false;
  return true;
}

// --- Shared helpers -----------------------------------------------------------------

int GameManager::pressedIndex() const {
  GameObject* pressed = ui::currentSelected();
  return pressed ? pressed->siblingIndex() : 0;
}

void GameManager::playClip(int slot) {
  if (!playsfx || slot < 0 || slot >= static_cast<int>(audioClips.size()) || !audioClips[slot]) return;
  playsfx->playOneShot(audioClips[slot]);
}

bool GameManager::menuShowing(const Ref<GameObject>& menu) const { return menu && menu->activeSelf(); }

GameObject* GameManager::frontHolder() const {
  if (ActivePart.size() <= 2 || !ActivePart[2]) return nullptr;
  return ActivePart[2]->child(0);
}

Vec3 GameManager::colorButtonRest() const {
  return colorButtonPos ? colorButtonPos->transform().localPosition() : colorButtonStart_;
}

void GameManager::moveMenuButtons() {
  if (ColorButton) {
    ColorButton->setActive(true);
    tween::moveLocal(*ColorButton, colorButtonRest(), kColorButtonSeconds).replaceRunning();
  }
  if (MainButton) tween::moveWorld(*MainButton, MainButtonPos, kMainButtonSeconds).replaceRunning();
}

void GameManager::showMenuPictures(GameObject& menu, int category) {
  GameObject* items = menu.child(0);
  if (!items) return;
  const int recorded = selectedIndexRecord.at(category);
  for (int i = 0; i < items->childCount(); ++i) {
    GameObject* item = items->child(i);
    // A slot hidden for this category stands for no item: it asks for no
    // picture (there is none) and drops the one another category gave it.
    if (!item->activeSelf()) {
      if (auto* image = item->child(0) ? item->child(0)->getComponent<ui::Image>() : nullptr) image->sprite = nullptr;
      continue;
    }
    showPicture(*item, item->child(0), studioMenuPicture(category, i));
    if (i != recorded) tween::scale(*item, Vec3(kItemSmall), kItemScaleSeconds).replaceRunning();
  }
  if (GameObject* item = items->child(recorded)) tween::scale(*item, Vec3(kItemLarge), kItemScaleSeconds).replaceRunning();
}

void GameManager::highlightItem(GameObject& menu, int chosen) {
  GameObject* items = menu.child(0);
  if (!items) return;
  for (int i = 0; i < items->childCount(); ++i)
    tween::scale(*items->child(i), Vec3(i == chosen ? kItemLarge : kItemSmall), kItemScaleSeconds).replaceRunning();
}

void GameManager::setCategoryIcon(int category, int item) {
  GameObject* buttons = MainMenu ? MainMenu->child(0) : nullptr;
  GameObject* button = buttons ? buttons->child(category) : nullptr;
  if (button) showPicture(*button, button->child(0), studioMenuPicture(category, item));
}

// --- The part menu ---------------------------------------------------------------------

void GameManager::beginMenuAwayFromDiamond() {
  moveMenuButtons();
  if (GlobalValues::DiamondToOther) {
    ZoomOUT();
    GlobalValues::DiamondToOther = false;
  }
  closeColorPallete();
  playClip(kClipMenuOpen);
}

void GameManager::MenuSelection() {
  beginMenuAwayFromDiamond();
  if (!Menu) return;
  Menu->setActive(true);
  if (PatternMenu) PatternMenu->setActive(false);
  if (diamondsMenu) diamondsMenu->setActive(false);
  if (PanelPosS) Menu->transform().setLocalPosition(PanelPosS->transform().localPosition());
  if (PanelPosF) tween::moveLocal(*Menu, PanelPosF->transform().localPosition(), kMenuSlideSeconds).replaceRunning();
  if (PatternMenu && PanelPosS) PatternMenu->transform().setLocalPosition(PanelPosS->transform().localPosition());

  // Only category buttons 0 to 3 open this menu; a stray press elsewhere
  // keeps the category a part.
  selectedCat = std::clamp(pressedIndex(), 0, kPartCount - 1);
  rebuildPartItems(selectedCat);
  showMenuPictures(*Menu, selectedCat);
}

void GameManager::rebuildPartItems(int category) {
  // Every part has its own number of models: the menu shows one item per
  // model of the category and hides the rest of its slots.
  GameObject* items = Menu ? Menu->child(0) : nullptr;
  if (!items) return;
  const int count = studioItemCount(category);
  for (int i = 0; i < items->childCount(); ++i) items->child(i)->setActive(i < count);
}

void GameManager::BackMenu() {
  closeColorPallete();
  playClip(kClipClick);
  const int c = selectedCat;
  const int i = pressedIndex();
  if (c < 0 || c >= kPartCount || !showObjPanel || !showObjPanel->child(c)) return;
  const StudioEditState before = editState();
  exchangePart(c, i);
  if (Menu) highlightItem(*Menu, i);
  keepStep(before);
}

void GameManager::exchangePart(int c, int i) {
  GameObject* slot = showObjPanel ? showObjPanel->child(c) : nullptr;
  if (!slot) return;

  // The diamond rides out the exchange on its holder.
  GameObject* carried = nullptr;
  if (c == 2) {
    if (GameObject* holder = frontHolder()) carried = holder->child(1);
    if (carried && diamond) carried->setParent(diamond.get(), true);
  }

  if (GameObject* old = ActivePart[c].get()) {
    old->setActive(false);
    old->destroy();
  }
  ActivePart[c] = nullptr;

  GameObject& model = placePartModel(*slot, c, i);
  selectedIndexRecord[c] = i;

  if (c == 2 && carried) {
    if (GameObject* holder = model.child(0)) {
      carried->setParent(holder, true);
      diamondF = carried;
      moveDiamondToMarker(*carried, model);
    }
  }

  // The bounce always starts from where the shoe rests, so quick choices in
  // a row never leave it floating or sunk.
  Vec3 p = showObjPanel->transform().position();
  p.y = shoeRestY_ + kBounceHeight;
  showObjPanel->transform().setPosition(p);
  tween::moveWorldY(*showObjPanel, shoeRestY_, kBounceSeconds).ease(Ease::easeOutElastic).replaceRunning();

  ActivePart[c] = &model;
  Part[c] = i;

  colorSubMeshes(model, pickerColor[c]);
  // An exchanged model wears the pattern like the other parts: white until a
  // tint is picked (the clear initial value would hide it).
  if (c < kPatternedParts && patternShow) layPattern(model, patternLayer(patternTintInForce()), PatternReach::everySubMesh);
  setCategoryIcon(c, i);
}

// --- Zoom presets ------------------------------------------------------------------------

namespace {
void zoomTo(const Ref<GameObject>& marker, float pitch, float yaw) {
  Camera* cam = Camera::main();
  if (!cam || !marker) return;
  GameObject& camera = cam->gameObject();
  // The marker's local position is read as a world position on purpose: the
  // markers sit at the scene's root, where the two agree.
  tween::moveWorld(camera, marker->transform().localPosition(), kMenuSlideSeconds).replaceRunning();
  const Vec3 now = camera.transform().eulerAngles();
  tween::rotateWorld(camera, {pitch, yaw, now.z}, kMenuSlideSeconds).replaceRunning();
}
}  // namespace

void GameManager::ZoomIN() {
  closeColorPallete();
  playClip(kClipClick);
  zoomTo(ZoomIn, 11.2f, 1.3f);
  log::info("GameManager", "ZoomIn");
}

void GameManager::ZoomOUT() {
  closeColorPallete();
  playClip(kClipClick);
  zoomTo(ZoomOut, 14.5f, 1.3f);
  log::info("GameManager", "ZoomOut");
}

}  // namespace vl
