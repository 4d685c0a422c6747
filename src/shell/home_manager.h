#pragma once
// HomeManager: the menu of the 2D hub (scene 3), from which the 2D designer
// and the 2D store load by name.
//
// At start it stores "Sound" 1 on a fresh install, shows the mode panel
// (`ChangeScene`), takes the first sound source of the loaded scenes for its
// music and clicks (the persistent music player's, shell/home_sound.h),
// switches it to the stored "Sound" and then gives it the 2D side's music
// unless it holds that already; with sounds off the music waits for the
// switch and never starts before it. The sound button switches that source;
// the back button gives it the home music again, sets
// `GlobalValues2::D2ToHome` (the home screen then opens on its mode choice
// for the rest of the run) and loads scene 0. Every click here plays only
// while "Sound" is 1.
//
// Operations (bound by these names): ChangeScene, DeactivateModes,
// LoadScene(name), like, Rate, SoundOnOff, BtnBack.
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace vl {

class HomeManager : public Component {
 public:
  // Set by the scene.
  Ref<GameObject> Modes;
  Ref<GameObject> LoadingDialog;
  Ref<AudioSource> ClickSfx;  // replaced at start by the first sound source found
  AudioClipPtr Click;
  AudioClipPtr BGmusic;
  AudioClipPtr homeMusic;
  Ref<GameObject> SoundOn;
  Ref<GameObject> SoundOff;

  void awake() override;
  void start() override;

  void ChangeScene();
  void DeactivateModes();
  void LoadScene(const std::string& name);
  void like();
  void Rate();
  void SoundOnOff();
  void BtnBack();

 private:
  void click();
  void showSoundState(bool on);
};

}  // namespace vl
