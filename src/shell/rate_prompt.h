#pragma once
// The rate prompt: a small panel, with a row of stars that pop in one after
// another, asking the player to rate the game on its store listing page. It
// opens at every third qualifying moment until the player has answered yes,
// has used a home-screen rate button, or has said never.
//
// Three controllers carry it, each with its own panel and its own variant:
//
//                       designer2D          store2D             rack3D
//   controller          ShoeDesignManager   StoreManager        ShoeRack
//   qualifying moment   a design is done    a sale has ended    arrival at the rack
//                                                                with DesignToShop set
//   counter key         "RatePanelShown"    "ShopRatePanelShown" "RatePanelShown"
//   panel field         RateusPanel         RateusPanel         RateUs
//   answers             RateYes, RateLater, RateYes, RateLater  Rate, CloseRateUsPanel
//                       RateNever
//   click on closing    no                  no                  yes (clickSound)
//   InventoryCheck      untouched           untouched           true while open
//
// The designer and the 3D shop share "RatePanelShown", so their moments add
// up; the store counts on its own. "Rated" non-zero ends every prompt.
//
// How a controller carries it (one member, no copies of the flow):
//
//   class StoreManager : public Component {
//    public:
//     Ref<GameObject> RateusPanel;  // set by the scene builder
//     RatePrompt rate{*this, RatePromptVariant::store2D, RateusPanel};
//     ...  // the sale's last step calls rate.RateUsPanel()
//   };
//
// The member binds, on the controller, the operations of its variant:
// `RateUsPanel`, `twinkleStarOn`, `CloseRateUsPanel`, `closeRate`, the yes
// answer (`RateYes`, or `Rate` on the rack), and `RateLater` / `RateNever`
// where the variant has them. Buttons and tween completions reach them by
// name on the controller. The rack sets `clickSound` to play the seller's
// click. The panel itself comes from buildRatePanel (shell/rate_panel.h).
//
// Panel structure the prompt relies on: the panel's parent is the overlay
// that shows and hides with the prompt; the panel's child 3 is the star row,
// and child 0 of each star-row child is the star that pops in. At rest the
// overlay is hidden and the panel and its stars have scale 0.
//
// The designer's later and never answers close the prompt at once: the
// panel and its stars go back to scale 0 and the overlay hides, exactly the
// rest state, so the prompt opens again (later) three moments on in the same
// visit. Closing (any answer) also stops stars that are still popping in, so
// no star grows again inside a hidden prompt.
//
// Depends on the preference store, the cross-scene state (InventoryCheck),
// tweens, the URL opener and the settings (store listing page).
#include <functional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace vl {

enum class RatePromptVariant { designer2D, store2D, rack3D };

// One column of the table above.
struct RatePromptTable {
  std::string_view counterKey;
  std::string_view panelField;    // the controller's field name, and the panel object's name
  std::string_view yesOperation;  // "RateYes" or "Rate"
  bool hasLater = false;          // RateLater
  bool hasNever = false;          // RateNever
  bool hasCloseButton = false;    // a close button bound to CloseRateUsPanel
  bool clickOnClose = false;
  bool blocksRackTaps = false;    // InventoryCheck while open
};
const RatePromptTable& ratePromptTable(RatePromptVariant variant);

// A qualifying moment opens the prompt on this count.
inline constexpr int kRatePromptEvery = 3;

class RatePrompt {
 public:
  // Binds the variant's operations on `controller`. `panel` is the
  // controller's panel field; it may be set after construction.
  RatePrompt(Component& controller, RatePromptVariant variant, Ref<GameObject>& panel);
  RatePrompt(const RatePrompt&) = delete;
  RatePrompt& operator=(const RatePrompt&) = delete;

  const RatePromptTable& table() const { return ratePromptTable(variant_); }
  RatePromptVariant variant() const { return variant_; }

  // The rack's click (the seller's sound 3); empty: no sound.
  std::function<void()> clickSound;

  // Counts one qualifying moment; opens the prompt on every third.
  void RateUsPanel();
  void twinkleStarOn();
  // Shrinks the panel away in 0.5 s, then closeRate.
  void CloseRateUsPanel();
  void closeRate();
  // The yes answer (`RateYes`, `Rate` on the rack).
  void RateYes();
  void RateLater();
  void RateNever();

  // Open: the overlay shows (it may still be growing or shrinking).
  bool isOpen() const;

 private:
  GameObject* starRow() const;
  void closeAtOnce();

  Component& controller_;
  RatePromptVariant variant_;
  Ref<GameObject>& panel_;
};

// The game's store listing page, opened by every rate answer and rate button
// (the answer counts even when the page cannot open).
void openStoreListingPage();

}  // namespace vl
