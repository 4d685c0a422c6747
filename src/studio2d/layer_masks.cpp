/*
 * Hands the picture path straight to the mask's sprite, without checking it.
 */
#include "studio2d/layer_masks.h"

#include "platform/gfx/render_components.h"

namespace vl {

void setMaskPicture(SpriteMask& mask, std::string_view path) { mask.setSprite(path); }

}  // namespace vl
