#pragma once
// Shell pieces that several scenes carry on their canvas: the promotion panel
// with its "More games" opener and the share button. Scene builders call these
// after laying out their own canvas, so the pieces sit on top.
namespace vl {

class GameObject;
class Scene;

// The home screen's extras: promotion panel and its opener, the share button.
void addHomeShellPanels(Scene& scene, GameObject& canvas);

}  // namespace vl
