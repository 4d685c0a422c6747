/*
 * Compares pictures on disk for script checks and words the outcome as text. An empty string means
 * the check held; other text is the reason it did not, ready to go into a failure line. The files
 * are loaded afresh for each check, so they must be fully written by then. Saved pictures are
 * found by name pattern in the pictures folder, and a single bad match fails the check.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/automation/automation_internal.h"
#include "platform/gfx/image.h"
#include "platform/os/share_sheet.h"
#include "platform/store/data_folder.h"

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
    // A pixel counts once, by its worst channel, alpha included. With tolerance 2, channel gaps of
    // 2, 0, 1, 0 pass, while a single gap of 3 makes the pixel differ.
    if (worst <= tolerance) continue;
    if (differing++ == 0) firstAt = p;
    largest = std::max(largest, worst);
  }
  if (differing == 0) return {};
  // Pixels run row by row, so in a picture 100 wide index 250 is reported as (50, 2).
  const std::size_t w = static_cast<std::size_t>(first.width);
  return std::to_string(differing) + " of " + std::to_string(pixels) + " pixels differ, at most " +
         std::to_string(largest) + ", first at (" + std::to_string(firstAt % w) + ", " +
         std::to_string(firstAt / w) + ")";
}

// Needed beside pictureDifference, whose text for an unreadable file is non-empty just as it is
// for a real difference.
bool picturesReadable(const std::string& a, const std::string& b) {
  return gfx::loadImage(a).isValid() && gfx::loadImage(b).isValid();
}

std::string savedPictureProblem(const std::string& pattern, int width, int height,
                                std::optional<std::pair<int, int>> opaqueAt) {
  namespace fs = std::filesystem;
  const fs::path folder = picturesFolder();
  std::error_code ec;
  int found = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || !matchesPattern(name, pattern)) continue;
    ++found;
    const gfx::Image image = gfx::loadImage(it->path().string());
    if (!image.isValid()) return "'" + name + "' cannot be read";
    if (image.width != width || image.height != height)
      return "'" + name + "' is " + std::to_string(image.width) + "x" + std::to_string(image.height);
    // Without opaqueAt only the size matters. With it the four corners must be fully transparent
    // and the given point fully opaque: alpha 254 there already fails.
    if (!opaqueAt) continue;
    const int w = image.width - 1, h = image.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
      if (const int a = image.pixel(x, y).a; a != 0)
        return "'" + name + "' has alpha " + std::to_string(a) + " at corner (" + std::to_string(x) + ", " +
               std::to_string(y) + ")";
    const auto [ox, oy] = *opaqueAt;
    if (ox >= width || oy >= height) return "(" + std::to_string(ox) + ", " + std::to_string(oy) + ") is outside it";
    if (const int a = image.pixel(ox, oy).a; a != 255)
      return "'" + name + "' has alpha " + std::to_string(a) + " at (" + std::to_string(ox) + ", " +
             std::to_string(oy) + ")";
  }
  // Finding no match is a problem too, so a picture that was not saved does not pass as a good
  // one.
  if (found == 0) return "no picture in '" + folder.string() + "' matches '" + pattern + "'";
  return {};
}

}  // namespace vl::automation
