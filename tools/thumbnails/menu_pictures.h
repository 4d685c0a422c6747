#pragma once
// The studio's menu pictures "3D/Menu/c/i" for categories 0 to 5: each part
// model (0 back and upper, 1 heel, 2 front, 3 sole) and each diamond (5)
// drawn in light grey with the renderer's lighting model on a transparent
// background with a soft shadow, and a swatch of each pattern (4) laid the
// way the renderer's pattern layer lays a pattern. All of it is drawn on the
// CPU, needs no GL, and gives the same bytes on every CPU.
// They sit on the menu's item slots, 74 canvas points across, so 128 pixels
// are sharp on every phone screen.
#include <string>

#include "thumbnails/shots.h"

namespace vl::thumbs {

inline constexpr int kMenuPictureSize = 128;

// Writes every picture; returns how many, or -1 when one failed to write.
int writeMenuPictures(const std::string& resources);

// The swatch of one pattern texture (also on the contact sheets).
gfx::Image patternSwatch(const std::string& patternFile, int index, int size);

}  // namespace vl::thumbs
