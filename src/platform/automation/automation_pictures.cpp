#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/automation/automation_internal.h"
#include "platform/gfx/image.h"

namespace vl::automation {

std::string pictureDifference(const std::string& a, const std::string& b, int tolerance) {
  const gfx::Image first = gfx::loadImage(a);
  const gfx::Image second = gfx::loadImage(b);
  if (!first.isValid()) return "'" + a + "' cannot be read";
  if (!second.isValid()) return "'" + b + "' cannot be read";
  if (first.width != second.width || first.height != second.height)
    return std::to_string(first.width) + "x" + std::to_string(first.height) + " against " +
           std::to_string(second.width) + "x" + std::to_string(second.height);
  std::size_t differing = 0;
  int largest = 0;
  std::size_t firstAt = 0;
  const std::size_t pixels = first.rgba.size() / 4;
  for (std::size_t p = 0; p < pixels; ++p) {
    int worst = 0;
    for (std::size_t ch = 0; ch < 4; ++ch)
      worst = std::max(worst, std::abs(int(first.rgba[p * 4 + ch]) - int(second.rgba[p * 4 + ch])));
    if (worst <= tolerance) continue;
    if (differing++ == 0) firstAt = p;
    largest = std::max(largest, worst);
  }
  if (differing == 0) return {};
  const std::size_t w = static_cast<std::size_t>(first.width);
  return std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ, at most " +
         std::to_string(largest) + ", first at (" + std::to_string(firstAt % w) + ", " +
         std::to_string(firstAt / w) + ")";
}

bool picturesReadable(const std::string& a, const std::string& b) {
  return gfx::loadImage(a).isValid() && gfx::loadImage(b).isValid();
}

}  // namespace vl::automation
