#pragma once
// The studio's part of storing a design: what `GameManager::SaveModel` writes
// and what its `exit` does with the store and the flags the shop reads.
//
// How the studio uses it:
//   SaveModel:  saveStudioDesign(preferences(), view-of-its-fields);
//               SaveButtonClick = true; exit();
//   exit:       leaveStudioStore(preferences(), SaveButtonClick);
//               SaveButtonClick = false; play the click; load scene 1.
// The view names the studio's own fields, so nothing is copied from the scene
// objects: the colors are the color lists (entry i of part k's list is
// sub-mesh i's color), not the materials.
//
// Depends on the preference store, the cross-scene state, stored_design.h and
// delete_model.h.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/math.h"
#include "studio3d/stored_design.h"

namespace vl {

class PreferenceStore;

// The studio's fields that a save reads, by their names in GameManager.
struct StudioDesign {
  // Entry k: part k's color list (at least three entries; missing ones are grey).
  std::span<const std::vector<Color>> pickerColor;
  // Entry k: the model index chosen for part k (missing entries are 0).
  std::span<const std::int32_t> Part;
  std::int32_t patternNum = 0;
  Color PatternColor = Color::clear();
  std::int32_t DiamondIndex = 0;
  Color diamondColor = Color::white();
  // A gem sits on the front model (diamondF). The scene starts with gem 0 in
  // white, so this holds from the start, whether or not one was chosen.
  bool diamondOnShoe = true;
};

// The record a save writes: what the player sees on the shoe. The diamond is
// included whenever a gem sits on the shoe, with this visit's DiamondIndex
// and diamondColor (0 and white, the scene's first gem, until the player
// changes them); whether a gem was ever chosen in the run does not matter.
StoredDesign designFromStudio(const StudioDesign& studio);

// Writes the design at the next free index in this frame (one store
// transaction) and sets GlobalValues::DeleteShoe when "ModelNo" is above 5.
// The index is GlobalValues::ModelNumber when the records agree; a count
// damaged or changed since the studio started is repaired from the records
// first, so a save never writes over a stored design, and seven stored
// designs (a removal that never happened) lose the oldest before the write.
// A design without a gem removes any diamond keys left at that index, so the
// rack never shows a gem the shoe did not have.
void saveStudioDesign(PreferenceStore& store, const StudioDesign& studio);

// The store and flag steps of leaving the studio, in order:
//   destroyShoe = 0; after a save "ModelNo" + 1 (the count the records
//   show, the new design included);
//   Discard = true when "ModelNo" is 0; a pending DeleteShoe removes design 0
//   (delete, then Arrange, through the main camera's DeleteModel when `store`
//   is preferences() and the camera has one) and is cleared; Done = false; DesignToShop = true.
// The caller then plays its click and loads the shop.
void leaveStudioStore(PreferenceStore& store, bool saveButtonClick);

}  // namespace vl
