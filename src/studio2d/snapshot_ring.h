#pragma once
// The saved designs: PNG pictures "0.png" to "8.png" in the data folder's
// "SavedShoes/", a ring of nine. "fileName" names the next file and "Model2D"
// the next record ("SavedShoes" + record holds the file's full path); both
// move one on with every save and go back to 0 after the ninth, so the tenth
// save replaces 0.png.
//
// A save is planned first and committed only once its file is in place:
// the picture goes to a hidden temporary file that is renamed over the old
// one (platform/store/data_folder.h), so the folder only ever shows finished
// pictures, a crash mid-write leaves the old picture, and a failed write
// leaves the old picture and the counters as they were.
#include <cstdint>
#include <span>
#include <string>

#include "platform/gfx/image.h"

namespace vl {

class PreferenceStore;

inline constexpr int kSavedShoeSlots = 9;
inline constexpr const char* kSavedShoesFolder = "SavedShoes";

struct SaveRing {
  int fileName = 0;  // the file to write next
  int model2D = 0;   // the record to write next
};

struct SavePlan {
  std::string file;    // "SavedShoes/3.png", relative to the data folder
  int record = 0;      // "SavedShoes" + record names the file's full path
  SaveRing after;      // the counters once the file is in place
};

// A stored counter outside the ring (an edited store) starts the ring
// again at 0 rather than writing a file the ring never reuses.
SavePlan planSave(SaveRing now);

SaveRing readSaveRing(const PreferenceStore& prefs);
// The counters and the record's path, once plan.file is in place.
void commitSave(PreferenceStore& prefs, const SavePlan& plan, const std::string& fullPath);

// Encodes `picture` as PNG and puts it at `relFile` under `dataRoot`, whole
// or not at all. Safe on a worker thread: it opens its own view of the folder.
bool writeSnapshotFile(const std::string& dataRoot, const std::string& relFile, const gfx::Image& picture);
// The same with the picture encoded already (an empty `png` writes nothing).
bool writeSnapshotFile(const std::string& dataRoot, const std::string& relFile, std::span<const std::uint8_t> png);

}  // namespace vl
