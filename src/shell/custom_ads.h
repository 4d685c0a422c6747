#pragma once
// The cross-promotion panel: six picture buttons ("holders"), each showing
// one of our other apps. A tap opens that app's store page; the tapped
// promotion then goes to the back of a rotation order kept in the preference
// store, and the holder shows the next promotion in its place. So the six
// holders always show positions 0 to 5 of the order: tapped apps go to the
// back, apps never tapped come forward.
//
// The promoted apps are a fixed list of 32 store identifiers from the
// settings (promoted_app.N, platform/store/settings_defaults.h); a promotion's
// number is its index in that list and its picture is "Promos/" + n + "Ad".
// Nothing is downloaded.
//
// Stored keys: "LatestAds1" (1 once the order was first stored) and
// "AdsIndex" + i, the promotion at position i (absent: i). The first visit
// of an install stores the identity order 0, 1, ..., 31.
//
// Each holder's object name is the decimal number of the promotion it
// shows. `currentAdIndex` is the position the next promotion comes from; it
// is 6 whenever no tap is being handled.
//
// A stored order that is not a permutation of 0..31 (a damaged or edited
// store) would show one app twice or name an app that does not exist; it is
// replaced by the identity order, with a log line.
//
// Use: the component sits beside the six holders and is told about them
// before the scene starts (buildPromotionPanel in shell/custom_ads_panel.h
// does both). Its start step fills the holders and binds their buttons.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vl {

class CustomAds : public Component {
 public:
  static constexpr int kHolderCount = 6;

  CustomAds();

  std::vector<std::string> appUrls;   // store identifiers, by promotion number
  std::map<int, int> DisplayAdsIndex;  // promotions shown this visit (key == value)
  std::vector<int> AdsSequence;        // the rotation order
  Ref<GameObject> Ad_Holder1, Ad_Holder2, Ad_Holder3, Ad_Holder4, Ad_Holder5, Ad_Holder6;
  bool StartedAdsLoaded = false;

  // Position in AdsSequence the next promotion comes from; shared by every
  // instance, as the panel has one rotation.
  inline static int currentAdIndex = 0;

  void start() override;

  void ResetSequenceOfAds();
  void updateAdsSequence();
  void setSequenceOfAds();
  void AssignListnersToHolders();
  void switchAds(GameObject& Holder);
  int RandomAdsIndex();
  void swapAdsValues(int old_Ad_Id);
  void openAppUrl(int id);

  // Holder 1 to 6 (nullptr when unset or gone).
  GameObject* holder(int n) const;
};

}  // namespace vl
