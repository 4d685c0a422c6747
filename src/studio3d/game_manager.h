#pragma once
// `GameManager`: the 3D design studio's controller (scene 2).
//
// The player builds one shoe from four parts, exchanges each part's model from
// a menu of pictures, colors the parts' sub-meshes with the color picker, lays
// a tinted pattern over parts 0 to 2, sets a colored diamond on the front part,
// finishes the design (confetti, the shoe turns by itself) and stores it for
// the shop's rack.
//
// The shoe (`showObjPanel`): children 0 to 3 are the part slots (0 back, 1
// heel, 2 front, 3 sole); each slot's child 0 is the model shown. A model's
// children are its sub-meshes, each with a MeshRenderer whose material 0
// carries the sub-mesh's color and whose material 1, when present, is the
// pattern layer (never on part 3). The front model's child 0 holds the
// diamond's marker at child 0 and the diamond itself at child 1.
//
// Categories 0 to 5: the four parts, the pattern (4) and the diamond (5). The
// main menu's child 0 holds one button per category, each with its icon at
// child 0. The item menus (`Menu`, `PatternMenu`, `diamondsMenu`) hold their
// items under child 0; an item's picture is its child 0. A button stands for
// the entry given by its position among its siblings.
//
// Resources: "3D/Menu/c/i" pictures item i of category c, "3D/Meshes/k/i" is
// model i of part k, "3D/Meshes/4/i" pattern texture i, "3D/Meshes/5/i"
// diamond model i, "3D/UI_new/Main1_23" / "Main1_24" the toggle pictures.
//
// Operations (bound by name at awake, so buttons, tween completions and
// delayed calls reach them): MenuSelection, BackMenu, checkPallete,
// SubButtonsSelection, coloredPart, OpenColorPallete, closeColorPallete,
// ClosesubBasePanel, ZoomIN, ZoomOUT, changeColor, Patternpanel, Pattern,
// DiamondsMenu, Diamonds, Done, Edit, MainMenuAnimation,
// InGameButtonAnimation, OpenSavePanel, closeSavePanel, savePanelOff,
// SaveModel, exit, ProceedInventory, cancelInventory, OpenInventory (the
// proceed panel's opener), showToast (text argument), HideToast. Category
// buttons 0 to 3 run MenuSelection, 4 Patternpanel, 5 DiamondsMenu; items of
// the three menus run BackMenu, Pattern and Diamonds; sub-mesh button i runs
// coloredPart with i. Undo and Redo step the shoe back and forward (the
// round buttons UndoButton and RedoButton, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y).
//
// The way back: the state before every change the player makes (a part
// exchanged, a sub-mesh colored, a pattern chosen or tinted, a diamond chosen
// or colored) is recorded for the visit, at most 100 steps; a color dragged
// across the picker is one step, recorded when the drag first changes the
// shoe. A tap that changes nothing (the part already shown) records nothing.
// A step back shows the shoe as it was through the same steps the change
// took (the bounce of an exchanged part, the close view for a gem) and
// closes the palette, as every choice does; it never touches the store, so a
// saved design stays as saved. The buttons dim and take no taps while there
// is no step to take; a key acts only while its button could take the tap.
//
// Cross-scene state (shell/global_values.h): reads and clears markerClicked
// and DiamondToOther; writes PanelCheck, ModelNumber, diamondClick, Done,
// InGameButtonsOn, MainMenuanimation, Proceed, and on leaving every flag the
// shop reads (studio3d/save_model.h). Preference read: "ModelNo".
// MainMenuanimation and InGameButtonsOn keep their values for the run, so a
// visit starts with the main menu, the side buttons and both toggle pictures
// as the last visit left them; every toggle press then visibly changes them.
//
// Rules: the scene builder (scenes/studio_scene.cpp) sets every reference
// before the scene begins; a missing reference makes the step that needs it
// do nothing (and log), never crash. Frame thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gfx/picture.h"
#include "platform/core/ref.h"
#include "platform/gfx/render_components.h"
#include "shell/edit_history.h"
#include "studio3d/studio_edit_state.h"

