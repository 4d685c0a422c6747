#include "shell/home_scene.h"

#include "platform/core/engine.h"
#include "platform/os/app_info.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/input/input.h"
#include "shell/fade_in_out.h"
#include "shell/global_values.h"
#include "shell/home_links.h"
#include "shell/home_sound.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"

namespace vl {
namespace {

Vec3 markerPosition(const Ref<GameObject>& markers, int i) {
  GameObject* m = markers ? markers->child(i) : nullptr;
  return m ? m->transform().localPosition() : Vec3(0);
}

void setActive(const Ref<GameObject>& o, bool on) {
  if (o) o->setActive(on);
}

}  // namespace

void HomeScene::awake() {
  bind("homeSceneActive", [this] { homeSceneActive(); });
  bind("loadingScreenSplash", [this] { loadingScreenSplash(); });
  bind("homeAnimation", [this] { homeAnimation(); });
  bind("ScaleIn", [this] { ScaleIn(); });
  bind("ScaleOut", [this] { ScaleOut(); });
  bind("LowerButtonsAnimation", [this] { LowerButtonsAnimation(); });
  bind("sizeOut", [this] { sizeOut(); });
  bind("play", [this] { play(); });
  bind("exit", [this] { exit(); });
  bind("D3", [this] { D3(); });
  bind("D2", [this] { D2(); });
  bind("SoundOnOff", [this] { SoundOnOff(); });
  bind("OnLikeClick", [this] { OnLikeClick(); });
  bind("Rate", [this] { Rate(); });
  bind("MyDesigns", [this] { MyDesigns(); });
}

void HomeScene::start() {
  // A shoe shown on the home screen turns on its own.
  GlobalValues::Done = true;
  PreferenceStore& prefs = preferences();
  if (!prefs.hasKey(keys::Sound)) prefs.setInt(keys::Sound, 1);
  if (GlobalValues2::D2ToHome) play();

  if (AudioSource* found = firstSoundSource()) ClickSfx = found;
  const bool on = soundOn();
  if (ClickSfx) ClickSfx->setEnabled(on);
  setActive(SoundOff, !on);
  homeSceneActive();
}

void HomeScene::update() {
  GameObject* modePanel = canvas ? canvas->child(2) : nullptr;
  if (modePanel && modePanel->activeInHierarchy() && input().keyPressed("back")) exit();
}

// --- Views ------------------------------------------------------------------------

GameObject* HomeScene::titleGroup() const { return canvas ? canvas->child(1) : nullptr; }
GameObject* HomeScene::titleChild(int i) const {
  GameObject* g = titleGroup();
  return g ? g->child(i) : nullptr;
}
GameObject* HomeScene::modeButton(int i) const {
  GameObject* panel = canvas ? canvas->child(2) : nullptr;
  return panel ? panel->child(i) : nullptr;
}

void HomeScene::homeSceneActive() {
  setActive(MainScene, true);
  if (LoadingPanel) {
    if (GameObject* overlay = LoadingPanel->gameObject().parent()) overlay->setActive(false);
  }
  homeAnimation();
}

void HomeScene::loadingScreenSplash() {
  if (FadeInOut* fade = fadeOnMainCamera(); fade && LoadingPanel) fade->showToastSplash(*LoadingPanel, true, 1, 0);
  invoke("homeSceneActive", kSplashToActive);
}

void HomeScene::homeAnimation() {
  // A second intro over one still running (the splash's, 5 s in) adds its
  // moves beside the first ones: a piece in flight lands as planned, and the
  // later move, starting where it stands, ends there too. Replacing the
  // moves would freeze a piece in mid-air for the new delay.
  if (GameObject* ribbon = titleChild(1))
    tween::moveLocal(*ribbon, markerPosition(AnimationPos, 1), kRibbonSlide).ease(Ease::easeSpring).delay(kRibbonDelay);
  if (GameObject* logo = titleChild(0))
    tween::moveLocal(*logo, markerPosition(AnimationPos, 0), kLogoSlide).ease(Ease::easeSpring);
  if (GameObject* row = titleChild(2))
    tween::moveLocal(*row, markerPosition(AnimationPos, 2), kLowerRowSlide)
        .ease(Ease::easeSpring)
        .delay(kLowerRowDelay)
        .onComplete(*this, "LowerButtonsAnimation");
  ScaleIn();
}

void HomeScene::ScaleIn() {
  GameObject* ribbon = titleChild(1);
  if (GameObject* emblem = ribbon ? ribbon->child(0) : nullptr)
    tween::scale(*emblem, Vec3(kBreatheScale), kBreathe).ease(Ease::linear).loopPingPong().replaceRunning();
}

void HomeScene::ScaleOut() {
  if (GameObject* ribbon = titleChild(1))
    tween::scale(*ribbon, Vec3(1), kScaleOut).ease(Ease::linear).onComplete(*this, "ScaleIn");
}

void HomeScene::LowerButtonsAnimation() {
  // Every intro starts the pulse again when its row lands; it restarts the
  // one loop rather than adding a second.
  cancelInvoke("sizeOut");
  cancelInvoke("LowerButtonsAnimation");
  if (GameObject* row = titleChild(2)) {
    for (int i = 0; i < row->childCount(); ++i)
      tween::scale(*row->child(i), Vec3(1), kPulseIn)
          .ease(Ease::linear)
          .delay(kPulseStagger * static_cast<float>(i))
          .replaceRunning();
  }
  invoke("sizeOut", kPulseRest);
}

void HomeScene::sizeOut() {
  if (GameObject* row = titleChild(2)) {
    for (int i = 0; i < row->childCount(); ++i)
      tween::scale(*row->child(i), Vec3(kPulseOutScale), kPulseOut).ease(Ease::linear).replaceRunning();
  }
  invoke("LowerButtonsAnimation", kPulseOut);
}

void HomeScene::placeTitleAtStart() {
  for (int i = 0; i < 3; ++i) {
    if (GameObject* c = titleChild(i)) {
      tween::cancel(*c);
      c->transform().setLocalPosition(markerPosition(AnimationPos, 3 + i));
    }
  }
}

void HomeScene::play() {
  if (GameObject* g = titleGroup()) g->setActive(false);
  placeTitleAtStart();
  if (canvas) {
    if (GameObject* panel = canvas->child(2)) panel->setActive(true);
    if (GameObject* extra = canvas->child(3)) extra->setActive(true);
  }
  for (int i = 0; i < 2; ++i)
    if (GameObject* b = modeButton(i))
      tween::moveLocal(*b, markerPosition(chooseModePos, i), kModeSlide).ease(Ease::easeSpring).replaceRunning();
  GlobalValues::Done = false;
  if (onModeChoice) onModeChoice();
  click();
}

void HomeScene::exit() {
  if (GameObject* g = titleGroup()) g->setActive(true);
  if (canvas) {
    if (GameObject* panel = canvas->child(2)) panel->setActive(false);
    if (GameObject* extra = canvas->child(3)) extra->setActive(false);
  }
  // A slide still running would carry the buttons back onto the screen.
  for (int i = 0; i < 2; ++i) {
    if (GameObject* b = modeButton(i)) {
      tween::cancel(*b);
      b->transform().setLocalPosition({i == 0 ? -kModeRestX : kModeRestX, 0, 0});
    }
  }
  // After an arrival on the mode choice the hidden intro has already run;
  // starting from the start positions lets the player see it.
  placeTitleAtStart();
  homeAnimation();
  click();
  GlobalValues::Done = true;
}

// The click comes first: a load asked for outside a frame ends this scene,
// and this component with it, at once.
void HomeScene::D3() {
  click();
  engine().loadScene(scenes::kShop);
}

void HomeScene::D2() {
  click();
  engine().loadScene(scenes::kHub2D);
}

void HomeScene::MyDesigns() {
  click();
  engine().loadScene(scenes::kGalleryName);
}

// --- Buttons of both views ------------------------------------------------------------

void HomeScene::click() { playClick(ClickSfx.get(), Click); }

void HomeScene::SoundOnOff() {
  PreferenceStore& prefs = preferences();
  if (prefs.getInt(keys::Sound) != 0) {
    if (ClickSfx) ClickSfx->setEnabled(false);
    setActive(SoundOff, true);
    prefs.setInt(keys::Sound, 0);
  } else {
    if (ClickSfx) ClickSfx->setEnabled(true);
    setActive(SoundOn, true);
    setActive(SoundOff, false);
    prefs.setInt(keys::Sound, 1);
    click();
  }
}

void HomeScene::OnLikeClick() {
  click();
  if (checkPackageAppIsPresent(links::socialAppPackage()))
    links::openUrl(links::makerPageAppLink());
  else
    links::openUrl(links::makerPageWeb());
}

bool HomeScene::checkPackageAppIsPresent(std::string_view package) {
  // The package manager's list, in its order; the first exact match answers.
  for (const std::string& installed : installedPackages())
    if (installed == package) return true;
  return false;
}

void HomeScene::Rate() {
  if (preferences().getInt(keys::Sound) == 1) click();
  preferences().setInt(keys::Rated, 1);
  links::openUrl(links::storeListingUrl());
}

}  // namespace vl
