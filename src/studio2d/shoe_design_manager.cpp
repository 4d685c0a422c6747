// The designer's catalogue: categories, item lists, the highlight, colors and
// decorations. Layers are in shoe_layers.cpp, the snapshot in shoe_snapshot.cpp.
#include "studio2d/shoe_design_manager.h"
#include "studio2d/item_pictures.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"
#include "shell/undo_keys.h"
#include "studio2d/ui_element_tweener.h"

namespace vl {

namespace {

// Item names by category: the prefix each button is named with ('\0': kept).
constexpr char kItemPrefix[ShoeDesignManager::kCategoryCount] = {'s', 'h', '\0', 'p', 'p', 'p'};

ui::Image* imageOf(GameObject* o) { return o ? o->getComponent<ui::Image>() : nullptr; }

// Switches the Image component, not the object, so a hidden highlight marker stays active and
// still passes the activeInHierarchy() tests that gather the markers.
void showPicture(GameObject* o, bool shown) {
  if (ui::Image* img = imageOf(o)) img->setEnabled(shown);
}

}  // namespace

SpriteRenderer* ShoeDesignManager::rendererOf(const Ref<GameObject>& layer) {
  return layer ? layer->getComponent<SpriteRenderer>() : nullptr;
}

// The outgoing picture of a cross-fade sits on the layer's first child; null when there is no such
// child or renderer.
SpriteRenderer* ShoeDesignManager::previousRendererOf(const Ref<GameObject>& layer) {
  GameObject* prev = layer && layer->childCount() > 0 ? layer->child(0) : nullptr;
  return prev ? prev->getComponent<SpriteRenderer>() : nullptr;
}

// Binds the names that action() and invoke() go by, so the strings in kActions and in the invoke
// calls below must match these. An argument of an unexpected type is dropped without a call.
void ShoeDesignManager::awake() {
  bind("loadItemsFromCatagory", [this](const Arg& a) {
    if (const int* i = std::get_if<int>(&a)) loadItemsFromCatagory(*i);
  });
  bind("AlignScroll", [this] { AlignScroll(); });
  bind("ButtonActive", [this] { ButtonActive(); });
  bind("OpencolorPallete", [this] { OpencolorPallete(); });
  bind("tempColorChangeEnd", [this] { tempColorChangeEnd(); });
  bind("changeShoesSprite", [this] { changeShoesSprite(); });
  bind("changeHeelSprite", [this] { changeHeelSprite(); });
  bind("changePatternSprite", [this] { changePatternSprite(); });
  bind("instantiateGymsSprite", [this] { instantiateGymsSprite(); });
  bind("HideTutorial", [this] { HideTutorial(); });
  bind("ChangeScene", [this](const Arg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) ChangeScene(*s);
  });
  bind("FootChange", [this] { FootChange(); });
  bind("Done", [this] { Done(); });
  bind("ReDo", [this] { ReDo(); });
  bind("SaveShoe", [this] { SaveShoe(); });
  bind("BtnSaveYes", [this] { BtnSaveYes(); });
  bind("BtnSaveNo", [this] { BtnSaveNo(); });
  bind("OpenSaveQuestion", [this] { OpenSaveQuestion(); });
  bind("Rate", [this] { Rate(); });
  bind("Undo", [this] { Undo(); });
  bind("Redo", [this] { Redo(); });
}

void ShoeDesignManager::start() {
  input().setMultiTouchEnabled(true);
  // Sized before the first update, since changeColor() indexes PartColor without checking its
  // length.
  PartColor.assign(kCategoryCount, Color::white());
  selectedCat.assign(kCategoryCount, 0);
  // The hub creates "Sound"; a room started on its own plays like a fresh install.
  if (Sounds) Sounds->setActive(preferences().getInt(keys::Sound, 1) == 1);
  loadCatagory();
  // The category buttons must exist by now, because this load locks them; the marker list below is
  // then read from the item buttons it fills.
  loadItemsFromCatagory(0);
  ShoesSprite = rendererOf(shoes);
  HeelSprite = rendererOf(heel);
  patternSprite = rendererOf(patternShoes);
  selectedImage = {};
  if (shoesItemsParent)
    for (const auto& item : shoesItemsParent->children())
      if (item->activeInHierarchy() && item->child(1)) selectedImage.emplace_back(item->child(1));
  if (!selectedImage.empty()) showPicture(selectedImage.front().get(), true);
  // Undo states read pickerShown_, not the picker, so it needs the opening color before the first
  // capture.
  if (picker) pickerShown_ = picker->color();
  refreshUndoButtons();
}

