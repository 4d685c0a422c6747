// The home screen: the title view over a stage with a turning shoe, and the
// mode choice that leads to the 3D shop or the 2D hub.
//
// Roots, in order: the main camera (with the stage picture far behind the
// shoe as its child and the FadeInOut), the music player, the controller,
// the world content ("MainScene", hidden until the controller starts), the
// canvas and the loading overlay. The canvas's child order is what
// HomeScene addresses; markers hold the title view's positions.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/picture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/anim/model_instance.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "scenes/scene_models.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_sounds.h"
#include "scenes/empty_room.h"
#include "scenes/shell_panels.h"
#include "shell/fade_in_out.h"
#include "shell/home_scene.h"
#include "shell/home_shoe_change.h"
#include "shell/home_ui.h"
#include "shell/music_script.h"
#include "shell/shell_settings.h"
#include "studio3d/rotate_object.h"

namespace vl {
namespace {

namespace cfg = shell_settings;

// A soft round shadow for the shoe to stand in, drawn here.
PictureRef shadowPicture() {
  constexpr int n = 128;
  gfx::Image img;
  img.width = img.height = n;
  img.rgba.assign(n * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = 120, p[1] = 60, p[2] = 120;
      p[3] = static_cast<uint8_t>(std::pow(a, 1.6f) * 200);
    }
  return std::make_shared<Picture>(std::move(img), "HomeShadow");
}

// A four-pointed twinkle for the sparkles around the shoe.
PictureRef twinklePicture() {
  constexpr int n = 32;
  gfx::Image img;
  img.width = img.height = n;
  img.rgba.assign(n * n * 4, 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = std::abs((x + 0.5f) / n * 2 - 1), dy = std::abs((y + 0.5f) / n * 2 - 1);
      const float ray = std::max(1.0f - dx * 6.0f - dy * 1.1f, 1.0f - dy * 6.0f - dx * 1.1f);
      const float core = 1.0f - std::sqrt(dx * dx + dy * dy) * 2.2f;
      const float a = std::clamp(std::max(ray, core), 0.0f, 1.0f);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return std::make_shared<Picture>(std::move(img), "HomeTwinkle");
}

GameObject& buildCamera(Scene& scene) {
  GameObject& camObject = createMainCamera(scene);
  camObject.transform().setLocalEulerAngles({cfg::kHomeCameraPitch, 0, 0});
  auto& cam = camObject.addComponent<Camera>();
  cam.fieldOfView = cfg::kHomeCameraFov;
  cam.farClip = cfg::kBackdropDistance * 2;
  cam.clearColor = {0.96f, 0.74f, 0.88f, 1};
  camObject.addComponent<FadeInOut>();

  // The stage picture fills the view from far behind the shoe.
  GameObject& backdrop = camObject.createChild("Backdrop");
  backdrop.transform().setLocalPosition({0, 0, cfg::kBackdropDistance});
  auto& sprite = backdrop.addComponent<SpriteRenderer>();
  sprite.setSprite("UI/Home/Background");
  sprite.sortingOrder = -100;
  const float viewHeight = 2 * cfg::kBackdropDistance * std::tan(glm::radians(cfg::kHomeCameraFov * 0.5f));
  if (sprite.sprite && sprite.sprite->isValid())
    sprite.pixelsPerUnit = static_cast<float>(sprite.sprite->height()) / (viewHeight * 1.02f);
  return camObject;
}

GameObject& buildMusicPlayer(Scene& scene) {
  GameObject& music = scene.createObject("Music");
  auto& source = music.addComponent<AudioSource>(audio::clip(cfg::kHomeMusicClip));
  source.setLoop(true);
  source.setVolume(cfg::kMusicVolume);
  source.playOnEnable = true;
  music.addComponent<MusicScript>();
  return music;
}

GameObject& buildStage(Scene& scene) {
  GameObject& content = scene.createObject("MainScene");
  GameObject& carousel = content.createChild("Carousel");
  carousel.transform().setLocalPosition(cfg::kCarouselPosition);
  carousel.transform().setLocalScale(Vec3(cfg::kCarouselScale));
  carousel.transform().setLocalEulerAngles({0, cfg::kCarouselStartYaw, 0});

  GameObject& shadow = carousel.createChild("Shadow");
  shadow.transform().setLocalEulerAngles({90, 0, 0});
  shadow.transform().setLocalPosition({0, 0.002f, 0});
  auto& shadowSprite = shadow.addComponent<SpriteRenderer>();
  shadowSprite.sprite = shadowPicture();
  shadowSprite.pixelsPerUnit = 128 / 0.44f;
  shadowSprite.sortingOrder = -10;

  GameObject& sparkles = carousel.createChild("Sparkles");
  sparkles.transform().setLocalPosition({0, 0.09f, 0});
  gfx::ParticleSettings s;
  s.loop = true;
  s.rate = 7;
  s.duration = 1;
  s.maxParticles = 48;
  s.lifetimeMin = 1.2f, s.lifetimeMax = 2.0f;
  s.speedMin = 0.01f, s.speedMax = 0.035f;
  s.direction = {0, 1, 0};
  s.coneAngle = 40;
  s.spawnSize = {0.34f, 0.18f, 0.34f};
  s.sizeMin = 0.012f, s.sizeMax = 0.026f;
  s.endSizeScale = 0.4f;
  s.spinMin = -90, s.spinMax = 90;
  s.startColors = {{1, 1, 1, 1}, {1, 0.86f, 0.45f, 1}, {1, 0.6f, 0.85f, 1}};
  s.colorOverLife = {{0, {1, 1, 1, 0}}, {0.25f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  auto& emitter = sparkles.addComponent<ParticleEmitter>(s);
  emitter.texture = twinklePicture();
  emitter.additive = true;
  emitter.playOnAwake = true;

  // The first shoe; the carousel changes it from its start.
  instantiateModel("3D/HomeShoe/0", carousel);
  carousel.addComponent<HomeShoeChange>().maxShoeHeight = cfg::kCarouselMaxShoeHeight;
  carousel.addComponent<RotateObject>();
  content.setActive(false);
  return content;
}

GameObject& marker(GameObject& parent, std::string name, Vec2 pos) {
  GameObject& m = parent.createChild(std::move(name));
  m.transform().setLocalPosition({pos.x, pos.y, 0});
  return m;
}

}  // namespace

void prepareHomeScene() {
  prefetchPictures(scene_pictures::home());
  // The carousel places a shoe drawn at random in its first frame.
  std::vector<std::string> shoes;
  for (int i = 0; i < HomeShoeChange::kShoeCount; ++i) shoes.push_back("3D/HomeShoe/" + std::to_string(i));
  prefetchModels(shoes);
  const std::string_view sounds[] = {cfg::kHomeMusicClip, cfg::kClickClip};
  audio::prefetchClips(sounds);
}

void buildHomeScene(Scene& scene) {
  // Decoded together on several threads (most of them started before the
  // window opened) before the builders below ask for them one by one.
  preloadPictures(scene_pictures::home());
  // Built before the game's first frame, nothing is on the screen yet: what
  // that frame draws goes up here instead of inside it.
  if (time().frame == 0) uploadPicturesNow(scene_pictures::homeFirstFrame());
  buildCamera(scene);
  GameObject& music = buildMusicPlayer(scene);
  GameObject& controllerObject = scene.createObject("HomeScene");
  HomeScene& home = controllerObject.addComponent<HomeScene>();
  GameObject& content = buildStage(scene);

  GameObject& canvas = ui::createCanvas(scene, "canvas");
  const Color white = Color::white();
  const Color plum{0.50f, 0.22f, 0.62f, 1};

  // 0: always on screen.
  GameObject& topBar = ui::createElement(canvas, "TopBar", {0, 0}, {kCanvasWidth, kCanvasHeight});
  const auto sound = home_ui::soundButton(topBar, cfg::kSoundButtonPos, cfg::kRoundButtonSize, home.action("SoundOnOff"));
  home_ui::button(topBar, "BtnMyDesigns", cfg::kMyDesignsButtonPos, cfg::kMyDesignsButtonSize,
                  "UI/Buttons/LabelMyDesigns", home.action("MyDesigns"));

  // 1: the title group.
  GameObject& title = ui::createElement(canvas, "Title", {0, 0}, {kCanvasWidth, kCanvasHeight});
  home_ui::picture(title, "Logo", cfg::kTitleLogoStart, cfg::kTitleLogoSize, "UI/Home/Title");
  GameObject& ribbon = home_ui::picture(title, "Ribbon", cfg::kTitleRibbonStart, cfg::kTitleRibbonSize, "UI/Home/Subtitle");
  home_ui::picture(ribbon, "Emblem", cfg::kTitleEmblemPos, cfg::kTitleEmblemSize, "UI/Home/TitleShoe");
  GameObject& lower = ui::createElement(title, "LowerButtons", cfg::kLowerRowStart, {kCanvasWidth, 140});
  home_ui::button(lower, "BtnLike", {-cfg::kLowerRowSpacing, 0}, cfg::kRoundButtonSize, "UI/Buttons/Like",
                  home.action("OnLikeClick"));
  home_ui::button(lower, "BtnPlay", {0, 0}, cfg::kPlayButtonSize, "UI/Home/PlayButton", home.action("play"));
  home_ui::button(lower, "BtnRate", {cfg::kLowerRowSpacing, 0}, cfg::kRoundButtonSize, "UI/Buttons/Rate",
                  home.action("Rate"));

  // 2: the mode panel; the buttons rest off the choice at x -700 and 700.
  GameObject& modes = ui::createElement(canvas, "ModePanel", {0, 0}, {kCanvasWidth, kCanvasHeight});
  home_ui::button(modes, "D3", {-cfg::kModeButtonRestX, 0}, cfg::kModeButtonSize, "UI/Home/Play3D", home.action("D3"));
  home_ui::button(modes, "D2", {cfg::kModeButtonRestX, 0}, cfg::kModeButtonSize, "UI/Home/Play2D", home.action("D2"));
  modes.setActive(false);

  // 3: shown with the mode choice only.
  GameObject& choiceBar = ui::createElement(canvas, "ModeChoiceBar", {0, 0}, {kCanvasWidth, kCanvasHeight});
  home_ui::heading(choiceBar, "Heading", cfg::kModeHeadingPos, {900, 110}, "Pick a Mode", 76, plum, white);
  home_ui::button(choiceBar, "BtnBack", cfg::kBackButtonPos, cfg::kRoundButtonSize, "UI/Buttons/Back",
                  home.action("exit"));
  choiceBar.setActive(false);

  // 4 and 5: where the title view's pieces go and come from, and where the
  // mode buttons slide to.
  GameObject& animationPos = canvas.createChild("AnimationPos");
  marker(animationPos, "LogoEnd", cfg::kTitleLogoEnd);
  marker(animationPos, "RibbonEnd", cfg::kTitleRibbonEnd);
  marker(animationPos, "LowerRowEnd", cfg::kLowerRowEnd);
  marker(animationPos, "LogoStart", cfg::kTitleLogoStart);
  marker(animationPos, "RibbonStart", cfg::kTitleRibbonStart);
  marker(animationPos, "LowerRowStart", cfg::kLowerRowStart);
  GameObject& chooseModePos = canvas.createChild("chooseModePos");
  marker(chooseModePos, "D3End", cfg::kModeButton3DEnd);
  marker(chooseModePos, "D2End", cfg::kModeButton2DEnd);

  // The loading overlay, over everything until the controller starts.
  GameObject& loading = ui::createCanvas(scene, "LoadingOverlay", 100);
  GameObject& loadingPanel = ui::createElement(loading, "LoadingPanel", {0, 0}, {kCanvasWidth, kCanvasHeight});
  auto& loadingImage = loadingPanel.addComponent<ui::Image>();
  loadingImage.setSprite("UI/Home/Loading");

  home.canvas = &canvas;
  home.AnimationPos = &animationPos;
  home.chooseModePos = &chooseModePos;
  // A click may play before the start step looks the source up (an arrival
  // on the mode choice): the music player of the run when there is one.
  AudioSource* early = MusicScript::Instance ? MusicScript::Instance->gameObject().getComponent<AudioSource>()
                                             : music.getComponent<AudioSource>();
  home.ClickSfx = early;
  home.Click = audio::clip(cfg::kClickClip);
  home.SoundOn = sound.soundOn;
  home.SoundOff = sound.soundOff;
  home.LoadingPanel = &loadingImage;
  home.MainScene = &content;
  // The shop builds its set and its rack at its load: from the mode choice
  // on, its models are read and uploaded, and the rack's patterns decoded
  // and uploaded.
  home.onModeChoice = [] {
    scene_models::readAhead(scene_models::shop());
    uploadAhead(scene_models::shopPictures());
    // The hub's pictures, decoded from the title on, go up too: its first
    // frame then only lays out its texts, and its frames are left to upload
    // the rooms it leads to.
    uploadAhead(scene_pictures::hub());
    const std::string_view music[] = {cfg::kHub2DMusicClip};
    audio::prefetchClips(music);
    audio::prefetchClips(scene_sounds::kShop);
  };
  // The scene's own set-up runs the splash in its first frame: the loading
  // picture fades behind the overlay the start step has hidden, and the
  // screen is made active (with its intro) once more 5 s later.
  home.invoke("loadingScreenSplash", 0);
  // The shop and the 2D hub open from the mode choice: their pictures are
  // decoded while the player looks at the title, from the second frame on,
  // so the workers leave the cores to the driver drawing the first one. The
  // choice's heading is the first text the game shows: its font is baked
  // meanwhile too, not in the frame the choice appears.
  home.invoke("prefetchNextRooms", 0, [&home, &choiceBar] {
    home.invoke("prefetchNextRooms", 0, [&choiceBar] {
      prefetchPictures(scene_pictures::shop());
      prefetchPictures(scene_pictures::hub());
      prepareTextsBelow(choiceBar);
    });
  });

  addHomeShellPanels(scene, canvas);
}

}  // namespace vl
