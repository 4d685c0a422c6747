// This room is still bare: its main camera, a backdrop with its name, and a
// back button to the 2D hub; the phone's back key leads home.
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "shell/fade_in_out.h"
#include "shell/home_back_key.h"
#include "shell/home_ui.h"
#include "shell/scene_table.h"
#include "shell/shell_settings.h"

namespace vl {

void buildStore2DScene(Scene& scene) {
  GameObject& camObject = createMainCamera(scene);
  camObject.addComponent<Camera>().clearColor = {0.93f, 0.84f, 0.97f, 1};
  camObject.addComponent<FadeInOut>();
  auto& back = scene.createObject("BackKey").addComponent<HomeBackKey>();
  back.sceneIndex = scenes::kHub2D;

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  ui::createElement(canvas, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight})
      .addComponent<ui::Image>()
      .setSprite("UI/Hub/Background");
  home_ui::heading(canvas, "Heading", {0, 30}, {1000, 120}, "Shoe Store", 68, {0.50f, 0.22f, 0.62f, 1},
                   Color::white());
  home_ui::button(canvas, "BtnBack", shell_settings::kBackButtonPos, shell_settings::kRoundButtonSize,
                  "UI/Buttons/Back", back.action("Back"));
}

}  // namespace vl