namespace vl {

class ColorPicker;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class GameManager : public Component {
 public:
  // Sound clips by the slots the studio plays.
  static constexpr int kClipClick = 3;
  static constexpr int kClipMenuOpen = 4;
  static constexpr int kClipPanelClose = 5;
  static constexpr int kClipPaletteOpen = 6;
  static constexpr int kCategoryCount = 6;
  static constexpr int kPatternCategory = 4;
  static constexpr int kDiamondCategory = 5;

  // --- Scene references (set by the scene builder) -----------------------------
  Ref<GameObject> showObjPanel;
  Ref<GameObject> MainMenu;
  Ref<GameObject> Menu;
  Ref<GameObject> PatternMenu;
  Ref<GameObject> diamondsMenu;
  Ref<GameObject> PanelPosS, PanelPosF;
  Ref<GameObject> ColorButton;
  Ref<GameObject> colorButtonPos;
  Ref<GameObject> MainButton;
  Ref<GameObject> SubBasePanel;  // child 2 holds the sub-mesh buttons 0 to 3
  Ref<GameObject> ColorPallete;
  Ref<GameObject> colorPalletePos, colorPalletePosS;
  Ref<ColorPicker> cColor;
  Ref<GameObject> diamond;  // keeps the diamond while the front model changes
  Material Mat1;             // the pattern layer every sub-mesh gets a copy of
  std::vector<AudioClipPtr> audioClips;
  Ref<AudioSource> playsfx;  // found at start
  Ref<GameObject> ZoomIn, ZoomOut;

  // Visit flow.
  Ref<GameObject> inGameButtons;  // 0, 4, 5 editing; 1, 3 finished
  Ref<ui::Image> leftButtons;     // picture of the inGameButtons toggle
  Ref<ui::Image> rightButtons;    // picture of the main-menu toggle
  Ref<GameObject> mainMenuAnimationButton;
  Ref<GameObject> ConfettiParent;  // child 0 the effect, the others its places
  Ref<GameObject> SavePanel;
  Ref<GameObject> Inventory;
  Ref<GameObject> toast;  // the notice line; its text is the Text on it or below it
  Ref<GameObject> UndoButton, RedoButton;  // round buttons with a ui::Button and a ui::Image

  // --- The design ----------------------------------------------------------------
  // Entry k: the sub-mesh colors of part k, one per sub-mesh index 0 to 3.
  std::vector<std::vector<Color>> pickerColor;
  std::vector<Color>& pickerColorB1() { return pickerColor.at(0); }
  std::vector<Color>& pickerColorH1() { return pickerColor.at(1); }
  std::vector<Color>& pickerColorF1() { return pickerColor.at(2); }
  std::vector<Color>& pickerColorS1() { return pickerColor.at(3); }
  std::vector<Ref<GameObject>> ActivePart;  // entry k: the model in slot k
  std::vector<std::int32_t> Part;           // entry k: its model index
  std::vector<std::int32_t> selectedIndexRecord;  // entry c: last item of category c
  std::int32_t selectedCat = 0;
  std::int32_t InnerBackCheck = 0;  // the sub-mesh being colored
  Ref<GameObject> backTemp;         // the model being colored
  Ref<MeshRenderer> rendBack;       // the sub-mesh being colored
  std::int32_t childCount = 0;
  Ref<GameObject> diamondF;  // the diamond shown
  Color diamondColor = Color::white();
  Color PatternColor = Color::clear();
  bool patternShow = false;
  bool patternColorOn = false;
  PictureRef texture;
  std::vector<Material> newMats;
  std::int32_t patternNum = 0;
  std::int32_t DiamondIndex = 0;
  Vec3 colorPosB{0, 0, 0};
  Vec3 MainButtonPos{0, 0, 0};
  bool SaveButtonClick = false;

  // --- Lifecycle --------------------------------------------------------------------
  void awake() override;
  void start() override;
  void update() override;

  // --- Part menus, models and colors -------------------------------------------------
  void MenuSelection();
  void BackMenu();
  void checkPallete();
  void SubButtonsSelection();
  void coloredPart(int i);
  void OpenColorPallete();
  void closeColorPallete();
  void ClosesubBasePanel();
  void ZoomIN();
  void ZoomOUT();
  void changeColor();

  // --- Patterns and diamonds ---------------------------------------------------------
  void Patternpanel();
  void Pattern();
  void DiamondsMenu();
  void Diamonds();

