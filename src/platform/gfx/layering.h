#pragma once
// Stacked 2D layers: masks that cut layers to an outline, and group alpha
// that fades a whole stack at once. Both work for world sprites
// (platform/gfx/render_components.h) and for UI graphics (platform/ui/ui.h).
//
// Mask channels: a scene can hold several masks at once, each on one of
// `kMaskChannels` channels. A mask (SpriteMask in the world, ui::Mask on a
// canvas) marks its channel where its picture's alpha reaches its cutoff;
// several masks on one channel add up. A sprite or UI graphic names one
// channel in `maskChannel` and says in `maskInteraction` whether it shows
// only inside that channel's shape, only outside it, or ignores masks. So a
// pattern can stay inside the upper's outline while a foot stays inside
// another, side by side in one scene.
//
//   World: every active mask below a camera's view marks its channel before
//   the camera's sprites draw, whatever their sorting order. Meshes, world
//   texts and particles are never clipped.
//   UI: every active ui::Mask of a canvas marks its channel before the
//   canvas draws; channels start empty on each canvas. Inside a scroll view a
//   graphic is clipped by the view's rectangle and by its mask channel both.
//
// Stencil bits (8 in all, shared by world and UI):
//   bits 0-3  mask channels 0-3, world and UI alike (a camera's pass and the
//             UI pass each start from a cleared stencil, so they never see
//             each other's masks)
//   bits 4-7  the UI's clip stack: one bit per nesting level of scroll
//             views; a view nested deeper than four levels clips to its four
//             outer views only
//
// Group alpha: a GroupAlpha on an object multiplies the alpha of every
// sprite, particle, world text and UI graphic on that object and below it;
// nested groups multiply (0.5 under 0.5 shows at 0.25). Each member is faded
// on its own, so where members of one group overlap, the lower one shows
// through the upper one (the layers are not flattened first). Meshes are not
// faded, masks not changed, and presses still reach faded UI: turn an object
// off to take it away.
#include "platform/core/component.h"

namespace vl {

constexpr int kMaskChannels = 4;

// How a sprite or UI graphic meets the masks of its channel.
enum class MaskInteraction { none, visibleInside, visibleOutside };

class GroupAlpha : public Component {
 public:
  float alpha = 1;  // 0 (hidden) to 1 (as drawn)
};

}  // namespace vl
