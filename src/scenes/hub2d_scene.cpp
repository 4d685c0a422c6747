// The 2D hub: a menu between the home screen and the 2D rooms. Its mode
// panel loads the 2D designer and the 2D store by name; the sound, rate and
// page buttons work as on the home screen, and the back button returns home.
#include "platform/audio/audio.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/picture.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/empty_room.h"
#include "scenes/scene_pictures.h"
#include "shell/fade_in_out.h"
#include "shell/home_manager.h"
#include "shell/home_ui.h"
#include "shell/scene_table.h"
#include "shell/shell_settings.h"

namespace vl {

namespace cfg = shell_settings;

void buildHub2DScene(Scene& scene) {
  // Both rooms open from here: what their first frames show is decoded and
  // uploaded while the player chooses, so the chosen room's build and first
  // frame find it ready. Their hidden panels are not: each room decodes them
  // behind its build, and holding both rooms' whole lists here made the hub
  // the heaviest scene on a second visit.
  preloadPictures(scene_pictures::hub());
  uploadAhead(scene_pictures::designerFirstView());
  uploadAhead(scene_pictures::storeFirstView());
  GameObject& camObject = createMainCamera(scene);
  camObject.addComponent<Camera>().clearColor = {0.93f, 0.84f, 0.97f, 1};
  camObject.addComponent<FadeInOut>();

  // Clicks and music play here when the game starts in the hub itself;
  // otherwise the persistent music player's source is found first.
  GameObject& sfx = scene.createObject("ClickSfx");
  // Like the music player's, it starts its music again when switched on.
  auto& sfxSource = sfx.addComponent<AudioSource>();
  sfxSource.setLoop(true);
  sfxSource.playOnEnable = true;

  GameObject& managerObject = scene.createObject("HomeManager");
  HomeManager& manager = managerObject.addComponent<HomeManager>();

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  ui::createElement(canvas, "Background", {0, 0}, {kCanvasWidth, kCanvasHeight})
      .addComponent<ui::Image>()
      .setSprite("UI/Hub/Background");
  home_ui::heading(canvas, "Heading", cfg::kHubHeadingPos, {1000, 120}, "2D Shoe Studio", 74, {0.50f, 0.22f, 0.62f, 1},
                   Color::white());
  home_ui::text(canvas, "Hint", {0, cfg::kHubHeadingPos.y - 85}, {900, 50}, "Design a shoe, then sell it in your store",
                30, {0.45f, 0.22f, 0.62f, 1}, "fonts/Quicksand-Bold");

  GameObject& modes = ui::createElement(canvas, "Modes", {0, 0}, {kCanvasWidth, kCanvasHeight});
  home_ui::button(modes, "Design", cfg::kHubDesignButtonPos, cfg::kModeButtonSize, "UI/Hub/DesignButton",
                  manager.action("LoadScene", std::string(scenes::kDesigner2DName)));
  home_ui::button(modes, "Store", cfg::kHubStoreButtonPos, cfg::kModeButtonSize, "UI/Hub/StoreButton",
                  manager.action("LoadScene", std::string(scenes::kStore2DName)));
  modes.setActive(false);

  GameObject& bar = ui::createElement(canvas, "TopBar", {0, 0}, {kCanvasWidth, kCanvasHeight});
  home_ui::button(bar, "BtnBack", cfg::kBackButtonPos, cfg::kRoundButtonSize, "UI/Buttons/Back",
                  manager.action("BtnBack"));
  const auto sound = home_ui::soundButton(bar, cfg::kSoundButtonPos, cfg::kRoundButtonSize, manager.action("SoundOnOff"));
  const float gap = cfg::kRoundButtonSize.x + 16;
  home_ui::button(bar, "BtnRate", {cfg::kSoundButtonPos.x - gap, cfg::kSoundButtonPos.y}, cfg::kRoundButtonSize,
                  "UI/Buttons/Rate", manager.action("Rate"));
  home_ui::button(bar, "BtnLike", {cfg::kSoundButtonPos.x - 2 * gap, cfg::kSoundButtonPos.y}, cfg::kRoundButtonSize,
                  "UI/Buttons/Like", manager.action("like"));

  // Shown while a 2D room loads.
  GameObject& loading = ui::createElement(canvas, "LoadingDialog", {0, 0}, {kCanvasWidth, kCanvasHeight});
  loading.addComponent<ui::Image>().color = {0.25f, 0.1f, 0.3f, 0.45f};
  home_ui::picture(loading, "Strip", {0, 0}, cfg::kToastSize, "UI/Panels/Toast");
  home_ui::text(loading, "Message", {0, 0}, cfg::kToastSize, "Loading...", 40, Color::white(), "fonts/Quicksand-Bold");
  loading.setActive(false);

  manager.Modes = &modes;
  manager.LoadingDialog = &loading;
  manager.ClickSfx = sfx.getComponent<AudioSource>();
  manager.Click = audio::clip(cfg::kClickClip);
  manager.BGmusic = audio::clip(cfg::kHub2DMusicClip);
  manager.homeMusic = audio::clip(cfg::kHomeMusicClip);
  manager.SoundOn = sound.soundOn;
  manager.SoundOff = sound.soundOff;
}

}  // namespace vl
