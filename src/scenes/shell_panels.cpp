#include "scenes/shell_panels.h"

#include "media/app_share.h"
#include "platform/ui.h"
#include "shell/custom_ads_panel.h"

namespace vl {
namespace {

// The two round buttons sit in the bottom corners, clear of the title
// view's lower row and of the mode choice's buttons.
constexpr Vec2 kMoreGamesButtonPos{-568, -288};
constexpr Vec2 kShareButtonPos{568, -288};
constexpr Vec2 kCornerButtonSize{104, 104};

GameObject& roundButton(GameObject& canvas, std::string name, Vec2 pos, const char* picture, Action action) {
  GameObject& b = ui::createElement(canvas, std::move(name), pos, kCornerButtonSize);
  b.addComponent<ui::Image>().setSprite(picture);
  b.addComponent<ui::Button>().addOnClick(std::move(action));
  return b;
}

}  // namespace

void addHomeShellPanels(Scene&, GameObject& canvas) {
  // The sharer lives on its own object: hiding the buttons while a share
  // starts must not stop its waiting routines.
  GameObject& sharer = ui::createElement(canvas, "AppShare", {0, 0}, {0, 0});
  auto& share = sharer.addComponent<AppShare>();
  GameObject& shareButton = roundButton(canvas, "ShareButton", kShareButtonPos, "UI/Buttons/Share",
                                        share.action("Screenshot"));
  GameObject& moreGamesButton =
      roundButton(canvas, "MoreGamesButton", kMoreGamesButtonPos, "UI/Buttons/MoreGames", Action{});

  // Last, so its overlay draws over the whole canvas and takes every tap.
  GameObject& moreGames = buildPromotionPanel(canvas);
  moreGamesButton.getComponent<ui::Button>()->onClick = {moreGames.getComponent<MoreGamesPanel>()->action("OpenMoreGames")};

  share.DeactiveObject = {&shareButton, &moreGamesButton};
}

}  // namespace vl
