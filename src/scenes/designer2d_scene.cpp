// The 2D designer: the shoe's stacked layers in the world under an
// orthographic camera, and the canvas with the category and item lists, the
// color panel, the side buttons, the finished view's buttons and hints, the
// save question and the rate prompt. Objects a ShoeDesignManager field refers
// to carry that field's name.
//
// World (the camera sees 17.8 x 10 units; x 0 is the editing view, x 3 the
// finished one):
//   Main Camera        the camera the slides move (`cameraa`); the backdrop
//                      is its child, so it moves along
//   Shoe               the shoe, photographed alone by ShoeCam:
//     sole, heel (#0 previous heel), shoes (#0 previous upper), shoesMask,
//     patternShoes (inside the mask), foot (outside the mask: it shows
//     through the upper's openings), Decorations
//   RemovalAreas       the trash bin and strips just outside the editing view
//                      and under the lists; a decoration touching one is gone
//   ShoeCam            1024 x 1024, sees the Shoe only; off until a save
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/input/physics.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/touch_gestures.h"
#include "platform/ui/ui.h"
#include "media/design_export.h"
#include "media/export_button.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "scenes/scene_pictures.h"
#include "shell/fade_in_out.h"
#include "shell/global_values.h"
#include "shell/home_ui.h"
#include "shell/prepare_when_shown.h"
#include "shell/rate_panel.h"
#include "shell/scene_table.h"
#include "shell/shell_settings.h"
#include "studio2d/decoration_touch.h"
#include "studio2d/layer_masks.h"
#include "studio2d/shoe_design_manager.h"
#include "studio2d/ui_element_tweener.h"

