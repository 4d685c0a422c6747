#pragma once
// `ShoeDesignManager`: the 2D designer's one controller.
//
// The player builds a flat shoe from stacked sprite layers: upper (`shoes`,
// with the outgoing upper on its child 0 during a cross-fade), heel (`heel`,
// the same), sole (colored only), pattern over the upper, a foot inside the
// shoe, a mask cut to the upper's outline, and free decorations.
//
// Categories, by their place in the category list (pictures of "catagory"):
//   0 uppers   "items0"  buttons "s<i>"  changeShoesSprite    colors the upper
//   1 heels    "items1"  buttons "h<i>"  changeHeelSprite     colors the heel
//   2 sole     "items2"  (names kept)    no item action       colors the sole;
//                                        its load slides the color panel in
//   3 patterns "items3"  "p<i>", 0.9     changePatternSprite  colors the pattern
//   4 gems     "items4"  "p<i>", 0.9     instantiateGymsSprite  colors nothing
//   5 stickers "items5"  "p<i>", 0.9     instantiateGymsSprite  colors nothing
// Loading a category locks every category button for one second
// (`ButtonActive`), and after that second scrolls the item list to its top and
// marks the item last chosen in that category (`AlignScroll`,
// `MainMenuChange`). Item buttons are reused between categories; surplus ones
// are hidden. Each item button's child 1 is its highlight, tagged
// "Selected"; a highlight "shows" when its Image is enabled.
//
// Colors: the picker raises GlobalValues::markerClicked; every frame
// `changeColor` applies the picker's color (alpha included) to the part of
// `Global::colorObject` and remembers it in `PartColor`. After a color
// change each pointer release plays the shoe sparkle until
// `tempColorChangeEnd` lands on a release or a category loads.
//
// Layers and transitions (shoe_layers.cpp): the item actions, five fades,
// `FootChange` with masks from "mask/" and "maskfoot/" keyed by
// Global::shoesMask, `Done` and `ReDo` with their camera slides.
// Snapshot (shoe_snapshot.cpp): `SaveShoe`, `BtnSaveYes`, `BtnSaveNo`.
// Rate prompt: the designer's variant (shell/rate_prompt.h), counted by Done.
// Undo and redo (designer_undo.cpp): the buttons `BtnUndo` and `BtnRedo`
// (operations `Undo`, `Redo`) and Ctrl+Z / Ctrl+Shift+Z / Ctrl+Y walk the
// visit's history of DesignerEditState values (designer_edit_state.h). A step
// is recorded just before each change: an upper, heel or pattern that differs
// from the one shown, the foot, a decoration placed, a gesture (one color
// drag across the picker, one drag of a decoration, which may end in a
// removal area); a gesture's step is kept when the finger lifts, and only
// if the design changed. The buttons slide away with the editing controls in the
// finished view, where the design is frozen and the keys do nothing, and
// they are dimmed and take no taps while there is nothing to walk to.
//
// Where this room mends the design it follows:
//   - A category load cancels only the running tweens of the two panels it
//     drives again (item panel, color panel), instead of freezing every tween
//     of the room, which could leave another panel (the saved notice, a button
//     sliding away) stuck half-way.
//   - The item panel is parked at the canvas point where the world point
//     (-15, 1, 0) shows, left of the view, so it always slides in from outside.
//   - At most kMaxDecorations decorations stand at once; a touch beyond that
//     places nothing (and says so in the log), so the room never fills up.
//   - Snapshots are written whole or not at all (shoe_snapshot.cpp).
//   - A decoration is numbered one past the highest number among the
//     decorations, not by their count, so no two share a name after some
//     were taken away (undo tells them apart by name).
//
// Operations bound by name at awake (buttons, delayed calls and tween
// completions reach them): loadItemsFromCatagory (int), AlignScroll,
// ButtonActive, OpencolorPallete, tempColorChangeEnd, changeShoesSprite,
// changeHeelSprite, changePatternSprite, instantiateGymsSprite, HideTutorial,
// ChangeScene (text), FootChange, Done, ReDo, SaveShoe, BtnSaveYes, BtnSaveNo,
// OpenSaveQuestion, Rate, Undo, Redo, and the rate prompt's operations.
//
// Rules: the scene builder (scenes/designer2d_scene.cpp) sets every reference
// before the scene begins; a missing one makes the step that needs it do
// nothing. Frame thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "shell/edit_history.h"
#include "shell/rate_prompt.h"
#include "studio2d/designer_edit_state.h"