void ShoeDesignManager::update() {
  if (input().pointerReleased() && Global::colorPanelActive == 2 && ParticlesShoes) ParticlesShoes->play();
  if (input().keyHeld("back")) {
    engine().loadScene(scenes::kHomeName);
    return;
  }
  switch (takeUndoKey(input())) {
    case UndoKey::undo: Undo(); break;
    case UndoKey::redo: Redo(); break;
    case UndoKey::none: break;
  }
  // Goes before settleStep(), so a color picked on the frame the finger lifts is inside the step
  // that closes there.
  changeColor();
  // A color drag or a decoration's drag is one step, closed when the finger lifts.
  if (!input().pointerHeld()) settleStep();
  // Whether a step may be taken also hangs on the finished flag and the dialogs, not just on the
  // history, so the buttons are refreshed here frame by frame.
  refreshUndoButtons();
}

std::vector<GameObject*> ShoeDesignManager::categoryButtons() const {
  std::vector<GameObject*> out;
  if (catagoryParent)
    for (const auto& b : catagoryParent->children()) out.push_back(b.get());
  return out;
}

void ShoeDesignManager::loadCatagory() {
  if (!catagoryParent || !catagoryPrefab) return;
  const std::vector<std::string> icons = Resources::list("catagory", ResourceKind::picture);
  for (int i = 0; i < int(icons.size()); ++i) {
    GameObject& b = catagoryPrefab(*catagoryParent);
    b.setName(std::to_string(i));
    b.transform().setLocalScale({1, 1, 1});
    if (ui::Image* icon = imageOf(b.child(0))) icon->setSprite(icons[i]);
    if (auto* button = b.getComponent<ui::Button>()) {
      button->onClick.clear();
      button->addOnClick(action("loadItemsFromCatagory", std::stoi(b.name())));
    }
  }
  if (catagoryScroll) catagoryScroll->setVerticalNormalizedPosition(1);
}

// Jumps to the hidden height, keeping x, so that a slideColorPanel() after it starts from there.
void ShoeDesignManager::placeColorPanelAway() {
  if (!uitweenerColor) return;
  Transform& t = uitweenerColor->transform();
  t.setLocalPosition({t.localPosition().x, kColorPanelHiddenY, 0});
}

void ShoeDesignManager::slideColorPanel(float y, float delay) {
  if (uitweenerColor) tween::moveLocalY(*uitweenerColor, y, 1).delay(delay).ease(Ease::easeSpring);
}

// `preset` is checked against the upper end alone and must not be negative.
void ShoeDesignManager::playTweenOf(const Ref<GameObject>& element, int preset) {
  if (!element || !element->activeInHierarchy()) return;  // a hidden element has nothing to show
  if (auto* t = element->getComponent<UIElementTweener>())
    if (preset < int(t->tweenProperties.size())) t->PlayTween(preset);
}

void ShoeDesignManager::playSound(const Ref<AudioSource>& source) {
  if (source && source->isActiveAndEnabled()) source->play();
}

