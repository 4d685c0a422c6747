#include "studio3d/save_model.h"

#include <algorithm>
#include <string>

#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/os/services.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio3d/delete_model.h"

namespace vl {

StoredDesign designFromStudio(const StudioDesign& studio) {
  StoredDesign design;
  for (int k = 0; k < kPartCount; ++k) {
    if (k < static_cast<int>(studio.pickerColor.size())) {
      const auto& list = studio.pickerColor[k];
      for (int i = 0; i < kStoredSubMeshes && i < static_cast<int>(list.size()); ++i)
        design.partColors[k][i] = list[i];
    }
    design.parts[k] = k < static_cast<int>(studio.Part.size()) ? studio.Part[k] : 0;
  }
  design.patternNum = studio.patternNum;
  design.patternColor = studio.PatternColor;
  if (studio.diamondOnShoe) design.diamond = StoredDiamond{studio.DiamondIndex, studio.diamondColor};
  return design;
}

void saveStudioDesign(PreferenceStore& store, const StudioDesign& studio) {
  int count = repairStoredDesignCount(store);
  if (count >= kMaxStoredCount) {
    // Seven stored: a removal never happened. The oldest goes now, so the
    // new design has a free index and nothing stored is written over.
    deleteStoredDesign(store, 0);
    arrangeStoredDesigns(store, 0, GlobalValues::PriceRecord);
    count = storedDesignCount(store);
  }
  // The studio's index was read when it started; the records decide, so a
  // count changed since then (or damaged) never sends a save onto a design.
  const int n = count;
  if (GlobalValues::ModelNumber != n) {
    log::warn("SaveModel", "design index " + std::to_string(GlobalValues::ModelNumber) +
                               " is not the next free one; saving at " + std::to_string(n));
  }
  const StoredDesign design = designFromStudio(studio);
  writeStoredDesign(store, n, design);
  if (!design.diamond) {
    store.deleteKey(keys::Diamond(n));
    store.deleteKey(keys::DiamondColor(n));
  }
  if (count > kMaxStoredDesigns - 1) GlobalValues::DeleteShoe = true;
}

void leaveStudioStore(PreferenceStore& store, bool saveButtonClick) {
  GlobalValues::destroyShoe = 0;
  // After a save the records already hold the new design, so the count they
  // show is the old count plus one.
  const int count = saveButtonClick ? storedRecordCount(store) : repairStoredDesignCount(store);
  if (saveButtonClick) setStoredDesignCount(store, count);
  if (count == 0) GlobalValues::Discard = true;
  if (GlobalValues::DeleteShoe) {
    // destroyShoe is 0 here, so the oldest design goes.
    DeleteModel* remover = &store == &preferences() ? findDeleteModel() : nullptr;
    if (remover) {
      remover->call("delete");
      remover->call("Arrange");
    } else {
      deleteStoredDesign(store, GlobalValues::destroyShoe);
      arrangeStoredDesigns(store, GlobalValues::destroyShoe, GlobalValues::PriceRecord);
    }
    GlobalValues::DeleteShoe = false;
  }
  GlobalValues::Done = false;
  GlobalValues::DesignToShop = true;
}

}  // namespace vl
