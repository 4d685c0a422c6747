/*
 * Lays out a plain room in one pass: camera and back key first, then a canvas with the backdrop,
 * heading and back button. The button runs the "Back" action of the back key's own component, so
 * that component has to exist before the canvas is filled.
 */
#include "scenes/bare_2d_room.h"

#include <string>

#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/empty_room.h"
#include "shell/fade_in_out.h"
#include "shell/home_back_key.h"
#include "shell/home_ui.h"
#include "shell/scene_table.h"
#include "shell/shell_settings.h"

namespace vl {

void buildBare2DRoom(Scene& scene, std::string_view backdrop, std::string_view name) {
  GameObject& camObject = createMainCamera(scene);
  camObject.addComponent<Camera>().clearColor = {0.93f, 0.84f, 0.97f, 1};
  camObject.addComponent<FadeInOut>();
  auto& back = scene.createObject("BackKey").addComponent<HomeBackKey>();
  back.sceneIndex = scenes::kHub2D;

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  // The element spans the whole canvas, and the path, which arrives as a view, is copied into a
  // string for setSprite.
  ui::createElement(canvas, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight})
      .addComponent<ui::Image>()
      .setSprite(std::string(backdrop));
  home_ui::heading(canvas, "Heading", {0, 30}, {1000, 120}, name, 68, {0.50f, 0.22f, 0.62f, 1},
                   Color::white());
  home_ui::button(canvas, "BtnBack", shell_settings::kBackButtonPos, shell_settings::kRoundButtonSize,
                  "UI/Buttons/Back", back.action("Back"));
}

}  // namespace vl