namespace vl {

namespace {

using Manager = ShoeDesignManager;

// Half the height the camera sees, so the view runs from y -5 to 5; the backdrop's scale is
// derived from it too.
constexpr float kOrthoSize = 5;
// 512 px at 100 px a unit is 5.12 units, and times 1.45 about 7.42 of the view's 10.
constexpr float kShoeScale = 1.45f;  // the 512 frame at 100 px a unit, enlarged to fill the card
constexpr float kShoePpu = 100;
constexpr Vec3 kShoeSpot{0, 0.7f, 0};  // the frame draws its shoe below its centre
constexpr int kSnapshotSide = 1024;
// Folder and picture name in one path; buildDesigner2DScene cuts the part after the slash to find
// the matching mask, so the upper and its mask can't drift apart.
constexpr std::string_view kFirstUpper = "items0/03";
constexpr std::string_view kFirstHeel = "items1/01";

// Canvas places.
constexpr Vec2 kCategoryPanelPos{-572, -40};
constexpr Vec2 kCategoryPanelSize{124, 560};
constexpr float kCategorySide = 88;
constexpr float kCategoryGap = 4;
constexpr Vec2 kItemPanelPos{-410, -40};
constexpr Vec2 kItemPanelSize{176, 560};
constexpr float kItemSide = 140;
constexpr float kItemGap = 10;
constexpr Vec2 kColorPanelSize{560, 290};
constexpr float kColorPanelX = 150;
constexpr float kSideX = 568;
constexpr float kSideAwayX = 780;
constexpr Vec2 kSideButton{104, 104};
// Undo and redo: a pair over the side buttons, in the corner no list, panel,
// hint or removal area reaches; they slide up and away with the editing controls.
constexpr Vec2 kUndoPos{450, 290};
constexpr Vec2 kRedoPos{kSideX, 290};
constexpr Vec2 kUndoButton{88, 88};
constexpr float kUndoAwayY = 470;
constexpr Vec2 kExportPos{536, -250};  // its right edge in line with the round buttons'
constexpr Vec2 kExportSize{168, 64};
constexpr Color kInk{0.45f, 0.22f, 0.62f, 1};

// Tween 0 slides the element to where it stands, tween 1 to `away`.
UIElementTweener& slideInOut(GameObject& element, Vec2 away) {
  // Home is read at the moment of the call, so place the element at its resting spot first. Moving
  // it afterwards doesn't change where tween 0 ends.
  const Vec3 home = element.transform().localPosition();
  auto& t = element.addComponent<UIElementTweener>();
  t.tweenProperties = {slideTo({home.x, home.y}, 0.6f), slideTo(away, 0.5f, Ease::easeInBack)};
  return t;
}

// Ties a button to a manager operation by its name. The name is plain text, so the compiler
// doesn't catch a misspelt one; `arg` goes along with the call.
GameObject& button(GameObject& parent, std::string name, Vec2 pos, Vec2 size, std::string_view picture, Manager& m,
                   std::string op, Arg arg = {}) {
  return home_ui::button(parent, std::move(name), pos, size, picture, m.action(std::move(op), std::move(arg)));
}

// Makes one picture layer as a child of `parent`. An empty path leaves the renderer without a
// picture, for layers that get theirs later. All layers share one pixel scale, so pictures drawn
// on the same frame line up.
SpriteRenderer& layer(GameObject& parent, std::string name, std::string_view picture, int order) {
  GameObject& o = parent.createChild(std::move(name));
  auto& r = o.addComponent<SpriteRenderer>();
  if (!picture.empty()) r.setSprite(picture);
  r.pixelsPerUnit = kShoePpu;
  r.sortingOrder = order;
  return r;
}

// The shoe's layers, ShoeCam and the decorations' parent.
GameObject& buildShoe(Scene& scene, Manager& m) {
  GameObject& shoe = scene.createObject("Shoe");
  shoe.transform().setPosition(kShoeSpot);
  shoe.transform().setLocalScale(Vec3(kShoeScale));

  m.sole = &layer(shoe, "sole", "Shoe2D/Sole", 1).gameObject();
  SpriteRenderer& heel = layer(shoe, "heel", kFirstHeel, 2);
  layer(heel.gameObject(), "previousHeel", "", 2).color.a = 0;
  m.heel = &heel.gameObject();
  SpriteRenderer& upper = layer(shoe, "shoes", kFirstUpper, 3);
  layer(upper.gameObject(), "previousShoes", "", 3).color.a = 0;
  m.shoes = &upper.gameObject();

  GameObject& maskObject = shoe.createChild("shoesMask");
  auto& mask = maskObject.addComponent<SpriteMask>();
  mask.pixelsPerUnit = kShoePpu;
  mask.channel = kOutlineMaskChannel;
  m.shoesMask = &mask;

  SpriteRenderer& pattern = layer(shoe, "patternShoes", "", 4);
  pattern.maskInteraction = MaskInteraction::visibleInside;
  pattern.maskChannel = kOutlineMaskChannel;
  m.patternShoes = &pattern.gameObject();
  SpriteRenderer& foot = layer(shoe, "foot", "Shoe2D/Foot", 5);
  foot.maskInteraction = MaskInteraction::visibleOutside;
  foot.maskChannel = kOutlineMaskChannel;
  foot.color = {1, 1, 1, 0};
  m.foot = &foot.gameObject();

  GameObject& decorations = shoe.createChild("Decorations");
  decorations.transform().setLocalPosition({0, 0, -1});
  m.decorParent = &decorations;

  // The sparkle after a color change and the celebration of a finished shoe.
  gfx::ParticleSettings sparkle;
  sparkle.burstCount = 24;
  sparkle.duration = 0.5f;
  sparkle.lifetimeMin = 0.4f, sparkle.lifetimeMax = 0.8f;
  sparkle.speedMin = 1.0f, sparkle.speedMax = 2.2f;
  sparkle.coneAngle = 180;
  sparkle.spawnSize = {3, 1.5f, 0};
  sparkle.sizeMin = 0.08f, sparkle.sizeMax = 0.16f;
  sparkle.startColors = {{1, 1, 1, 1}, {1, 0.9f, 0.5f, 1}, {1, 0.7f, 0.9f, 1}};
  sparkle.colorOverLife = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  GameObject& sparkleObject = scene.createObject("ParticlesShoes");
  sparkleObject.transform().setPosition({0, 0, -2});
  auto& sparkleEmitter = sparkleObject.addComponent<ParticleEmitter>(sparkle);
  sparkleEmitter.sortingOrder = 20;
  sparkleEmitter.additive = true;
  m.ParticlesShoes = &sparkleEmitter;

  gfx::ParticleSettings confetti;
  confetti.burstCount = 60;
  confetti.rate = 40;
  confetti.duration = 1;
  confetti.loop = true;
  confetti.maxParticles = 400;
  confetti.lifetimeMin = 2.5f, confetti.lifetimeMax = 3.5f;
  confetti.speedMin = 0.5f, confetti.speedMax = 1.5f;
  confetti.direction = {0, -1, 0};
  confetti.coneAngle = 30;
  confetti.spawnSize = {8, 0.3f, 0};
  confetti.gravity = {0, -1, 0};
  confetti.sizeMin = 0.1f, confetti.sizeMax = 0.18f;
  confetti.aspect = 1.8f;
  confetti.spinMin = -360, confetti.spinMax = 360;
  confetti.startColors = {{1.0f, 0.36f, 0.55f, 1}, {1.0f, 0.80f, 0.25f, 1}, {0.35f, 0.82f, 0.75f, 1},
                          {0.62f, 0.47f, 0.95f, 1}};
  GameObject& confettiObject = scene.createObject("particale");
  confettiObject.transform().setPosition({3, 5.2f, -3});
  auto& confettiEmitter = confettiObject.addComponent<ParticleEmitter>(confetti);
  confettiEmitter.sortingOrder = 30;
  m.particale = &confettiEmitter;

  GameObject& camObject = scene.createObject("ShoeCam");
  camObject.transform().setPosition({kShoeSpot.x, kShoeSpot.y, -10});
  auto& cam = camObject.addComponent<Camera>();
  cam.orthographic = true;
  cam.orthoSize = 0.5f * 512 / kShoePpu * kShoeScale;
  cam.clearColor = {0, 0, 0, 0};
  cam.targetWidth = cam.targetHeight = kSnapshotSide;
  cam.renderOnly = &shoe;
  cam.setEnabled(false);  // drawn once per save, never every frame
  cam.targetOnlyForReadbacks = true;
  m.ShoeCam = &cam;
  return shoe;
}

// The trash bin and the strips that take away a decoration leaving the
// reachable part of the view (under the lists on the left, past the edges).
void buildRemovalAreas(Scene& scene) {
  GameObject& areas = scene.createObject("RemovalAreas");
  // Makes one trigger box, given by centre and full size in world units, and returns its object so
  // that the caller can add to it.
  auto strip = [&](std::string name, Vec2 centre, Vec2 size) {
    GameObject& o = areas.createChild(std::move(name));
    o.transform().setPosition({centre.x, centre.y, 0});
    auto& box = o.addComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
    return &o;
  };
  GameObject* trash = strip("Trash", {5.6f, -3.6f}, {1.2f, 1.2f});
  auto& bin = trash->addComponent<SpriteRenderer>();
  bin.setSprite("UI/Designer/Trash");
  // Above the backdrop at -100 and below the shoe's layers, which begin at 1.
  bin.sortingOrder = 0;
  // Covers x -10.3 to -4.9, over the full height of the view and a unit beyond.
  strip("UnderLists", {-7.6f, 0}, {5.4f, 12});
  // Begins at x 8.9, the right edge of the editing view; the top and bottom strips likewise begin
  // at y 5 and -5. Moving the camera or changing its size calls for new numbers here.
  strip("EdgeRight", {9.9f, 0}, {2, 12});
  strip("EdgeTop", {0, 6}, {22, 2});
  strip("EdgeBottom", {0, -6}, {22, 2});
}

// A decoration: tagged and named "Gem", selected by the room's inputManager.
// Its number is one past the highest among its siblings, so no two share a
// name even after some were taken away (undo tells decorations apart by it).
GameObject& makeDecoration(GameObject& parent) {
  int next = 0;
  for (const auto& g : parent.children())
    if (g->name().starts_with("Gem")) next = std::max(next, std::atoi(g->name().c_str() + 3) + 1);
  GameObject& gem = parent.createChild("Gem" + std::to_string(next));
  gem.setTag("Gem");
  auto& r = gem.addComponent<SpriteRenderer>();
  r.pixelsPerUnit = kShoePpu;
  r.sortingOrder = 10;
  gem.addComponent<BoxCollider2D>().size = {1.0f, 1.0f};
  auto& s = gem.addComponent<Selectable>();
  s.selectOnPress = false;
  s.deselectOnRelease = false;
  gem.addComponent<Draggable>().setEnabled(false);
  gem.addComponent<destroyGameobject>();
  return gem;
}

// A vertical scroll view over a column as tall as the buttons it shows, so
// every list, long or short, scrolls exactly to its last button. `gap` is
// the room between buttons, and above the first and below the last.
GameObject& scrollList(GameObject& panel, std::string contentName, Vec2 viewSize, float gap,
                       Ref<ui::ScrollRect>& field) {
  GameObject& view = ui::createElement(panel, "Scroll", {0, 0}, viewSize);
  view.addComponent<ui::Image>().color = {1, 1, 1, 0};
  // Empty, its top edge on the view's; the column grows down from there.
  GameObject& content = ui::createElement(view, std::move(contentName), {0, 0.5f * viewSize.y}, {viewSize.x, 0});
  auto& column = content.addComponent<ui::ColumnLayout>();
  column.spacing = column.padding = gap;
  auto& scroll = view.addComponent<ui::ScrollRect>();
  scroll.content = &content;
  scroll.horizontal = false;
  field = &scroll;
  return content;
}

void buildLists(GameObject& canvas, Manager& m) {
  GameObject& cats = home_ui::picture(canvas, "CategoryPanel", kCategoryPanelPos, kCategoryPanelSize,
                                      "UI/Designer/CategoryPanel");
  cats.getComponent<ui::Image>()->preserveAspect = false;
  slideInOut(cats, {-800, kCategoryPanelPos.y});
  GameObject& catContent = scrollList(cats, "catagoryParent", {112, 548}, kCategoryGap, m.catagoryScroll);
  m.catagoryParent = &catContent;
  m.catagoryPrefab = [](GameObject& parent) -> GameObject& {
    GameObject& b = ui::createElement(parent, "Category", {0, 0}, {kCategorySide, kCategorySide});
    auto& img = b.addComponent<ui::Image>();
    img.setSprite("UI/Designer/ItemSlot");
    b.addComponent<ui::Button>();
    GameObject& icon = ui::createElement(b, "Icon", {0, 0}, {76, 76});
    auto& iconImage = icon.addComponent<ui::Image>();
    iconImage.raycastTarget = false;
    iconImage.preserveAspect = true;
    return b;
  };

  GameObject& items = home_ui::picture(canvas, "uitweenerCatagory", kItemPanelPos, kItemPanelSize,
                                       "UI/Designer/ItemPanel");
  items.getComponent<ui::Image>()->preserveAspect = false;
  slideInOut(items, {-900, kItemPanelPos.y});
  GameObject& itemContent = scrollList(items, "shoesItemsParent", {164, 548}, kItemGap, m.itemScroll);
  m.uitweenerCatagory = &items;
  m.shoesItemsParent = &itemContent;
  m.preefab = [](GameObject& parent) -> GameObject& {
    GameObject& b = ui::createElement(parent, "Item", {0, 0}, {kItemSide, kItemSide});
    auto& img = b.addComponent<ui::Image>();
    img.preserveAspect = true;
    b.addComponent<ui::Button>();
    ui::createElement(b, "Slot", {0, 0}, {kItemSide, kItemSide});
    GameObject& mark = ui::createElement(b, "Selected", {0, 0}, {146, 146});
    mark.setTag("Selected");
    auto& ring = mark.addComponent<ui::Image>();
    ring.setSprite("UI/Designer/ItemSelected");
    ring.raycastTarget = false;
    ring.setEnabled(false);
    return b;
  };
  m.deactive.push_back(&cats);
  m.deactive.push_back(&items);
}

// The panel is created at the manager's hidden height. Unlike the lists it gets no tweener here.
void buildColorPanel(GameObject& canvas, Manager& m) {
  GameObject& panel = home_ui::picture(canvas, "uitweenerColor", {kColorPanelX, Manager::kColorPanelHiddenY},
                                       kColorPanelSize, "UI/Designer/ColorPanel");
  panel.getComponent<ui::Image>()->preserveAspect = false;
  ColorPicker& picker = createColorPicker(panel, "picker", {0, 6}, 232);
  // Set before the callback is attached, so the starting white can't raise markerClicked.
  picker.setColor(Color::white());
  picker.onColorTouched = [] { GlobalValues::markerClicked = true; };
  m.uitweenerColor = &panel;
  m.picker = &picker;
}

void buildSideButtons(GameObject& canvas, Manager& m) {
  GameObject& color = button(canvas, "colorButton", {kSideX, 170}, kSideButton, "UI/Buttons/Palette", m,
                             "OpencolorPallete");
  slideInOut(color, {kSideAwayX, 170});
  m.colorButton = &color;
  GameObject& footButton = button(canvas, "BtnFoot", {kSideX, 50}, kSideButton, "UI/Buttons/FootShow", m, "FootChange");
  slideInOut(footButton, {kSideAwayX, 50});
  m.footButtonIcon = footButton.getComponent<ui::Image>();
  m.footIcon[0] = loadPicture("UI/Buttons/FootShow");
  m.footIcon[1] = loadPicture("UI/Buttons/FootHide");
  GameObject& done = button(canvas, "BtnDone", {kSideX, -70}, kSideButton, "UI/Buttons/Done", m, "Done");
  slideInOut(done, {kSideAwayX, -70});
  m.BtnDone = &done;
  m.deactive.push_back(&footButton);
  m.deactive.push_back(&done);

  // The finished view's buttons pop in when shown.
  auto popIn = [](GameObject& o) {
    auto& t = o.addComponent<UIElementTweener>();
    TweenProperties in = scaleFromTo(0, 1, 0.5f, Ease::easeOutBack);
    in.OnStartPlay = true;
    t.tweenProperties = {in, scaleFromTo(1, 0, 0.4f, Ease::easeInBack)};
  };
  GameObject& save = button(canvas, "BtnSaveShoes", {kSideX, 50}, kSideButton, "UI/Buttons/Save", m, "SaveShoe");
  popIn(save);
  GameObject& redo = button(canvas, "BtnReDo", {kSideX, -70}, kSideButton, "UI/Buttons/Undo", m, "ReDo");
  popIn(redo);
  GameObject& rate = button(canvas, "BtnRate", {kSideX, 170}, kSideButton, "UI/Buttons/Rate", m, "Rate");
  popIn(rate);
  // Export, under the column and clear of the panel a save brings up.
  Ref<Manager> manager = &m;
  ExportButton& exporter = addExportButton(canvas, kExportPos, kExportSize, [manager] {
    return manager && manager->ShoeCam && exportLayers2D(*manager->ShoeCam);
  });
  popIn(*exporter.button);
  for (GameObject* o : {&save, &redo, &rate, exporter.button.get()}) {
    o->setActive(false);
    m.active.push_back(o);
  }
  m.BtnSaveShoes = &save;

  GameObject& undo = button(canvas, "BtnUndo", kUndoPos, kUndoButton, "UI/Buttons/StepBack", m, "Undo");
  slideInOut(undo, {kUndoPos.x, kUndoAwayY});
  GameObject& redoStep = button(canvas, "BtnRedo", kRedoPos, kUndoButton, "UI/Buttons/StepForward", m, "Redo");
  slideInOut(redoStep, {kRedoPos.x, kUndoAwayY});
  m.BtnUndo = &undo;
  m.BtnRedo = &redoStep;
  m.deactive.push_back(&undo);
  m.deactive.push_back(&redoStep);
  button(canvas, "BtnBack", shell_settings::kBackButtonPos, {88, 88}, "UI/Buttons/Back", m, "OpenSaveQuestion");
}

void buildHints(GameObject& canvas, Manager& m) {
  GameObject& tutorial = home_ui::picture(canvas, "totorial", {40, 250}, {336, 156}, "UI/Designer/GemHint");
  tutorial.getComponent<ui::Image>()->raycastTarget = false;
  tutorial.setActive(false);
  m.totorial = &tutorial;

  GameObject& saved = home_ui::picture(canvas, "SavedMsg", {-216, 270}, {400, 128}, "UI/Designer/Saved");
  // Active from the start but shrunk to nothing. Tween 0 grows it, and tween 1 waits 2 s before
  // shrinking it, which gives time to read it.
  saved.transform().setLocalScale(Vec3(0));
  saved.addComponent<UIElementTweener>().tweenProperties = {scaleFromTo(0, 1, 0.5f, Ease::easeOutBack),
                                                            scaleFromTo(1, 0, 0.4f, Ease::easeInBack, 2.0f)};
  m.SavedMsg = &saved;

  // The first-time hint: the room dims and a hand points at the save button.
  GameObject& bg = ui::createElement(canvas, "BG", {0, 0}, {kCanvasWidth, kCanvasHeight});
  auto& dim = bg.addComponent<ui::Image>();
  dim.color = {0.15f, 0.05f, 0.2f, 0.45f};
  // The dimming must not take touches, because the save button under it is the one to be pressed.
  dim.raycastTarget = false;
  bg.setActive(false);
  m.BG = &bg;
  // Its right edge is at 458 + 60 = 518 and the save button begins at 516, so the hand overlaps
  // the button, more so at the height of its pulse. It lets touches through for that reason.
  GameObject& hand = home_ui::picture(canvas, "Hand", {kSideX - 110, 10}, {120, 120}, "UI/Hint/Hand");
  hand.getComponent<ui::Image>()->raycastTarget = false;
  auto& pulse = hand.addComponent<LeanAnim>();
  pulse.type = LeanAnim::Type::scale;
  pulse.To = Vec3(1.15f);
  pulse.Time = 0.6f;
  pulse.AnimType = Ease::easeInOutSine;
  hand.setActive(false);
  m.Hand = &hand;

  // Shares its centre with SavedMsg, so only one of the two should show at a time.
  GameObject& failed = home_ui::picture(canvas, "SaveFailed", {-216, 270}, {640, 112}, "UI/Panels/Toast");
  home_ui::text(failed, "Message", {0, 0}, {600, 100}, "Could not save the picture. Nothing was lost.", 26,
                Color::white(), "fonts/Quicksand-Bold");
  failed.setActive(false);
  m.SaveFailed = &failed;
}

void buildPanels(GameObject& canvas, Manager& m) {
  // Beside the finished shoe, clear of the side buttons.
  GameObject& modes = home_ui::picture(canvas, "Modes", {300, -50}, {420, 285}, "UI/Panels/WhatNext");
  const Vec2 pill{160, 62};
  button(modes, "BtnStore", {-88, -40}, pill, "UI/Buttons/LabelStore", m, "ChangeScene",
         std::string(scenes::kStore2DName));
  button(modes, "BtnNewDesign", {88, -40}, pill, "UI/Buttons/LabelNewDesign", m, "ChangeScene",
         std::string(scenes::kDesigner2DName));
  button(modes, "BtnHome", {0, -104}, pill, "UI/Buttons/LabelHome", m, "ChangeScene", std::string(scenes::kHomeName));
  modes.setActive(false);
  // A new design reloads this room, which has its pictures; what the store's
  // first frame shows is readied while the player reads the panel, so its
  // build decodes nothing (its hidden panels decode behind the build).
  modes.addComponent<PrepareWhenShown>().pictures = scene_pictures::storeFirstView();
  m.Modes = &modes;

  GameObject& question = ui::createElement(canvas, "SaveQuestion", {0, 0}, {kCanvasWidth, kCanvasHeight});
  question.addComponent<ui::Image>().color = {0.25f, 0.1f, 0.3f, 0.45f};
  home_ui::picture(question, "Panel", {0, 0}, {560, 380}, "UI/Panels/SaveDesign");
  const Vec2 answer{200, 76};
  button(question, "BtnSaveYes", {-110, -100}, answer, "UI/Buttons/LabelYes", m, "BtnSaveYes");
  button(question, "BtnSaveNo", {110, -100}, answer, "UI/Buttons/LabelNo", m, "BtnSaveNo");
  question.setActive(false);
  m.SaveQuestion = &question;
  m.currentSceneName = "hub2d";

  GameObject& loading = ui::createElement(canvas, "LoadingDialog", {0, 0}, {kCanvasWidth, kCanvasHeight});
  loading.addComponent<ui::Image>().color = {0.25f, 0.1f, 0.3f, 0.45f};
  home_ui::picture(loading, "Strip", {0, 0}, shell_settings::kToastSize, "UI/Panels/Toast");
  home_ui::text(loading, "Message", {0, 0}, shell_settings::kToastSize, "Loading...", 40, Color::white(),
                "fonts/Quicksand-Bold");
  loading.setActive(false);
  m.LoadingDialog = &loading;
}

}  // namespace

void prepareDesigner2DScene() { prefetchPictures(scene_pictures::designerFirstView()); }

void buildDesigner2DScene(Scene& scene) {
  // What the hub prepared for this room is done or drawn in its first frame;
  // what the store would have shown is not wanted here.
  preloadPictures(scene_pictures::designerFirstView());
  // Its panels land within its first frames, hidden until a design is done.
  arriveAfterBuild(scene_pictures::designerHidden());
  dropUploadsAhead();
  // For this room's later menus and masks: they go with it. The masks wait on
  // the GPU, where a grey picture takes half the memory its pixels would.
  uploadAhead(scene_pictures::designerLater(), AheadFor::thisScene);
  uploadAhead(scene_pictures::designerMasks(), AheadFor::thisScene);
  GameObject& camObject = createMainCamera(scene);
  camObject.transform().setPosition({0, 0, -10});
  auto& cam = camObject.addComponent<Camera>();
  cam.orthographic = true;
  cam.orthoSize = kOrthoSize;
  cam.clearColor = {0.93f, 0.84f, 0.97f, 1};
  camObject.addComponent<FadeInOut>();
  GameObject& backdrop = camObject.createChild("Backdrop");
  backdrop.transform().setLocalPosition({0, 0, 20});
  auto& bd = backdrop.addComponent<SpriteRenderer>();
  bd.setSprite("UI/Designer/Background");
  bd.pixelsPerUnit = 576.0f / (2 * kOrthoSize);
  bd.sortingOrder = -100;

  GameObject& managerObject = scene.createObject("ShoeDesignManager");
  Manager& m = managerObject.addComponent<Manager>();
  m.cameraa = &camObject;
  managerObject.addComponent<inputManager>().onPickUp = [&m] { m.decorationPickedUp(); };

  GameObject& sounds = scene.createObject("Sounds");
  m.ItemSelect = &sounds.createChild("ItemSelect").addComponent<AudioSource>(audio::clip("Sounds/ItemSelect"));
  m.OptionSelect = &sounds.createChild("OptionSelect").addComponent<AudioSource>(audio::clip("Sounds/OptionSelect"));
  m.Sounds = &sounds;

  GameObject& shoe = buildShoe(scene, m);
  (void)shoe;
  buildRemovalAreas(scene);
  m.prefabDecor = makeDecoration;

  // The room begins with the upper it shows and the foot hidden.
  Global::shoesMask = std::string(kFirstUpper.substr(kFirstUpper.find('/') + 1));
  Global::footActive = false;
  setMaskPicture(*m.shoesMask, maskPicturePath(Global::shoesMask, false));

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  buildLists(canvas, m);
  buildColorPanel(canvas, m);
  buildSideButtons(canvas, m);
  buildHints(canvas, m);
  buildPanels(canvas, m);
  m.RateusPanel = &buildRatePanel(canvas, m, RatePromptVariant::designer2D);
}

}  // namespace vl
