#include "studio3d/delete_model.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

constexpr std::string_view kTag = "DeleteModel";

void removeRecordKeys(PreferenceStore& store, int d) {
  store.deleteKey(keys::PatternNum(d));
  for (int k = 0; k < kPartCount; ++k) {
    for (int i = 0; i < kStoredSubMeshes; ++i) store.deleteKey(keys::PartColor(k, i, d));
    store.deleteKey(keys::Part(k, d));
  }
  // Delete-if-present: a key never written costs nothing, so the diamond pair
  // goes whenever either is there (a half pair is no diamond).
  store.deleteKey(keys::Diamond(d));
  store.deleteKey(keys::DiamondColor(d));
  store.deleteKey(keys::PatternColor(d));
}

// A stored value moved as it is: integers stay integers, texts stay texts.
void copyValue(PreferenceStore& store, const std::string& from, const std::string& to) {
  if (!store.hasKey(from)) {
    store.deleteKey(to);
    return;
  }
  const std::string text = store.getString(from);
  // getString answers "" for an integer key; an integer key answers its value
  // whatever fallback is asked, a text key the fallback, so two fallbacks tell.
  const std::int32_t a = store.getInt(from, 0), b = store.getInt(from, 1);
  if (a == b)
    store.setInt(to, a);
  else
    store.setString(to, text);
}

void copyRecord(PreferenceStore& store, int from, int to) {
  copyValue(store, keys::PatternNum(from), keys::PatternNum(to));
  copyValue(store, keys::PatternColor(from), keys::PatternColor(to));
  if (store.hasKey(keys::Diamond(from))) {
    copyValue(store, keys::Diamond(from), keys::Diamond(to));
    copyValue(store, keys::DiamondColor(from), keys::DiamondColor(to));
  } else {
    store.deleteKey(keys::Diamond(to));
    store.deleteKey(keys::DiamondColor(to));
  }
  for (int k = 0; k < kPartCount; ++k) {
    for (int j = 0; j < kStoredSubMeshes; ++j)
      copyValue(store, keys::PartColor(k, j, from), keys::PartColor(k, j, to));
    copyValue(store, keys::Part(k, from), keys::Part(k, to));
  }
}

// The count as it stood before `delete` took design d's marker away: the
// stored "ModelNo", which `delete` made agree with the records, while it
// still covers every record left; otherwise the records' own count.
int countBeforeRemoval(const PreferenceStore& store) {
  const int records = storedRecordCount(store);
  const bool isNumber = store.getInt(keys::ModelNo, 0) == store.getInt(keys::ModelNo, 1);
  const std::int32_t raw = store.getInt(keys::ModelNo, 0);
  return isNumber && raw >= records && raw <= kMaxStoredCount ? raw : storedDesignCount(store);
}

bool namesStoredDesign(int count, int d, std::string_view step) {
  if (d >= 0 && d < count) return true;
  log::warn(kTag, std::string(step) + " of design " + std::to_string(d) + " ignored: " +
                      std::to_string(count) + " designs are stored");
  return false;
}

}  // namespace

void deleteStoredDesign(PreferenceStore& store, int d) {
  if (!namesStoredDesign(repairStoredDesignCount(store), d, "delete")) return;
  removeRecordKeys(store, d);
}

void arrangeStoredDesigns(PreferenceStore& store, int d, std::vector<std::string>& priceRecord) {
  const int count = countBeforeRemoval(store);
  if (!namesStoredDesign(count, d, "Arrange")) return;
  const int m = count - 1;
  setStoredDesignCount(store, m);
  if (d < static_cast<int>(priceRecord.size())) priceRecord.erase(priceRecord.begin() + d);
  for (int i = d; i < m; ++i)
    if (storedDesignPresent(store, i + 1)) copyRecord(store, i + 1, i);
  removeRecordKeys(store, m);
}

void DeleteModel::awake() {
  bind("delete", [this] { deleteDesign(); });
  bind("Arrange", [this] { Arrange(); });
}

void DeleteModel::deleteDesign() { deleteStoredDesign(preferences(), GlobalValues::destroyShoe); }

void DeleteModel::Arrange() {
  arrangeStoredDesigns(preferences(), GlobalValues::destroyShoe, GlobalValues::PriceRecord);
}

DeleteModel* findDeleteModel() {
  if (!hasEngine()) return nullptr;
  GameObject* camera = engine().activeScene().findWithTag("MainCamera");
  return camera ? camera->getComponent<DeleteModel>() : nullptr;
}

}  // namespace vl
