#pragma once
// The "More Games" panel around CustomAds (shell/custom_ads.h), for any
// canvas that offers our other apps.
//
//   MoreGames              always active; carries CustomAds and MoreGamesPanel
//     PromoOverlay         dimmed backdrop over the whole canvas, hidden at rest
//       PromoPanel         the panel picture ("More Games" ribbon)
//         #0..#5           the six holders, first named Ad_Holder1..6, then by
//                          the promotion each shows ("0", "1", ...)
//         #6 Close         closes the panel
//
// MoreGamesPanel's operations: `OpenMoreGames` (shows the panel with a small
// pop, plays a click) and `CloseMoreGames` (hides it, plays a click); the
// back key closes it too. The panel's opener is the scene's own button,
// bound to `OpenMoreGames` (shell_panels does this on the home screen).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vl {

class CustomAds;

class MoreGamesPanel : public Component {
 public:
  MoreGamesPanel();
  Ref<GameObject> overlay;  // PromoOverlay
  Ref<GameObject> panel;    // PromoPanel

  void OpenMoreGames();
  void CloseMoreGames();
  bool isOpen() const;
  void update() override;
};

// Builds the tree above as the last child of `canvas`; returns the MoreGames
// object (with its CustomAds and MoreGamesPanel).
GameObject& buildPromotionPanel(GameObject& canvas);

// The click of the shell's own buttons: "Sounds/Click" once on the first
// sound source of the loaded scenes (the music player's once it exists, as
// for the menus' clicks, shell/home_sound.h), only while "Sound" is 1.
void playShellClick();

}  // namespace vl
