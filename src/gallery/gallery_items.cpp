/*
 * Orders gallery entries from names and numbers alone: pictures by walking the save ring backwards
 * and appending the leftovers, designs by sorting on their number.
 */
#include "gallery/gallery_items.h"

#include <algorithm>

#include "platform/store/data_folder.h"

namespace vl {

std::vector<std::string> picturesNewestFirst(std::span<const std::string> files, SaveRing ring) {
  const int next = (ring.fileName >= 0 && ring.fileName < kSavedShoeSlots) ? ring.fileName : 0;
  std::vector<std::string> out;
  auto listed = [&](const std::string& name) { return std::find(files.begin(), files.end(), name) != files.end(); };
  for (int back = 1; back <= kSavedShoeSlots; ++back) {
    // Adding the slot count keeps the remainder from going negative: with nine slots and next at
    // 2, the walk gives 1, 0, 8, 7 and ends at 2, the oldest.
    const std::string name = std::to_string((next - back + kSavedShoeSlots) % kSavedShoeSlots) + ".png";
    if (listed(name)) out.push_back(name);
  }
  std::vector<std::string> others;
  for (const std::string& f : files)
    if (std::find(out.begin(), out.end(), f) == out.end()) others.push_back(f);
  std::sort(others.begin(), others.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
  out.insert(out.end(), others.begin(), others.end());
  return out;
}

std::vector<StoredDesign> designsNewestFirst(std::vector<StoredDesign> designs) {
  // Stable, so designs with equal numbers keep their incoming order.
  std::stable_sort(designs.begin(), designs.end(),
                   [](const StoredDesign& a, const StoredDesign& b) { return a.number > b.number; });
  return designs;
}

}  // namespace vl
