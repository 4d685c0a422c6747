#include "shop3d/anchor_text.h"

#include "platform/game_object.h"
#include "platform/render_components.h"

namespace vl {

TextMesh& anchorText(GameObject& anchor, float fontSize, Color color, bool turnRound) {
  if (TextMesh* t = anchor.getComponent<TextMesh>()) return *t;
  auto& t = anchor.addComponent<TextMesh>();
  t.fontSize = fontSize;
  t.color = color;
  if (turnRound) anchor.transform().setLocalEulerAngles(anchor.transform().localEulerAngles() + Vec3(0, 180, 0));
  return t;
}

}  // namespace vl
