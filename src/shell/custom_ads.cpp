/*
 * Fills the holders with promotions and, on a tap, opens the tapped app and rotates the stored
 * order. The constructor binds the operations by name, and start() then loads the order, wires the
 * buttons and fills the holders through switchAds, the same method a tap runs. The holder's object
 * name carries the promotion number from one switchAds call to the next, while AdsSequence and
 * currentAdIndex decide what comes next.
 */
#include "shell/custom_ads.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/store/settings.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"
#include "shell/preference_keys.h"

namespace vl {
namespace {

// The whole name must be a number: "12" gives 12, while "Ad_Holder1", "7x" and an empty name give
// nothing.
std::optional<int> numberIn(std::string_view name) {
  int n = -1;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return n;
}

// Takes the order by value, so sorting leaves the caller's sequence as it was. After sorting,
// entry i must equal i: {2, 0, 1} passes, {0, 2, 2} fails at i = 1.
bool isPermutation(std::vector<int> order, int size) {
  if (static_cast<int>(order.size()) != size) return false;
  std::sort(order.begin(), order.end());
  for (int i = 0; i < size; ++i)
    if (order[i] != i) return false;
  return true;
}

}  // namespace

CustomAds::CustomAds() {
  for (const std::string& id : settings().promotedApps) appUrls.push_back(id);
  bind("switchAds", [this](const Arg& arg) {
    if (const auto* ref = std::get_if<Ref<GameObject>>(&arg); ref && *ref) switchAds(**ref);
  });
  bind("ResetSequenceOfAds", [this] { ResetSequenceOfAds(); });
  bind("updateAdsSequence", [this] { updateAdsSequence(); });
  bind("setSequenceOfAds", [this] { setSequenceOfAds(); });
  bind("AssignListnersToHolders", [this] { AssignListnersToHolders(); });
}

GameObject* CustomAds::holder(int n) const {
  switch (n) {
    case 1: return Ad_Holder1.get();
    case 2: return Ad_Holder2.get();
    case 3: return Ad_Holder3.get();
    case 4: return Ad_Holder4.get();
    case 5: return Ad_Holder5.get();
    case 6: return Ad_Holder6.get();
    default: return nullptr;
  }
}

void CustomAds::start() {
  PreferenceStore& prefs = preferences();
  if (prefs.getInt(keys::LatestAds1) == 0) {
    prefs.setInt(keys::LatestAds1, 1);
    ResetSequenceOfAds();
  }
  // The index is static and keeps its value from an earlier instance, so it must go back to 0
  // before the holders are filled.
  currentAdIndex = 0;
  updateAdsSequence();
  AssignListnersToHolders();
  for (int n = 1; n <= kHolderCount; ++n)
    if (GameObject* h = holder(n)) switchAds(*h);
  // Set only after the first fill; until then switchAds skips its tap branch, so filling opens no
  // page and rotates nothing.
  StartedAdsLoaded = true;
}

void CustomAds::ResetSequenceOfAds() {
  for (int i = 0; i < static_cast<int>(appUrls.size()); ++i) preferences().setInt(keys::AdsIndex(i), i);
}

void CustomAds::updateAdsSequence() {
  AdsSequence.clear();
  const int count = static_cast<int>(appUrls.size());
  // An absent key reads as its own position, so apps appended to the list join at the end of a
  // valid stored order.
  for (int i = 0; i < count; ++i) AdsSequence.push_back(preferences().getInt(keys::AdsIndex(i), i));
  if (!isPermutation(AdsSequence, count)) {
    log::warn("CustomAds", "the stored promotion order is damaged; it starts again from the first app");
    ResetSequenceOfAds();
    AdsSequence.clear();
    for (int i = 0; i < count; ++i) AdsSequence.push_back(i);
  }
}

void CustomAds::setSequenceOfAds() {
  for (int i = 0; i < static_cast<int>(AdsSequence.size()); ++i)
    preferences().setInt(keys::AdsIndex(i), AdsSequence[i]);
}

void CustomAds::AssignListnersToHolders() {
  for (int n = 1; n <= kHolderCount; ++n) {
    GameObject* h = holder(n);
    if (!h) continue;
    auto* button = h->getComponent<ui::Button>();
    if (!button) button = &h->addComponent<ui::Button>();
    // Without this, a second call would leave two listeners and one tap would switch the holder
    // twice.
    button->onClick.clear();
    button->addOnClick({this, "switchAds", Ref<GameObject>(h)});
  }
}

void CustomAds::switchAds(GameObject& Holder) {
  if (StartedAdsLoaded) {
    const auto n = numberIn(Holder.name());
    if (n && DisplayAdsIndex.contains(*n)) {
      openAppUrl(*n);
      const auto at = std::find(AdsSequence.begin(), AdsSequence.end(), *n);
      // Moving the tapped entry to the back shifts later entries forward by one, so the index must
      // follow. With index 6 and a tap on position 2, it drops to 5, where the former position 6
      // lands; RandomAdsIndex takes that and returns the index to 6.
      if (at != AdsSequence.end() && at - AdsSequence.begin() < currentAdIndex) --currentAdIndex;
      swapAdsValues(*n);
    }
  }
  const int m = RandomAdsIndex();
  Holder.setName(std::to_string(m));
  DisplayAdsIndex[m] = m;
  // Decoded in the background: the holder shows its promotion from the frame
  // the picture lands in, so opening home never waits for six decodes.
  if (auto* image = Holder.getComponent<ui::Image>()) image->sprite = requestPicture("Promos/" + std::to_string(m) + "Ad");
}

// Takes promotions in sequence, not at random, and wraps to position 0 after the last app.
int CustomAds::RandomAdsIndex() {
  if (AdsSequence.empty()) updateAdsSequence();
  const int taken = AdsSequence[static_cast<std::size_t>(currentAdIndex) % AdsSequence.size()];
  ++currentAdIndex;
  if (currentAdIndex >= static_cast<int>(appUrls.size())) currentAdIndex = 0;
  return taken;
}

// Tapping 1 in {0, 1, 2, 3} gives {0, 2, 3, 1}, stored at once so the next visit starts from it.
// An unknown number changes nothing.
void CustomAds::swapAdsValues(int old_Ad_Id) {
  const auto at = std::find(AdsSequence.begin(), AdsSequence.end(), old_Ad_Id);
  if (at == AdsSequence.end()) return;
  AdsSequence.erase(at);
  AdsSequence.push_back(old_Ad_Id);
  setSequenceOfAds();
}

void CustomAds::openAppUrl(int id) {
  if (id < 0 || id >= static_cast<int>(appUrls.size())) return;
  // The tap rotates the order whether or not the page opens.
  openUrl(settings().promoLinkPrefix + appUrls[static_cast<std::size_t>(id)]);
}

}  // namespace vl
