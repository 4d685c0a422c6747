#include "scenes/shell_panels.h"

#include "media/app_share.h"
#include "platform/ui/ui.h"
#include "shell/custom_ads_panel.h"
#include "shell/home_ui.h"

namespace vl {
namespace {

// On the home screen the two round buttons sit in the bottom corners, clear
// of the title view's lower row and of the mode choice's buttons.
constexpr Vec2 kMoreGamesButtonPos{-568, -288};
constexpr Vec2 kShareButtonPos{568, -288};
constexpr Vec2 kCornerButtonSize{104, 104};

}  // namespace

AppShare& addShareButton(GameObject& canvas, Vec2 position, Vec2 size) {
  GameObject& sharer = ui::createElement(canvas, "AppShare", {0, 0}, {0, 0});
  auto& share = sharer.addComponent<AppShare>();
  GameObject& button = home_ui::button(canvas, "ShareButton", position, size, "UI/Buttons/Share", share.action("Screenshot"));
  share.DeactiveObject = {&button};
  return share;
}

void addHomeShellPanels(Scene&, GameObject& canvas) {
  AppShare& share = addShareButton(canvas, kShareButtonPos);
  GameObject& moreGamesButton =
      home_ui::button(canvas, "MoreGamesButton", kMoreGamesButtonPos, kCornerButtonSize, "UI/Buttons/MoreGames", Action{});

  // Last, so its overlay draws over the whole canvas and takes every tap.
  GameObject& moreGames = buildPromotionPanel(canvas);
  moreGamesButton.getComponent<ui::Button>()->onClick = {moreGames.getComponent<MoreGamesPanel>()->action("OpenMoreGames")};
  share.DeactiveObject.push_back(&moreGamesButton);
}

}  // namespace vl
