/*
 * Turns a design into flat preference keys and back, and works out how many designs exist from the
 * records themselves. Writing stores values as given; checking happens on reading, where each
 * color goes through readColor and nonzero model and pattern indices, and any diamond index,
 * through the `exists` callback. The pattern key doubles as the presence mark that counting and
 * reading both test. Loading takes the count first and then reads each index below it, so a
 * damaged value costs one piece of a design, not the whole list.
 */
#include "studio3d/stored_design.h"

#include <algorithm>
#include <string>

#include "platform/os/log.h"
#include "platform/store/preference_store.h"
#include "platform/core/resources.h"
#include "shell/preference_keys.h"
#include "studio3d/color_text.h"

namespace vl {
namespace {

constexpr std::string_view kTag = "StoredDesign";

// A color text as stored, or `fallback` when it is missing or holds no color
// (the key joins `damaged`, so a design logs one line, not one per key).
// Channels are colors: a hand-edited 7.5 reads as 1.
Color readColor(const PreferenceStore& store, const std::string& key, const Color& fallback,
                std::string& damaged) {
  auto color = store.hasKey(key) ? parseColorText(store.getString(key)) : std::nullopt;
  if (!color) {
    // Keys are gathered as a comma-separated list that readStoredDesign logs once at its end.
    damaged += damaged.empty() ? key : ", " + key;
    return fallback;
  }
  return {std::clamp(color->r, 0.f, 1.f), std::clamp(color->g, 0.f, 1.f),
          std::clamp(color->b, 0.f, 1.f), std::clamp(color->a, 0.f, 1.f)};
}

}  // namespace

StoredDesign::StoredDesign() {
  for (auto& part : partColors) part.fill(kInitialPartColor);
}

int storedRecordCount(const PreferenceStore& store) {
  int count = 0;
  // The loop does not stop at the first gap. Records at 0, 1 and 3 give 4, so a save at that index
  // cannot land on record 3.
  for (int n = 0; n < kMaxStoredCount; ++n)
    if (storedDesignPresent(store, n)) count = n + 1;
  return count;
}

int storedDesignCount(const PreferenceStore& store) {
  const int count = storedRecordCount(store);
  // Two reads with different fallbacks tell a stored number from anything else: a stored 3 reads
  // as 3 both times, while an absent key reads as 0 and then 1.
  const bool isNumber = store.getInt(keys::ModelNo, 0) == store.getInt(keys::ModelNo, 1);
  const std::int32_t raw = store.getInt(keys::ModelNo, 0);
  // Without a number, only an empty store counts as agreement, so a first start logs nothing. A
  // stored 2 beside three records falls through to the warning and returns 3.
  if (isNumber ? raw == count : count == 0) return count;
  const std::string said = !store.hasKey(keys::ModelNo) ? "absent"
                           : isNumber                   ? std::to_string(raw)
                                                        : "the text '" + store.getString(keys::ModelNo) + "'";
  log::warn(kTag, "ModelNo is " + said + " but " + std::to_string(count) +
                      " designs are stored; counting " + std::to_string(count));
  return count;
}

int repairStoredDesignCount(PreferenceStore& store) {
  // A text in "ModelNo" with no records passes this call silently, yet is still overwritten with 0
  // below because the key exists.
  const int count = storedDesignCount(store);
  // An absent count with nothing stored stays absent: a fresh install has none.
  if (store.hasKey(keys::ModelNo) || count > 0) setStoredDesignCount(store, count);
  return count;
}

void setStoredDesignCount(PreferenceStore& store, int count) { store.setInt(keys::ModelNo, count); }

// Leaves "ModelNo" alone. Until the caller raises it, a new record makes storedDesignCount warn,
// which is why storedRecordCount exists for that moment.
void writeStoredDesign(PreferenceStore& store, int n, const StoredDesign& design) {
  for (int k = 0; k < kPartCount; ++k) {
    for (int i = 0; i < kStoredSubMeshes; ++i)
      store.setString(keys::PartColor(k, i, n), colorText(design.partColors[k][i]));
    store.setInt(keys::Part(k, n), design.parts[k]);
  }
  // Written even for pattern 0, since storedDesignPresent looks for this key; without it the whole
  // record would count as missing.
  store.setInt(keys::PatternNum(n), design.patternNum);
  store.setString(keys::PatternColor(n), colorText(design.patternColor));
  if (design.diamond) {
    store.setInt(keys::Diamond(n), design.diamond->index);
    store.setString(keys::DiamondColor(n), colorText(design.diamond->color));
  }
}

bool storedDesignPresent(const PreferenceStore& store, int n) {
  return store.hasKey(keys::PatternNum(n));
}

bool designResourceExists(int category, std::int32_t index) {
  if (index < 0) return false;
  const std::string path = "3D/Meshes/" + std::to_string(category) + "/" + std::to_string(index);
  const ResourceKind kind = category == 4 ? ResourceKind::picture : ResourceKind::model;
  return Resources::locate(path, kind).has_value();
}

std::optional<StoredDesign> readStoredDesign(const PreferenceStore& store, int n,
                                             const DesignResourceCheck& exists) {
  if (!storedDesignPresent(store, n)) return std::nullopt;
  StoredDesign design;
  design.number = n;
  const std::string where = " of design " + std::to_string(n);
  std::string damaged;
  for (int k = 0; k < kPartCount; ++k) {
    for (int i = 0; i < kStoredSubMeshes; ++i)
      design.partColors[k][i] = readColor(store, keys::PartColor(k, i, n), kInitialPartColor, damaged);
    const std::int32_t model = store.getInt(keys::Part(k, n), 0);
    // Model 0 is not checked because it is itself the fallback. A stored 42 without a resource
    // becomes 0 and is logged.
    if (model != 0 && !exists(k, model)) {
      log::warn(kTag, "part " + std::to_string(k) + " model " + std::to_string(model) + where +
                          " has no resource; showing model 0");
      design.parts[k] = 0;
    } else {
      design.parts[k] = model;
    }
  }
  const std::int32_t pattern = store.getInt(keys::PatternNum(n), 0);
  if (pattern != 0 && !exists(4, pattern)) {
    log::warn(kTag, "pattern " + std::to_string(pattern) + where + " has no resource; showing pattern 0");
    design.patternNum = 0;
  } else {
    design.patternNum = pattern;
  }
  design.patternColor = readColor(store, keys::PatternColor(n), Color::clear(), damaged);
  if (store.hasKey(keys::Diamond(n))) {
    const std::int32_t diamond = store.getInt(keys::Diamond(n), 0);
    // Unlike parts and patterns, index 0 is checked too, because the fallback here is no diamond
    // at all. The color is read only for a diamond that is kept, so a dropped one adds nothing to
    // `damaged`.
    if (exists(5, diamond)) {
      design.diamond = StoredDiamond{diamond, readColor(store, keys::DiamondColor(n), Color::white(), damaged)};
    } else {
      log::warn(kTag, "diamond " + std::to_string(diamond) + where + " has no resource; left off");
    }
  }
  if (!damaged.empty()) log::warn(kTag, "no color in " + damaged + "; using the defaults");
  return design;
}

std::vector<StoredDesign> loadStoredDesigns(const PreferenceStore& store, const DesignResourceCheck& exists) {
  std::vector<StoredDesign> designs;
  const int count = storedDesignCount(store);
  // Gaps are skipped, not filled: records at 0 and 2 give a count of 3 but two designs, numbered 0
  // and 2.
  for (int n = 0; n < count; ++n)
    if (auto design = readStoredDesign(store, n, exists)) designs.push_back(*design);
  return designs;
}

}  // namespace vl
