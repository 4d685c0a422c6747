#pragma once
// Text anchors of the shop's models (a price tag's price, the machine's
// display) as world texts. A standing anchor faces its model's +Z and world
// texts face their object's -Z, so a standing anchor turns round to carry
// one; a lying one (the display's) is read from the side it already faces.
#include <string>

#include "platform/math.h"

namespace vl {

class GameObject;
class TextMesh;

// The anchor's TextMesh, added (and the anchor turned) on first use.
TextMesh& anchorText(GameObject& anchor, float fontSize, Color color, bool turnRound = true);

}  // namespace vl
