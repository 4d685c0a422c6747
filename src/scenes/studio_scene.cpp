// Scene 2, the 3D design studio: a photo cove with a stand, the grey starting
// shoe on it, the studio camera, and the canvas with the category menu, the
// three item menus, the palette, the sub-mesh chooser, the side buttons and
// the save and proceed panels. Objects that a GameManager field refers to
// carry that field's name.
#include <string>
#include <string_view>
#include <vector>

#include "media/design_export.h"
#include "media/export_button.h"
#include "platform/audio/audio.h"
#include "platform/gfx/camera.h"
#include "platform/ui/color_picker.h"
#include "platform/core/game_object.h"
#include "platform/anim/model_instance.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/scene_models.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_sounds.h"
#include "scenes/shell_panels.h"
#include "scenes/empty_room.h"
#include "shell/fade_in_out.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio3d/delete_model.h"
#include "studio3d/game_manager.h"
#include "studio3d/rotate_object.h"
#include "studio3d/shoe_assembly.h"

namespace vl {

namespace {

// Where the camera looks from: far for editing, close for diamonds and the
// finished shoe. Both aim at the shoe on its stand and keep the tallest
// model (the boot's shaft) whole below the top edge and the shoe above the
// item strip, however it is turned; the pitches are the zoom presets' own.
constexpr Vec3 kZoomOutPosition{-0.034f, 0.71f, -1.66f};
constexpr Vec3 kZoomInPosition{-0.028f, 0.63f, -1.46f};
constexpr Vec3 kShoeSpot{0, 0.15f, 0};
constexpr float kShoeScale = 2.0f;
constexpr float kShoeYaw = 120;  // toe to the right and a little towards the player

constexpr Vec2 kExportPos{480, -250};
constexpr Vec2 kExportSize{168, 64};
constexpr int kPartMenuItems = 8;  // the part with the most models has eight

constexpr Color kPanelInk{0.45f, 0.25f, 0.55f, 1};  // body lines of the save and proceed panels

const char* const kCategoryNames[GameManager::kCategoryCount] = {"Back", "Heel", "Toe", "Sole", "Pattern", "Gem"};


ui::Image& addImage(GameObject& o, std::string_view picture, Color color = Color::white()) {
  auto& img = o.addComponent<ui::Image>();
  if (!picture.empty()) img.setSprite(picture);
  img.color = color;
  return img;
}

ui::Text& addText(GameObject& o, std::string text, float size, Color color) {
  auto& t = o.addComponent<ui::Text>();
  t.text = std::move(text);
  t.fontSize = size;
  t.color = color;
  return t;
}

GameObject& makeButton(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view picture,
                       GameManager& gm, std::string operation, Arg arg = {}) {
  GameObject& o = ui::createElement(parent, std::move(name), pos, size);
  addImage(o, picture).preserveAspect = true;
  o.addComponent<ui::Button>().addOnClick(Action{&gm, std::move(operation), std::move(arg)});
  return o;
}

GameObject& marker(GameObject& parent, std::string name, Vec2 pos) {
  return ui::createElement(parent, std::move(name), pos, {1, 1});
}

// What the studio's controller needs of the set.
struct StudioShoe {
  GameObject* showObjPanel = nullptr;  // children 0 to 3: the part slots
  GameObject* diamondF = nullptr;      // the initial diamond on the front
  GameObject* diamond = nullptr;       // keeps the diamond while the front changes
  GameObject* zoomIn = nullptr;
  GameObject* zoomOut = nullptr;
};

// The set: cove, stand, the shoe root with its four slots and the diamond.
StudioShoe buildShoe(Scene& scene) {
  GameObject& cove = instantiateModel("3D/Sets/StudioBackdrop", scene);
  // The cove faces +Z; turned round, its wall stands behind the shoe, and
  // enlarged, its side panels stay out of the picture.
  cove.transform().setPosition({0, 0, 1.6f});
  cove.transform().setLocalEulerAngles({0, 180, 0});
  cove.transform().setLocalScale(Vec3(1.6f));
  // A deeper lilac than the set's own pale pink, so a white or pastel shoe
  // still stands out against it under the studio light.
  if (GameObject* wall = cove.findDescendant("Cove"))
    if (auto* r = wall->getComponent<MeshRenderer>()) r->material().color = {0.86f, 0.74f, 0.92f, 1};
  instantiateModel("3D/Sets/StudioStand", scene);

  StudioShoe out;
  GameObject& shoe = scene.createObject("showObjPanel");
  shoe.transform().setPosition(kShoeSpot);
  shoe.transform().setLocalEulerAngles({0, kShoeYaw, 0});
  shoe.transform().setLocalScale(Vec3(kShoeScale));
  shoe.addComponent<RotateObject>();
  const char* const slots[kPartCount] = {"BackSlot", "HeelSlot", "FrontSlot", "SoleSlot"};
  GameObject* front = nullptr;
  for (int k = 0; k < kPartCount; ++k) {
    GameObject& model = placePartModel(shoe.createChild(slots[k]), k, 0);
    if (k == kFrontPart) front = &model;
  }
  out.showObjPanel = &shoe;

  // The initial front model carries the first diamond at its marker.
  if (front) out.diamondF = placeDiamond(*front, 0, Color::white());
  out.diamond = &scene.createObject("diamond");

  out.zoomIn = &scene.createObject("ZoomIn");
  out.zoomIn->transform().setLocalPosition(kZoomInPosition);
  out.zoomOut = &scene.createObject("ZoomOut");
  out.zoomOut->transform().setLocalPosition(kZoomOutPosition);
  return out;
}

// Confetti over the shoe; children 1 and up are the places it hops between.
void buildConfetti(Scene& scene, GameManager& gm) {
  GameObject& parent = scene.createObject("ConfettiParent");
  GameObject& effect = parent.createChild("Confetti");
  gfx::ParticleSettings s;
  s.burstCount = 40;
  s.rate = 32;
  s.duration = 1;
  s.loop = true;
  s.maxParticles = 400;
  s.lifetimeMin = 2.5f, s.lifetimeMax = 3.5f;
  s.speedMin = 0.1f, s.speedMax = 0.3f;
  s.direction = {0, 1, 0};
  s.coneAngle = 40;
  s.spawnSize = {0.6f, 0.05f, 0.45f};
  s.gravity = {0, -0.3f, 0};
  s.drag = 0.6f;
  s.sizeMin = 0.011f, s.sizeMax = 0.018f;
  s.aspect = 1.8f;
  s.spinMin = -360, s.spinMax = 360;
  s.startColors = {{1.0f, 0.36f, 0.55f, 1}, {1.0f, 0.80f, 0.25f, 1}, {0.35f, 0.82f, 0.75f, 1},
                   {0.62f, 0.47f, 0.95f, 1}, {0.40f, 0.68f, 1.0f, 1}};
  s.colorOverLife = {{0, {1, 1, 1, 1}}, {0.8f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  effect.addComponent<ParticleEmitter>(s);
    // Just under the top edge of the close view, so the pieces rain through it.
  const Vec3 places[] = {{-0.30f, 0.75f, 0.15f}, {0.30f, 0.76f, 0.10f}, {0.0f, 0.79f, 0.35f}, {0.05f, 0.74f, 0.22f}};
  for (int i = 0; i < 4; ++i) parent.createChild("Place" + std::to_string(i + 1)).transform().setPosition(places[i]);
  effect.transform().setPosition(places[0]);
  parent.setActive(false);
  gm.ConfettiParent = &parent;
}

// One item menu: a strip whose child 0 holds `count` items, each a slot with
// its picture (child 0) and a number shown while no picture exists (child 1).
GameObject& buildItemMenu(GameObject& canvas, std::string name, int count, GameManager& gm, std::string operation) {
  GameObject& menu = ui::createElement(canvas, std::move(name), {0, -470}, {970, 124});
  addImage(menu, "UI/Designer/ColorPanel", {1, 1, 1, 0.92f});
  GameObject& items = ui::createElement(menu, "Items", {0, 0}, {960, 110});
  const float step = 95;
  const float first = -0.5f * step * (count - 1);
  for (int i = 0; i < count; ++i) {
    GameObject& item = makeButton(items, std::to_string(i), {first + step * i, 0}, {88, 88}, "UI/Designer/ItemSlot", gm,
                                  operation);
    item.getComponent<ui::Image>()->preserveAspect = false;
    GameObject& pic = ui::createElement(item, "Picture", {0, 0}, {74, 74});
    addImage(pic, "").raycastTarget = false;
    GameObject& number = ui::createElement(item, "Number", {0, 0}, {80, 80});
    addText(number, std::to_string(i + 1), 40, {0.45f, 0.25f, 0.62f, 1});
    item.transform().setLocalScale(Vec3(0.9f));
  }
  menu.setActive(false);
  return menu;
}

void buildMainMenu(GameObject& canvas, GameManager& gm) {
  GameObject& menu = ui::createElement(canvas, "MainMenu", {572, -12}, {132, 572});
  addImage(menu, "UI/Designer/CategoryPanel", {1, 1, 1, 0.92f});
  GameObject& buttons = ui::createElement(menu, "Buttons", {0, 0}, {120, 560});
  for (int c = 0; c < GameManager::kCategoryCount; ++c) {
    std::string op = c < 4 ? "MenuSelection" : c == 4 ? "Patternpanel" : "DiamondsMenu";
    Arg arg = c < 4 ? Arg{std::string(kCategoryNames[c])} : Arg{};
    GameObject& b = makeButton(buttons, kCategoryNames[c], {0, 232 - 92.0f * c}, {88, 88}, "UI/Designer/ItemSlot", gm,
                               op, arg);
    b.getComponent<ui::Image>()->preserveAspect = false;
    GameObject& icon = ui::createElement(b, "Icon", {0, 11}, {56, 56});
    addImage(icon, "").raycastTarget = false;
    GameObject& label = ui::createElement(b, "Label", {0, -31}, {88, 22});
    addText(label, kCategoryNames[c], 17, {0.42f, 0.22f, 0.58f, 1});
  }
  gm.MainMenu = &menu;

  GameObject& toggle = makeButton(canvas, "mainMenuAnimationButton", {572, 316}, {74, 74}, "3D/UI_new/Main1_24", gm,
                                  "MainMenuAnimation");
  gm.mainMenuAnimationButton = &toggle;
  gm.rightButtons = toggle.getComponent<ui::Image>();
}

void buildSideButtons(GameObject& canvas, GameManager& gm) {
  GameObject& group = ui::createElement(canvas, "inGameButtons", {-572, 0}, {110, 560});
  // Children 0, 4 and 5 belong to editing, 1 and 3 to the finished shoe;
  // the exit (2) is always there.
  makeButton(group, "Done", {0, 178}, {88, 88}, "UI/Buttons/Done", gm, "Done");
  makeButton(group, "Save", {0, 178}, {88, 88}, "UI/Buttons/Save", gm, "OpenSavePanel").setActive(false);
  makeButton(group, "Exit", {0, -232}, {80, 80}, "UI/Buttons/Exit", gm, "exit");
  makeButton(group, "Edit", {0, 80}, {88, 88}, "UI/Buttons/Edit", gm, "Edit").setActive(false);
  makeButton(group, "Shop", {0, 80}, {88, 88}, "UI/Buttons/Store", gm, "OpenInventory");
  makeButton(group, "Help", {0, -18}, {88, 88}, "UI/Buttons/Design", gm, "showToast",
             std::string("Pick a part, then tap the palette to color it"));
  gm.inGameButtons = &group;

  GameObject& toggle = makeButton(canvas, "leftButtons", {-572, 316}, {74, 74}, "3D/UI_new/Main1_24", gm,
                                  "InGameButtonAnimation");
  gm.leftButtons = toggle.getComponent<ui::Image>();

  // The color button waits hidden until a menu opens; MainButton waits off
  // the right edge and comes in beside it when the shoe is done.
  GameObject& color = makeButton(canvas, "ColorButton", {462, -40}, {92, 92}, "UI/Buttons/Palette", gm, "checkPallete");
  color.setActive(false);
  gm.ColorButton = &color;
  gm.colorButtonPos = &marker(canvas, "colorButtonPos", {462, -168});
  GameObject& main = makeButton(canvas, "MainButton", {760, -40}, {84, 84}, "UI/Buttons/Like", gm, "showToast",
                                std::string("What a shoe! Save it for the shop"));
  gm.MainButton = &main;
}

// Undo and redo, side by side in the middle of the top row: clear of the side
// buttons, the category column, the share button, the palette's band on the
// left, the item strip and the panels, in every state of the studio.
void buildStepButtons(GameObject& canvas, GameManager& gm) {
  gm.UndoButton = &makeButton(canvas, "UndoButton", {-46, 318}, {76, 76}, "UI/Buttons/Undo", gm, "Undo");
  gm.RedoButton = &makeButton(canvas, "RedoButton", {46, 318}, {76, 76}, "UI/Buttons/Redo", gm, "Redo");
}

void buildPalette(GameObject& canvas, GameManager& gm) {
  // The palette's overlay: an invisible band on the left that keeps taps off
  // the side buttons beneath while the palette is open (a tinted band showed
  // its hard edges across the shoe's stand).
  // It ends above the item strip and the exit, which stay in reach.
  // The chooser's overlay below lies on the same band and stays shown while
  // the palette is open, so each band blocks only while its own panel shows:
  // otherwise the chooser's clear band, drawn later, would take every touch
  // meant for the palette.
  GameObject& overlay = ui::createElement(canvas, "PalleteOverlay", {-420, 90}, {440, 540});
  addImage(overlay, "", {0.45f, 0.25f, 0.60f, 0.0f});
  GameObject& open = marker(overlay, "colorPalletePos", {50, -70});
  GameObject& closed = marker(overlay, "colorPalletePosS", {-560, -70});
  GameObject& palette = ui::createElement(overlay, "ColorPallete", closed.transform().anchoredPosition(), {320, 420});
  ColorPicker& picker = createColorPicker(palette, "cColor", {0, -12}, 300);
  picker.onColorTouched = [] { GlobalValues::markerClicked = true; };
  picker.setColor({0.94f, 0.36f, 0.56f, 1});
  GlobalValues::markerClicked = false;  // the scene's own first color is no pick
  makeButton(palette, "Close", {142, 188}, {62, 62}, "UI/Buttons/Close", gm, "closeColorPallete");
  overlay.addComponent<ui::Backdrop>().panel = &palette;
  palette.setActive(false);
  overlay.setActive(false);
  gm.ColorPallete = &palette;
  gm.colorPalletePos = &open;
  gm.colorPalletePosS = &closed;
  gm.cColor = &picker;

  GameObject& chooserOverlay = ui::createElement(canvas, "SubBaseOverlay", {-420, 90}, {440, 540});
  addImage(chooserOverlay, "", {0.45f, 0.25f, 0.60f, 0.0f});
  GameObject& chooser = ui::createElement(chooserOverlay, "SubBasePanel", {50, -70}, {330, 250});
  addImage(chooser, "UI/Panels/Panel");
  GameObject& title = ui::createElement(chooser, "Title", {0, 62}, {300, 50});
  addText(title, "Which piece?", 30, {0.42f, 0.22f, 0.58f, 1});
  GameObject& hint = ui::createElement(chooser, "Hint", {0, 28}, {300, 30});
  addText(hint, "Tap a piece to color it", 18, {0.55f, 0.40f, 0.65f, 1});
  GameObject& row = ui::createElement(chooser, "Buttons", {0, -48}, {300, 100});
  for (int i = 0; i < 4; ++i) {
    const std::string pic = "UI/Studio/Part" + std::to_string(i < 3 ? i + 1 : 3);
    makeButton(row, "Sub" + std::to_string(i), {-96.0f + 96 * (i < 3 ? i : 2), 0}, {84, 84}, pic, gm, "coloredPart", i)
        .setActive(false);
  }
  makeButton(chooser, "Close", {150, 110}, {56, 56}, "UI/Buttons/Close", gm, "ClosesubBasePanel");
  chooserOverlay.addComponent<ui::Backdrop>().panel = &chooser;
  chooser.setActive(false);
  chooserOverlay.setActive(false);
  gm.SubBasePanel = &chooser;
}

void buildPanels(GameObject& canvas, GameManager& gm) {
  GameObject& save = ui::createElement(canvas, "SavePanel", {0, 10}, {560, 380});
  addImage(save, "UI/Panels/SaveDesign");
  // The body says what the two buttons do; the ribbon only asks.
  GameObject& saveLine = ui::createElement(save, "Message", {0, 15}, {470, 110});
  addText(saveLine, "Yes sends your shoe to the shop's rack. No keeps it here to work on.", 26, kPanelInk);
  makeButton(save, "Yes", {-120, -110}, {200, 75}, "UI/Buttons/LabelYes", gm, "SaveModel");
  makeButton(save, "No", {120, -110}, {200, 75}, "UI/Buttons/LabelNo", gm, "closeSavePanel");
  save.transform().setLocalScale(Vec3(0));
  save.setActive(false);
  gm.SavePanel = &save;

  GameObject& proceed = ui::createElement(canvas, "Inventory", {0, 10}, {560, 340});
  addImage(proceed, "UI/Panels/Proceed");
  GameObject& proceedLine = ui::createElement(proceed, "Message", {0, 8}, {470, 90});
  addText(proceedLine, "Proceed opens the shop, this shoe unsaved. Cancel keeps designing.", 26, kPanelInk);
  makeButton(proceed, "Proceed", {-120, -95}, {200, 75}, "UI/Buttons/LabelProceed", gm, "ProceedInventory");
  makeButton(proceed, "Cancel", {120, -95}, {200, 75}, "UI/Buttons/LabelCancel", gm, "cancelInventory");
  proceed.setActive(false);
  gm.Inventory = &proceed;

  // Below the top row, so a notice never lies over the undo and redo buttons.
  GameObject& toast = ui::createElement(canvas, "toast", {0, 226}, {640, 70});
  addImage(toast, "UI/Panels/Toast").raycastTarget = false;
  GameObject& line = ui::createElement(toast, "Text", {0, 0}, {600, 60});
  addText(line, "", 26, Color::white());
  toast.setActive(false);
  gm.toast = &toast;
}

void buildSound(Scene& scene, GameManager& gm) {
  GameObject& sound = scene.createObject("Sound");
  auto& source = sound.addComponent<AudioSource>();
  source.setEnabled(preferences().getInt(keys::Sound, 1) != 0);
  const AudioClipPtr click = audio::clip("Sounds/Click");
  const auto& clips = scene_sounds::kStudio;
  gm.audioClips = {click, click, click, click, audio::clip(clips[0]), audio::clip(clips[1]), audio::clip(clips[2])};
}

}  // namespace

void buildStudioScene(Scene& scene) {
  preloadPictures(scene_pictures::studio());
  // The menus' other thumbnails are decoded in the background while the
  // player looks at the shoe, so opening a menu finds them ready.
  prefetchPictures(scene_pictures::studioLater());
  // A save leads to the shop: its panels, set and rack are read meanwhile.
  prefetchPictures(scene_pictures::shop());
  scene_models::readAhead(scene_models::shop());
  GameObject& camera = createMainCamera(scene);
  auto& cam = camera.addComponent<Camera>();
  cam.fieldOfView = 34;
  cam.nearClip = 0.05f;
  cam.farClip = 30;
  cam.clearColor = {0.99f, 0.88f, 0.92f, 1};
  camera.transform().setPosition(kZoomOutPosition);
  camera.transform().setEulerAngles({14.5f, 1.3f, 0});
  camera.addComponent<DeleteModel>();
  camera.addComponent<FadeInOut>();  // every scene's main camera carries the fades

  GameObject& managerObject = scene.createObject("GameManager");
  GameManager& gm = managerObject.addComponent<GameManager>();
  gm.Mat1.lit = true;
  gm.Mat1.textureScale = {1, 1};

  buildSound(scene, gm);
  const StudioShoe set = buildShoe(scene);
  gm.showObjPanel = set.showObjPanel;
  gm.diamondF = set.diamondF;
  gm.diamond = set.diamond;
  gm.ZoomIn = set.zoomIn;
  gm.ZoomOut = set.zoomOut;
  buildConfetti(scene, gm);

  GameObject& canvas = ui::createCanvas(scene, "Canvas");
  buildMainMenu(canvas, gm);
  gm.Menu = &buildItemMenu(canvas, "Menu", kPartMenuItems, gm, "BackMenu");
  gm.PatternMenu = &buildItemMenu(canvas, "PatternMenu", studioItemCount(GameManager::kPatternCategory), gm, "Pattern");
  gm.diamondsMenu = &buildItemMenu(canvas, "diamondsMenu", studioItemCount(GameManager::kDiamondCategory), gm, "Diamonds");
  gm.PanelPosS = &marker(canvas, "PanelPosS", {0, -470});
  gm.PanelPosF = &marker(canvas, "PanelPosF", {-30, -288});
  buildSideButtons(canvas, gm);
  // Sharing the shoe from the top row, beside the menu toggle and clear of the
  // category column; under the palette and the panels, which cover it.
  addShareButton(canvas, {484, 318}, {76, 76});
  buildStepButtons(canvas, gm);
  // Export in the finished state, low on the right where the menus and the
  // color button never come then.
  Ref<GameObject> shoe = set.showObjPanel;
  addExportButton(
      canvas, kExportPos, kExportSize,
      [shoe] {
        const Camera* viewer = Camera::main();
        return shoe && viewer && exportShoe3D(*shoe, *viewer);
      },
      [] { return GlobalValues::Done; });
  buildPalette(canvas, gm);
  buildPanels(canvas, gm);
  for (int c = 0; c < GameManager::kCategoryCount; ++c) gm.setCategoryIcon(c, 0);
}

}  // namespace vl
