// "My Designs": everything the player made, in a scrolling grid. The
// controller (gallery/gallery_manager.h) fills the grid when the scene
// starts; this lays out what stays: the camera, the stage the thumbnails'
// shoes stand on, the heading, the back button, the scroll view, the empty
// state and the export line.
//
// Roots, in order: the main camera (with the fades; it draws no world, the
// shoes are seen only by their own cameras), the controller, the shoe stage
// and the canvas.
#include "gallery/gallery_manager.h"
#include "media/app_share.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/gfx/camera.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "shell/fade_in_out.h"
#include "shell/home_ui.h"
#include "shell/shell_settings.h"

namespace vl {
namespace {

namespace cfg = shell_settings;

const Color kPlum{0.50f, 0.22f, 0.62f, 1};
constexpr Vec2 kHeadingPos{0, 292};
constexpr Vec2 kScrollPos{0, -48};
constexpr Vec2 kScrollSize{1180, 600};
constexpr Vec2 kStatusPos{0, -302};
// The pill keeps its picture's shape: this tall, it is wide enough for the
// longest line it says ("The picture could not be saved").
constexpr Vec2 kStatusSize{560, 108};

}  // namespace

void buildGalleryScene(Scene& scene) {
  GameObject& camObject = createMainCamera(scene);
  auto& cam = camObject.addComponent<Camera>();
  cam.clearColor = {0.93f, 0.84f, 0.97f, 1};
  // An empty object to draw: the stage's shoes show only in their tiles.
  cam.renderOnly = &camObject.createChild("NoWorld");
  camObject.addComponent<FadeInOut>();

  GameObject& managerObject = scene.createObject("GalleryManager");
  GalleryManager& gallery = managerObject.addComponent<GalleryManager>();
  GameObject& stage = scene.createObject("ShoeStage");

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  ui::createElement(canvas, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight})
      .addComponent<ui::Image>()
      .setSprite("UI/Hub/Background");

  GameObject& view = ui::createElement(canvas, "Scroll", kScrollPos, kScrollSize);
  view.addComponent<ui::Image>().color = {1, 1, 1, 0};  // takes the drags between the tiles
  GameObject& content = ui::createElement(view, "Content", {0, 0}, {kScrollSize.x, kScrollSize.y});
  RectTransform& contentRect = content.transform().makeRect();
  contentRect.anchorMin = contentRect.anchorMax = {0.5f, 1};
  contentRect.pivot = {0.5f, 1};
  auto& scroll = view.addComponent<ui::ScrollRect>();
  scroll.content = &content;
  scroll.horizontal = false;

  GameObject& empty = ui::createElement(canvas, "EmptyState", {0, 0}, {900, 240});
  home_ui::heading(empty, "Line", {0, 40}, {900, 100}, "No designs yet", 64, kPlum, Color::white());
  home_ui::text(empty, "Hint", {0, -50}, {900, 60}, "Saved shoes from both studios show here", 30, kPlum,
                "fonts/Quicksand-Bold");
  empty.setActive(false);

  // Over the grid: the heading, the way back and the export line.
  home_ui::heading(canvas, "Heading", kHeadingPos, {700, 90}, "My Designs", 60, kPlum, Color::white());
  home_ui::button(canvas, "BtnBack", cfg::kBackButtonPos, cfg::kRoundButtonSize, "UI/Buttons/Back",
                  gallery.action("Back"));
  GameObject& status = home_ui::picture(canvas, "Status", kStatusPos, kStatusSize, "UI/Panels/Toast");
  status.getComponent<ui::Image>()->raycastTarget = false;  // a note, never in the way of a tile's buttons
  home_ui::text(status, "Line", {0, 0}, {470, 60}, "", 30, Color::white(), "fonts/Quicksand-Bold");
  status.setActive(false);

  GameObject& sharer = ui::createElement(canvas, "AppShare", {0, 0}, {0, 0});
  AppShare& share = sharer.addComponent<AppShare>();

  gallery.Content = &content;
  gallery.Scroll = &scroll;
  gallery.EmptyState = &empty;
  gallery.ShoeStage = &stage;
  gallery.Status = &status;
  gallery.Sharer = &share;
  gallery.PatternMaterial.lit = true;
  gallery.Click = audio::clip(cfg::kClickClip);
}

}  // namespace vl
