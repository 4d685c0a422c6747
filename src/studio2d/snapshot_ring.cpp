/*
 * Turns the two stored ring counters into the next file and record, writes the picture, then
 * stores the counters moved on. The order of calls matters: readSaveRing, planSave,
 * writeSnapshotFile, and commitSave only after a write that returned true.
 */
#include "studio2d/snapshot_ring.h"

#include <cstddef>
#include <vector>

#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "shell/preference_keys.h"

namespace vl {

SavePlan planSave(SaveRing now) {
  const bool inRing = now.fileName >= 0 && now.fileName < kSavedShoeSlots && now.model2D >= 0 &&
                      now.model2D < kSavedShoeSlots;
  // Both counters start again together, even when just one is out of range: {9, 4} plans file 0
  // and record 0.
  if (!inRing) now = {};
  SavePlan plan;
  plan.file = std::string(kSavedShoesFolder) + "/" + std::to_string(now.fileName) + ".png";
  plan.record = now.model2D;
  plan.after = {now.fileName + 1, now.model2D + 1};
  // After file 8 the sum 9 passes the last slot, so the record returns to 0 along with the file
  // number.
  if (plan.after.fileName > kSavedShoeSlots - 1) plan.after = {0, 0};
  return plan;
}

SaveRing readSaveRing(const PreferenceStore& prefs) {
  return {prefs.getInt(keys::fileName), prefs.getInt(keys::Model2D)};
}

void commitSave(PreferenceStore& prefs, const SavePlan& plan, const std::string& fullPath) {
  prefs.setString(keys::SavedShoes(plan.record), fullPath);
  prefs.setInt(keys::fileName, plan.after.fileName);
  prefs.setInt(keys::Model2D, plan.after.model2D);
}

bool writeSnapshotFile(const std::string& dataRoot, const std::string& relFile, const gfx::Image& picture) {
  return writeSnapshotFile(dataRoot, relFile, gfx::encodePng(picture));
}

bool writeSnapshotFile(const std::string& dataRoot, const std::string& relFile, std::span<const std::uint8_t> png) {
  // The overload that takes an image relies on this too: an encoding without bytes returns false
  // before the folder is opened.
  if (png.empty()) return false;
  DataFolder folder{std::filesystem::path(dataRoot)};
  if (!folder.isValid()) return false;
  return folder.writeFile(relFile, std::as_bytes(std::span(png.data(), png.size())));
}

}  // namespace vl
