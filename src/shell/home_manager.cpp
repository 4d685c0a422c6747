/*
 * Runs the 2D hub's menu: awake binds the operations by name, and start settles the stored sound
 * switch, the shared source and its music. The button handlers then act on that source and on the
 * preference store. ClickSfx and the two sound pictures must agree with the stored value, so start
 * and the sound button each set both.
 */
#include "shell/home_manager.h"

#include "platform/core/engine.h"
#include "platform/os/services.h"
#include "shell/global_values.h"
#include "shell/home_links.h"
#include "shell/home_sound.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"

namespace vl {

void HomeManager::awake() {
  bind("ChangeScene", [this] { ChangeScene(); });
  bind("DeactivateModes", [this] { DeactivateModes(); });
  // An argument that holds no string is ignored, so nothing loads.
  bind("LoadScene", [this](const Arg& arg) {
    if (const auto* name = std::get_if<std::string>(&arg)) LoadScene(*name);
  });
  bind("like", [this] { like(); });
  bind("Rate", [this] { Rate(); });
  bind("SoundOnOff", [this] { SoundOnOff(); });
  bind("BtnBack", [this] { BtnBack(); });
}

void HomeManager::start() {
  PreferenceStore& prefs = preferences();
  if (!prefs.hasKey(keys::Sound)) prefs.setInt(keys::Sound, 1);
  // Runs before ClickSfx is replaced, so this click goes to the source the scene assigned, if
  // there is one.
  ChangeScene();
  if (AudioSource* found = firstSoundSource()) ClickSfx = found;
  // The switch comes before the music: with sounds off the 2D music must not
  // start at all; a switched-off source plays it once it is switched on.
  const bool on = soundOn();
  if (ClickSfx) ClickSfx->setEnabled(on);
  // Clips are compared by name, so a source already holding this track is left alone and the music
  // does not restart.
  if (ClickSfx && BGmusic && !ClickSfx->hasClip(BGmusic->name())) {
    ClickSfx->setClip(BGmusic);
    ClickSfx->play();
  }
  showSoundState(on);
}

void HomeManager::click() {
  if (preferences().getInt(keys::Sound) == 1) playClick(ClickSfx.get(), Click);
}

void HomeManager::showSoundState(bool on) {
  if (SoundOn) SoundOn->setActive(on);
  if (SoundOff) SoundOff->setActive(!on);
}

void HomeManager::ChangeScene() {
  click();
  if (Modes) Modes->setActive(true);
}

void HomeManager::DeactivateModes() {
  if (Modes) Modes->setActive(false);
}

void HomeManager::LoadScene(const std::string& name) {
  click();
  if (LoadingDialog) LoadingDialog->setActive(true);
  engine().loadScene(name);
}

// Only a stored 0 turns sounds on; a stored 1 becomes 0 and hides SoundOn.
void HomeManager::SoundOnOff() {
  PreferenceStore& prefs = preferences();
  const bool turnOn = prefs.getInt(keys::Sound) == 0;
  if (ClickSfx) ClickSfx->setEnabled(turnOn);
  showSoundState(turnOn);
  prefs.setInt(keys::Sound, turnOn ? 1 : 0);
}

void HomeManager::like() {
  click();
  links::openUrl(links::makerPageWeb());
}

void HomeManager::Rate() {
  click();
  preferences().setInt(keys::Rated, 1);
  links::openUrl(links::storeListingUrl());
}

void HomeManager::BtnBack() {
  if (ClickSfx && homeMusic) {
    ClickSfx->setClip(homeMusic);
    ClickSfx->play();
  }
  click();
  // Set before the load, which can end this component at once.
  GlobalValues2::D2ToHome = true;
  engine().loadScene(scenes::kHome);
}

}  // namespace vl
