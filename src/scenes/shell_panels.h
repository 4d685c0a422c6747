#pragma once
// Shell pieces that several scenes carry on their canvas: the promotion panel
// with its "More games" opener and the share button. Scene builders call these
// after laying out their own canvas, so the pieces sit on top.
#include "platform/core/math.h"

namespace vl {

class AppShare;
class GameObject;
class Scene;

// A round share button at `position` on `canvas`, with its sharer beside it:
//   AppShare     the sharer (media/app_share.h), on its own object so that
//                hiding the button does not stop its waiting routines
//   ShareButton  bound to Screenshot; in the sharer's DeactiveObject, so it
//                hides for 0.5 s while a share starts
// Returns the sharer; add more objects to hide to its DeactiveObject.
// `size` lets a scene match its own row of round buttons.
AppShare& addShareButton(GameObject& canvas, Vec2 position, Vec2 size = {104, 104});

// The home screen's extras, appended to `canvas` after its own children:
//   AppShare, ShareButton  bottom right (addShareButton)
//   MoreGamesButton        bottom left, OpenMoreGames; hidden with the share button
//   MoreGames              the promotion panel (shell/custom_ads_panel.h)
void addHomeShellPanels(Scene& scene, GameObject& canvas);

}  // namespace vl