// Fills one shared set of item buttons: they are reused in order, added when short and hidden when
// left over. With 8 buttons and 12 pictures it reuses 8 and makes 4; with 5 pictures next, buttons
// 5 to 11 go inactive. Reuse in order keeps a button's sibling index equal to its item number, on
// which the highlight relies.
void ShoeDesignManager::loadItemsFromCatagory(int cat_id) {
  if (cat_id < 0 || cat_id >= kCategoryCount) {
    log::warn("Designer", "no category " + std::to_string(cat_id));
    return;
  }
  Cat = cat_id;
  Global::colorPanelActive = 0;
  Global::loadedItems = cat_id;
  // Locks the category buttons until the delayed ButtonActive(), so a tap cannot start a second
  // load on top of this one.
  for (GameObject* b : categoryButtons())
    if (auto* button = b->getComponent<ui::Button>()) button->interactable = false;
  invoke("ButtonActive", kCategoryLockSeconds);
  // changeColor() takes this as its part number; 4 and 5 match no part, so picks made there
  // recolor no layer.
  Global::colorObject = cat_id;
  // The two panels this load drives again start afresh; every other tween of
  // the room (a notice, a button on its way) goes on.
  if (uitweenerCatagory) tween::cancel(*uitweenerCatagory);
  if (uitweenerColor) tween::cancel(*uitweenerColor);
  if (uitweenerCatagory)
    if (Camera* cam = Camera::main()) {
      // The parking place is a world point, so it goes through screen pixels to canvas units to
      // suit the current camera and screen.
      const Vec3 px = cam->worldToScreenPoint(kItemPanelParkWorld);
      const Vec2 c = screen().pixelsToCanvas({px.x, px.y});
      uitweenerCatagory->transform().setPosition({c.x, c.y, 0});
    }

  const std::vector<std::string> pictures = Resources::list(item_pictures::menuFolder(cat_id), ResourceKind::picture);
  // For the sole the color panel slides into view; the loop below leaves it there, because the
  // sole's items skip the code that hides it.
  if (cat_id == kSoleCategory) {
    playTweenOf(uitweenerCatagory, 1);
    placeColorPanelAway();
    slideColorPanel(kColorPanelShownY, 0.1f);
  }
  if (!shoesItemsParent || !preefab) return;
  // Indexed by category. The sole's entry is empty because the loop moves on before reading it.
  static const char* const kActions[kCategoryCount] = {"changeShoesSprite", "changeHeelSprite", "",
                                                       "changePatternSprite", "instantiateGymsSprite",
                                                       "instantiateGymsSprite"};
  for (int i = 0; i < int(pictures.size()); ++i) {
    GameObject* item = i < shoesItemsParent->childCount() ? shoesItemsParent->child(i) : nullptr;
    if (item) {
      item->setActive(true);
    } else {
      item = &preefab(*shoesItemsParent);
      item->transform().setLocalScale({1, 1, 1});
    }
    if (ui::Image* img = imageOf(item)) img->setSprite(pictures[i]);
    if (cat_id == kSoleCategory) continue;  // keeps its name and its actions
    // The number is the item's position: heel item 4 becomes "h4". Categories from 3 up share the
    // letter p.
    item->setName(std::string(1, kItemPrefix[cat_id]) + std::to_string(i));
    playTweenOf(uitweenerCatagory, 0);
    if (cat_id <= 3) {
      placeColorPanelAway();
    } else if (uitweenerColor) {
      tween::moveLocalY(*uitweenerColor, kColorPanelHiddenY, 1).delay(0.3f).ease(Ease::easeSpring);
    }
    if (cat_id >= 3) item->transform().setLocalScale(Vec3(0.9f));
    if (auto* button = item->getComponent<ui::Button>()) {
      // A reused button still carries the last category's action; without this a tap on a heel
      // could also change the upper.
      button->onClick.clear();
      button->addOnClick(action(kActions[cat_id]));
    }
  }
  for (int i = int(pictures.size()); i < shoesItemsParent->childCount(); ++i) shoesItemsParent->child(i)->setActive(false);
  invoke("AlignScroll", kCategoryLockSeconds);
}

// Climbs from the selected object to the direct child of the item list, so a selection inside a
// button still yields the button. Null when the selection lies outside the list.
GameObject* ShoeDesignManager::touchedItem() const {
  GameObject* o = ui::currentSelected();
  if (!o || !shoesItemsParent) return nullptr;
  while (o && o->parent() != shoesItemsParent.get()) o = o->parent();
  return o;
}

// Moves the highlight to the touched item and stores its number. If item 2 was chosen and the
// button at index 4 is tapped, marker 2 goes dark, 4 is stored and marker 4 lights up. With no
// item touched, the old choice is lit again.
void ShoeDesignManager::OnCategoryChange(int selectedCatId) {
  if (selectedCatId < 0 || selectedCatId >= int(selectedCat.size())) return;
  auto at = [this](int p) -> GameObject* { return p >= 0 && p < int(selectedImage.size()) ? selectedImage[p].get() : nullptr; };
  // Has to come before the list is rebuilt, as the old number refers to the old list.
  showPicture(at(selectedCat[selectedCatId]), false);
  selectedImage.clear();
  for (GameObject* o : scene().findAllWithTag("Selected"))
    if (o->activeInHierarchy() && shoesItemsParent && o->isDescendantOf(*shoesItemsParent)) selectedImage.emplace_back(o);
  // The tag search walks the tree in order, which is the item buttons' order.
  if (GameObject* item = touchedItem()) {
    const int p = item->siblingIndex();
    if (selectedCat[selectedCatId] != p) selectedCat[selectedCatId] = p;
  }
  showPicture(at(selectedCat[selectedCatId]), true);
}