namespace vl {

class ColorPicker;
class GameObject;
class Camera;
namespace ui {
class Image;
class ScrollRect;
}  // namespace ui

class ShoeDesignManager : public Component {
 public:
  static constexpr int kCategoryCount = 6;
  static constexpr int kSoleCategory = 2;
  static constexpr int kMaxDecorations = 24;
  static constexpr float kColorPanelShownY = -235;
  static constexpr float kColorPanelHiddenY = -550;
  static constexpr float kCategoryLockSeconds = 1;
  static constexpr float kTutorialSeconds = 6;
  inline static const Vec3 kItemPanelParkWorld{-15, 1, 0};

  // --- Scene references (set by the scene builder) -----------------------------
  Ref<GameObject> shoes;      // upper; child 0 the previous upper
  Ref<SpriteMask> shoesMask;  // the outline of the current upper
  Ref<GameObject> heel;       // child 0 the previous heel
  Ref<GameObject> sole;
  Ref<GameObject> patternShoes;
  Ref<GameObject> foot;
  Ref<SpriteRenderer> ShoesSprite, HeelSprite, patternSprite;  // found at start
  // Templates make a fresh copy under the given parent and return it.
  using Template = std::function<GameObject&(GameObject& parent)>;
  Template catagoryPrefab;           // a category button: child 0 shows the icon
  Ref<GameObject> catagoryParent;    // content of the category scroll view
  Template preefab;                  // an item button: child 1 the "Selected" highlight
  Ref<GameObject> shoesItemsParent;  // content of the item scroll view
  Ref<GameObject> uitweenerCatagory;  // item panel: tween 0 in, tween 1 away
  Ref<GameObject> uitweenerColor;     // color panel
  Ref<ColorPicker> picker;
  Ref<GameObject> colorButton;  // tween 0 in, tween 1 away
  Template prefabDecor;         // a decoration ("Gem"), see decoration_touch.h
  Ref<GameObject> decorParent;  // where decorations go (what ShoeCam photographs)
  Ref<GameObject> totorial;
  Ref<ParticleEmitter> ParticlesShoes;
  Ref<AudioSource> ItemSelect, OptionSelect;
  Ref<GameObject> Sounds;
  Ref<ui::Image> footButtonIcon;
  PictureRef footIcon[2];
  Ref<GameObject> cameraa;
  Ref<ParticleEmitter> particale;
  std::vector<Ref<GameObject>> deactive;  // editing controls (tween 0 in, 1 away)
  std::vector<Ref<GameObject>> active;    // shown while a design is finished
  Ref<Camera> ShoeCam;
  Ref<GameObject> BG, Hand, SavedMsg, BtnSaveShoes, BtnDone, Modes;
  Ref<GameObject> SaveQuestion;  // the save question's panel
  Ref<GameObject> SaveFailed;    // one line telling the player a save did not happen
  std::string currentSceneName;
  Ref<GameObject> RateusPanel;
  Ref<GameObject> LoadingDialog;
  Ref<ui::ScrollRect> catagoryScroll, itemScroll;
  Ref<GameObject> BtnUndo, BtnRedo;  // round buttons; dimmed when there is no step to take

  // --- The design ------------------------------------------------------------------
  std::vector<Color> PartColor;
  std::vector<std::int32_t> selectedCat;
  std::vector<Ref<GameObject>> selectedImage;
  std::int32_t Cat = 0;
  bool click = true;

  RatePrompt rate{*this, RatePromptVariant::designer2D, RateusPanel};

  // --- Lifecycle ---------------------------------------------------------------------
  void awake() override;
  void start() override;
  void update() override;