  // --- Visit flow -----------------------------------------------------------------------
  void Done();
  void Edit();
  void MainMenuAnimation();
  void InGameButtonAnimation();
  void OpenSavePanel();
  void closeSavePanel();
  void savePanelOff();
  void SaveModel();
  void exit();
  void ProceedInventory();
  void cancelInventory();
  // The proceed panel's opener (the scene's "Shop" button).
  void OpenInventory();
  void showToast(const std::string& toastMsg);
  void HideToast();

  // --- Steps back and forward -------------------------------------------------------
  void Undo();
  void Redo();
  // The shoe as the player sees it now.
  StudioEditState editState() const;
  // Brings the shoe to `state`: only what differs changes, each through the
  // step the player's tap would take (see the top of this header).
  void applyEditState(const StudioEditState& state);
  const EditHistory<StudioEditState>& history() const { return history_; }

  // The pattern tint in force: PatternColor once a tint was picked, else white.
  Color patternTintInForce() const { return patternColorOn ? PatternColor : Color::white(); }
  // The tint a saved design keeps: the one the player sees on the shoe. A
  // pattern laid before any tint shows white, so the record says white and the
  // rack shows the pattern too; without a pattern the initial clear value stays.
  Color savedPatternTint() const { return patternShow ? patternTintInForce() : PatternColor; }
  // The material a pattern layer gets: a copy of Mat1 with `texture` and `tint`.
  Material patternLayer(const Color& tint) const;
  // Shows item `item`'s picture on category button `category`.
  void setCategoryIcon(int category, int item);
  // The front model's child 0 (marker at 0, diamond at 1), nullptr without one.
  GameObject* frontHolder() const;

 private:
  // Categories and items by the pressed button's place among its siblings.
  int pressedIndex() const;
  void playClip(int slot);
  // The shared opening of the three item menus: color button, MainButton,
  // palette, clip 4.
  void moveMenuButtons();
  // What the part and pattern menus do first: the menu buttons move, the
  // close view of the diamond is left, the palette closes, the menu sound plays.
  void beginMenuAwayFromDiamond();
  void showMenuPictures(GameObject& menu, int category);
  void highlightItem(GameObject& menu, int chosen);
  void applyPatternTint(const Color& tint);
  void applyDiamondColor(const Color& color);
  void toggleGroup(GameObject* group, bool& hiddenFlag, ui::Image* picture, int clip);
  Routine confettiShow();
  bool menuShowing(const Ref<GameObject>& menu) const;
  bool exitButtonUncovered() const;
  void rebuildPartItems(int category);

  // The shared cores of a tap's change and of a step back or forward.
  void exchangePart(int c, int i);
  void layChosenPattern(int i);
  void chooseDiamond(int i);
  // Keeps `before` as a step back when the shoe no longer matches it.
  void keepStep(const StudioEditState& before);
  void stepTo(const std::optional<StudioEditState>& state);
  void refreshStepButtons();
  bool pickerHeld() const;
  // Whether a tap at the button's centre would reach it now (no panel over it).
  bool keyReaches(const Ref<GameObject>& button) const;

  // Where an item menu rests the color button (colorButtonPos), or where the
  // scene put it when there is no marker.
  Vec3 colorButtonRest() const;
  // The menus and the two toggle pictures as the run-long toggle flags say.
  void showTogglesAsStored();

  float shoeRestY_ = 0;  // showObjPanel's world height at rest, where bounces end
  Vec3 colorButtonStart_{0, 0, 0};  // the color button's local position at start
  RoutineId confetti_ = 0;
  EditHistory<StudioEditState> history_;  // this visit's steps; ends with the scene
  bool colorStepOpen_ = false;  // the drag on the picker now has its step recorded
};

// "3D/Meshes/c/i": part model, pattern texture (c 4) or diamond model (c 5).
std::string studioMeshPath(int category, int item);
// The picture of item i of category c: "3D/Menu/c/i", or a stand-in while the
// menu pictures are not there (a pattern shows its own texture).
PictureRef studioMenuPicture(int category, int item);
// How many resources category c offers ("3D/Meshes/c/...").
int studioItemCount(int category);

}  // namespace vl
