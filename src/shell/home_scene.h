#pragma once
// HomeScene: the controller of the home screen (scene 0, "home").
//
// The screen has two views. In the title view the title group slides in
// with a springy motion, its emblem breathes and the lower row of buttons
// pulses; `GlobalValues::Done` is true, so the shoe on the stage turns on
// its own. In the mode choice the title group is hidden, two large buttons
// slide in from the sides and load the 3D shop (scene 1) or the 2D hub
// (scene 3); `Done` is false. A sound button, the maker's page button and a
// rate button sit on the screen as well, and "My Designs" (`MyDesigns`),
// which opens the gallery of everything the player made ("Gallery").
//
// Layout the controller relies on (src/scenes/home_scene.cpp builds it):
//   canvas child 1   the title group: child 0 and 1 title elements, child 1's
//                    child 0 the breathing element, child 2 the lower row
//                    (each of its children one button)
//   canvas child 2   the mode panel: child 0 the 3D button, child 1 the 2D
//                    button, resting at local x -700 and 700 off the choice
//   canvas child 3   shown only with the mode choice
//   AnimationPos     children 0..2 the title children's end positions,
//                    3..5 their start positions (local)
//   chooseModePos    children 0 and 1 the mode buttons' end positions (local)
//   the parent of LoadingPanel is the loading overlay
//
// The start step stores "Sound" 1 on a fresh install, opens the mode choice
// at once when the player came back through the 2D hub's back button
// (`GlobalValues2::D2ToHome`, for the rest of the run), picks the first sound
// source of the loaded scenes for clicks (the music player's, so the sound
// button silences music and clicks together) and starts the intro.
//
// Moves that could fight each other are settled: opening the choice stops
// the title's moves before putting its pieces at their start positions, and
// going back stops a mode slide still running before the buttons rest at the
// sides, then starts the intro from the start positions (so it is seen also
// after an arrival on the mode choice, whose hidden intro already ran). An
// intro over one still running adds its moves beside the running ones, and
// the row's landing restarts the lower row's pulse rather than adding a
// second loop.
//
// `loadingScreenSplash` fades the loading picture with the splash toast and
// runs `homeSceneActive` 5 s later. No operation calls it: the scene's own
// set-up invokes it for the first frame, after the start step has hidden the
// overlay, so the fade runs unseen and the intro plays a second time at 5 s
// (on a title view left alone its pieces have landed by then, so only the
// lower row's pulse starts again).
//
// Operations (bound by these names): homeSceneActive, loadingScreenSplash,
// homeAnimation, ScaleIn, ScaleOut, LowerButtonsAnimation, sizeOut, play,
// exit, D3, D2, SoundOnOff, OnLikeClick, Rate, MyDesigns.
//
// Depends on the cross-scene state, the preference store, FadeInOut on the
// main camera (the splash), shell/home_sound.h and shell/home_links.h.
#include <functional>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace vl {

class HomeScene : public Component {
 public:
  // Set by the scene.
  Ref<GameObject> canvas;
  Ref<GameObject> AnimationPos;
  Ref<GameObject> chooseModePos;
  Ref<AudioSource> ClickSfx;  // replaced at start by the first sound source found
  AudioClipPtr Click;
  Ref<GameObject> SoundOn;
  Ref<GameObject> SoundOff;  // lies over SoundOn, shown while sounds are off
  Ref<ui::Image> LoadingPanel;
  Ref<GameObject> MainScene;  // hidden until the start step
  // Runs each time the mode choice shows: the scene reads what the 3D shop
  // loads ahead there, with the stored designs the player has now.
  std::function<void()> onModeChoice;

  // Times of the title view (seconds).
  static constexpr float kLogoSlide = 1.0f;
  static constexpr float kRibbonSlide = 0.5f, kRibbonDelay = 1.0f;
  static constexpr float kLowerRowSlide = 0.5f, kLowerRowDelay = 1.25f;
  static constexpr float kBreathe = 1.0f, kBreatheScale = 0.9f;
  static constexpr float kScaleOut = 1.5f;
  static constexpr float kPulseIn = 0.3f, kPulseStagger = 0.3f, kPulseRest = 1.5f;
  static constexpr float kPulseOut = 0.3f, kPulseOutScale = 0.9f;
  static constexpr float kModeSlide = 0.707f;
  static constexpr float kModeRestX = 700;
  static constexpr float kSplashToActive = 5.0f;

  void awake() override;
  void start() override;
  // The phone's back key on the mode choice does what its back button does.
  void update() override;

  void homeSceneActive();
  void loadingScreenSplash();
  void homeAnimation();
  void ScaleIn();
  void ScaleOut();
  void LowerButtonsAnimation();
  void sizeOut();
  void play();
  void exit();
  void D3();
  void D2();
  void SoundOnOff();
  void OnLikeClick();
  bool checkPackageAppIsPresent(std::string_view package);
  void Rate();
  void MyDesigns();

 private:
  GameObject* titleGroup() const;
  GameObject* titleChild(int i) const;
  GameObject* modeButton(int i) const;
  void placeTitleAtStart();
  void click();
};

}  // namespace vl
