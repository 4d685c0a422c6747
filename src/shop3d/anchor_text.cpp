#include "shop3d/anchor_text.h"

#include "platform/core/game_object.h"
#include "platform/gfx/render_components.h"

namespace vl {

TextMesh& anchorText(GameObject& anchor, float fontSize, Color color) {
  if (TextMesh* t = anchor.getComponent<TextMesh>()) return *t;
  auto& t = anchor.addComponent<TextMesh>();
  t.fontSize = fontSize;
  t.color = color;
  // About the anchor's own up, so a lying anchor keeps its text upright.
  anchor.transform().setLocalRotation(anchor.transform().localRotation() * quatFromEuler({0, 180, 0}));
  return t;
}

}  // namespace vl