  // --- Catalogue (shoe_design_manager.cpp) -------------------------------------------
  void loadCatagory();
  void loadItemsFromCatagory(int cat_id);
  void OnCategoryChange(int selectedCatId);
  void MainMenuChange();
  void AlignScroll();
  void ButtonActive();
  void OpencolorPallete();
  void changeColor();
  void tempColorChangeEnd();
  void instantiateGymsSprite();
  void HideTutorial();
  void ChangeScene(const std::string& sce);
  void Rate();

  // --- Layers and transitions (shoe_layers.cpp) ----------------------------------------
  void changeShoesSprite();
  void changeHeelSprite();
  void changePatternSprite();
  void FootChange();
  void Done();
  void ReDo();

  // --- Snapshot (shoe_snapshot.cpp) ------------------------------------------------------
  void SaveShoe();
  void BtnSaveYes();
  void BtnSaveNo();
  void OpenSaveQuestion();
  // A snapshot is being written; the counters move once it is in place.
  bool saving() const { return saving_; }

  // --- Undo and redo (designer_undo.cpp) ---------------------------------------------------
  void Undo();
  void Redo();
  DesignerEditState captureEditState() const;
  // Brings the designer to `s`, playing the fades of what differs.
  void applyEditState(const DesignerEditState& s);
  const EditHistory<DesignerEditState>& editHistory() const { return history_; }
  // A finger took hold of a decoration (the room's inputManager says so):
  // the drag that follows is one step.
  void decorationPickedUp() { openStep(); }

  // The sprite renderer of a layer object; nullptr when it has none.
  static SpriteRenderer* rendererOf(const Ref<GameObject>& layer);
  // The renderer of the layer's outgoing picture (its child 0), or nullptr.
  static SpriteRenderer* previousRendererOf(const Ref<GameObject>& layer);
  // Category buttons, in category order.
  std::vector<GameObject*> categoryButtons() const;
  int decorationCount() const;

 private:
  // The touched item button: the UI's selected object when it is one of ours.
  GameObject* touchedItem() const;
  void placeColorPanelAway();
  void slideColorPanel(float y, float delay);
  void playTweenOf(const Ref<GameObject>& element, int preset);
  void playSound(const Ref<AudioSource>& source);

  // Where an undone fade comes to rest: the captured alpha and, for the
  // upper and the heel, the captured outgoing layer. A player's own change
  // has none, and its fade ends on the last value that met its condition.
  struct FadeRest {
    float alpha = 1;
    PictureRef previous;
    Color previousColor;
  };
  enum Fade { kUpperFade, kHeelFade, kPatternFade, kFootFade, kFadeCount };

  // The layer changes shared by the item actions and undo.
  void showUpper(PictureRef next, std::optional<FadeRest> rest);
  void showHeel(PictureRef next, std::optional<FadeRest> rest);
  void showPattern(PictureRef next, std::optional<FadeRest> rest);
  void switchFoot(std::optional<FadeRest> rest);

  Routine SpriteSmoothness(std::optional<FadeRest> rest = {});
  Routine SpriteHeelSmoothness(std::optional<FadeRest> rest = {});
  Routine patternSmoothness(std::optional<FadeRest> rest = {});
  Routine footSmoothlyChange(std::optional<FadeRest> rest = {});
  Routine footSmoothlyChangeFadeOut(std::optional<FadeRest> rest = {});
  Routine smoothMove();
  Routine smoothMoveBack();

  void onSaved();
  void onSaveFailed();

  // Undo: one step before a change; a gesture's step stays open until the
  // finger lifts and is recorded then only if the design changed.
  void recordStep();
  void openStep();
  void settleStep();
  void refreshUndoButtons();
  bool editing() const;  // undo and redo may act

  bool saving_ = false;
  bool finished_ = false;  // Done until ReDo: the design is frozen
  EditHistory<DesignerEditState> history_;
  int fading_[kFadeCount] = {};                 // running fades per layer
  std::uint32_t fadesStarted_[kFadeCount] = {};  // the latest fade of a layer is the one that rests
  bool stepOpen_ = false;
  DesignerEditState openedFrom_;  // the design as the open gesture found it
  // The picker's color as the design last took it: a pick changes the picker
  // before changeColor hears of it, and the step before it needs the old one.
  Color pickerShown_ = Color::white();
  std::string pendingScene_;  // the save question's scene, loaded once the save is in place
};

}  // namespace vl
