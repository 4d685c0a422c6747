#pragma once
// The masks of the 2D shoe: the outline of the current upper, with the foot
// area cut out while the foot shows. Every upper picture "items0/<name>" has
// "mask/<name>" and "maskfoot/<name>" of the same frame.
#include <string>
#include <string_view>

namespace vl {

class SpriteMask;

// The mask channel of the upper's outline: the pattern shows inside it, the
// foot outside it (through the upper's openings and above the shoe).
inline constexpr int kOutlineMaskChannel = 0;

// The mask picture for an upper, with or without the foot.
inline std::string maskPicturePath(std::string_view upperName, bool footShown) {
  return std::string(footShown ? "maskfoot/" : "mask/") + std::string(upperName);
}

// Gives the mask its picture. The one place that knows how a mask is drawn.
void setMaskPicture(SpriteMask& mask, std::string_view path);

}  // namespace vl
