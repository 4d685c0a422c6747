#pragma once
// Shell pieces that several scenes carry on their canvas: the promotion panel
// with its "More games" opener and the share button. Scene builders call these
// after laying out their own canvas, so the pieces sit on top.
namespace vl {

class GameObject;
class Scene;

// The home screen's extras, appended to `canvas` after its own children:
//   AppShare         the sharer (media/app_share.h)
//   ShareButton      bottom right, Screenshot; hidden for 0.5 s while it shares
//   MoreGamesButton  bottom left, OpenMoreGames; hidden with the share button
//   MoreGames        the promotion panel (shell/custom_ads_panel.h)
void addHomeShellPanels(Scene& scene, GameObject& canvas);

}  // namespace vl
