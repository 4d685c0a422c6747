#pragma once
// The stored 3D designs: one record of keys per design in the preference
// store, indices 0 to "ModelNo" - 1, oldest first, at most six kept.
//
// Keys of design n (builders in shell/preference_keys.h):
//   "PartColor" + k + i + "/" + n  color text of sub-mesh i (0-2) of part k (0-3)
//   "Part" + k + "/" + n           model index of part k ("3D/Meshes/k/value")
//   "PatternNum/" + n              pattern index ("3D/Meshes/4/value"); its
//                                  presence marks design n as present
//   "PatternColor/" + n            pattern tint, color text
//   "Diamond/" + n                 diamond index ("3D/Meshes/5/value"), optional
//   "DiamondColor/" + n            diamond color, color text, with "Diamond/"
// A part never changed by the player is stored as model 0, so each part's
// initial scene model must be its model 0.
//
// This header holds the plain record, how one is written and read back, and
// the count. The studio's save (save_model.h), the removal (delete_model.h)
// and the shop's rack build on it.
//
// Damaged or tampered data never crashes, hangs or hides the other designs:
// - the records are the truth, not "ModelNo": the count is one past the
//   highest index whose "PatternNum/" is present (looking at indices below
//   kMaxStoredCount only, so nothing ever walks billions of indices). A
//   "ModelNo" that says otherwise (absent, negative, huge, a text) is
//   repaired on read with one log line, so a save never lands on a stored
//   design and no design is hidden;
// - a missing or malformed color text reads as the part's grey (sub-mesh
//   colors), clear (pattern tint) or white (diamond) and the design loads;
// - a model, pattern or diamond index with no resource (negative, huge, or a
//   file that is not there) reads as model 0 / pattern 0, and a diamond
//   without a model is dropped; each writes a "[StoredDesign]" log line.
//
// Depends on the preference store, the resources (to check indices) and the
// color text.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"

namespace vl {

class PreferenceStore;

// Designs kept after every finished save.
inline constexpr int kMaxStoredDesigns = 6;
// The largest count ever seen in the store: seven exists for the moment
// between a save's count and the removal of design 0, and the shop's rack
// discards the oldest when it finds more than six.
inline constexpr int kMaxStoredCount = kMaxStoredDesigns + 1;
inline constexpr int kPartCount = 4;       // 0 back, 1 heel, 2 front, 3 sole
inline constexpr int kStoredSubMeshes = 3; // sub-meshes 0 to 2 of each part

// The neutral grey every part starts with.
inline constexpr Color kInitialPartColor{0.6941f, 0.6941f, 0.6941f, 1.0f};

struct StoredDiamond {
  std::int32_t index = 0;  // "3D/Meshes/5/" + index
  Color color = Color::white();
};

// One design as stored.
struct StoredDesign {
  std::int32_t number = 0;  // the design index n (filled by the reader)
  // partColors[k][i]: sub-mesh i of part k.
  std::array<std::array<Color, kStoredSubMeshes>, kPartCount> partColors{};
  std::array<std::int32_t, kPartCount> parts{};  // model index of each part
  std::int32_t patternNum = 0;
  Color patternColor = Color::clear();
  std::optional<StoredDiamond> diamond;

  StoredDesign();  // every sub-mesh grey, no pattern tint, no diamond
};

// The count of stored designs as the records show it (see above); one log
// line when "ModelNo" disagrees.
int storedDesignCount(const PreferenceStore& store);
// The count the records show, whatever "ModelNo" says, without a log line
// (for a save, between writing its record and raising the count).
int storedRecordCount(const PreferenceStore& store);
// The same as storedDesignCount, and a disagreeing "ModelNo" is set to it, so later reads agree.
int repairStoredDesignCount(PreferenceStore& store);
void setStoredDesignCount(PreferenceStore& store, int count);

// Writes every key of `design` under index n (design.number is ignored), all
// in the calling frame, so the store commits them in one transaction. Without
// a diamond the diamond keys are left as they are (the removal clears them).
void writeStoredDesign(PreferenceStore& store, int n, const StoredDesign& design);

// Whether index n holds a design ("PatternNum/" + n is present).
bool storedDesignPresent(const PreferenceStore& store, int n);

// Which model, pattern and diamond indices have a resource. The default looks
// for "3D/Meshes/<category>/<index>" (models for 0-3 and 5, a picture for 4).
using DesignResourceCheck = std::function<bool(int category, std::int32_t index)>;
bool designResourceExists(int category, std::int32_t index);

// Design n as stored, with damaged values replaced as described above;
// nothing when index n holds no design.
std::optional<StoredDesign> readStoredDesign(const PreferenceStore& store, int n,
                                             const DesignResourceCheck& exists = designResourceExists);

// Every present design in index order, indices 0 to storedDesignCount() - 1,
// skipping indices without a design (so a design's position in the result is
// its rack slot, and `number` its store index). This is what the shop's rack
// builds its shoes from.
std::vector<StoredDesign> loadStoredDesigns(const PreferenceStore& store,
                                            const DesignResourceCheck& exists = designResourceExists);

}  // namespace vl