void ShoeDesignManager::MainMenuChange() {
  if (!shoesItemsParent) return;
  // The buttons are shared between categories, so a marker lit for another one may still show; all
  // go dark before one is lit.
  for (const auto& item : shoesItemsParent->children()) showPicture(item->child(1), false);
  const int p = Cat >= 0 && Cat < int(selectedCat.size()) ? selectedCat[Cat] : 0;
  if (p >= 0 && p < int(selectedImage.size())) showPicture(selectedImage[p].get(), true);
}

void ShoeDesignManager::AlignScroll() {
  if (itemScroll) itemScroll->setVerticalNormalizedPosition(1);
  playSound(OptionSelect);
  MainMenuChange();
}

void ShoeDesignManager::ButtonActive() {
  for (GameObject* b : categoryButtons())
    if (auto* button = b->getComponent<ui::Button>()) button->interactable = true;
}

void ShoeDesignManager::OpencolorPallete() {
  placeColorPanelAway();
  slideColorPanel(kColorPanelShownY, 0.1f);
}

void ShoeDesignManager::changeColor() {
  // The flag stands for a pick not yet handled; it is cleared at the end, so later frames stop
  // here until it is set again.
  if (!GlobalValues::markerClicked) return;
  Global::colorPanelActive = 2;
  invoke("tempColorChangeEnd", 0.1f);
  // Must come before a color is written, because the step keeps the look from before the drag.
  openStep();  // the whole drag across the picker is one step
  const int k = Global::colorObject;
  const Ref<GameObject>* parts[] = {&shoes, &heel, &sole, &patternShoes};
  if (k >= 0 && k < 4 && picker) {
    PartColor[k] = picker->color();
    if (SpriteRenderer* r = rendererOf(*parts[k])) r->color = PartColor[k];
  }
  // Updated after openStep(), whose capture still needs the former picker color from this field.
  if (picker) pickerShown_ = picker->color();
  GlobalValues::markerClicked = false;
}

void ShoeDesignManager::tempColorChangeEnd() {
  if (input().pointerReleased()) Global::colorPanelActive = 0;
}

int ShoeDesignManager::decorationCount() const {
  int n = 0;
  for (GameObject* g : scene().findAllWithTag("Gem"))
    if (!g->destroyPending()) ++n;
  return n;
}

// Adds a decoration with the tapped item's picture. The undo step is recorded before anything
// changes, because the history must hold the design with its old highlight and without the new
// decoration. On a full shoe the highlight still moves, but nothing is recorded or placed.
void ShoeDesignManager::instantiateGymsSprite() {
  const bool room = decorationCount() < kMaxDecorations;
  if (room) recordStep();
  OnCategoryChange(Cat);
  if (!room) {
    log::info("Designer", "the shoe holds " + std::to_string(kMaxDecorations) + " decorations; no more is placed");
    return;
  }
  PreferenceStore& prefs = preferences();
  if (prefs.getInt(keys::firstTimeGem) == 0 && totorial) totorial->setActive(true);
  prefs.setInt(keys::firstTimeGem, 1);
  GameObject* item = touchedItem();
  if (prefabDecor && decorParent) {
    GameObject& gem = prefabDecor(*decorParent);
    if (auto* r = gem.getComponent<SpriteRenderer>()) {
      // With no touched item imageOf() gives null, and the prefab keeps its own picture.
      if (ui::Image* img = imageOf(item)) r->sprite = img->sprite;
    }
    gem.transform().setLocalScale({1, 1, 1});
    gem.transform().setPosition({0, 0, 0});
  }
  playSound(ItemSelect);
  invoke("HideTutorial", kTutorialSeconds);
}

void ShoeDesignManager::HideTutorial() {
  if (totorial) totorial->setActive(false);
}

void ShoeDesignManager::ChangeScene(const std::string& sce) {
  // Besides covering the room, an active dialog makes editing() false, so undo and redo do nothing
  // while the scene loads.
  if (LoadingDialog) LoadingDialog->setActive(true);
  engine().loadScene(sce);
}

void ShoeDesignManager::Rate() { openStoreListingPage(); }

}  // namespace vl
