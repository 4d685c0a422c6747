#pragma once
// Text anchors of the shop's models (a price tag's price, the machine's
// display) as world texts. The anchors face their own +Z and world texts face
// their object's -Z, so an anchor turns round about its own up to carry one.
#include <string>

#include "platform/core/math.h"

namespace vl {

class GameObject;
class TextMesh;

// The anchor's TextMesh, added (and the anchor turned) on first use.
TextMesh& anchorText(GameObject& anchor, float fontSize, Color color);

}  // namespace vl
