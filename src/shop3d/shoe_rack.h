#pragma once
// `ShoeRack`: the shop's shelf of stored 3D designs, on the main camera.
//
// When the shop starts, every stored design becomes a lit shoe on its own
// slot (`savedModel`, through the shoe assembly): a copy of the rack shoe
// "3D/Prefabs/Shop_Prefab/0" at NewPositions child j, as the last child of
// the shoe container (Shelve #1/#0), so a shoe's place among the container's
// children is its slot. The rack shoe's children 0 to 3 hold the parts, each
// with a placeholder at child 0 that the build removes; child 4 is the price
// tag (hidden by scale 0), whose #0/#0 carries the price text and which
// carries the buy and close targets.
//
// A tap on a shoe (`ShoeSelection`) shows its tag and prices the slot: a
// whole number from 20 to 49 drawn the first time the slot's tag shows in
// the visit, kept in GlobalValues::PriceRecord for the rest of it. A tap on
// the tag's buy target (`PriceTagOn`) moves the shoe into the gift box on the
// counter and turns the camera to it; when the turn ends the director takes
// the payment. The close target (`ClosePriceTag`) hides the tag. Taps on
// shoes count only while the rack view is active and the rate prompt closed
// (InventoryCheck, recomputed every frame) and with exactly one finger.
//
// After a sale `deleteModel` removes the sold design from the store (the
// later designs and their prices move down) and destroys the sold shoe; with
// more than six designs stored the choice panel runs `discardShoe`, which
// drops slot 0. The rack also carries the rate prompt's rack variant
// (shell/rate_prompt.h) with the panel `RateUs`.
//
// Cross-scene state: writes ModelNumber, PriceRecord, Price, Proceed,
// destroyShoe, InventoryCheck, AtCounter, shoeRack; reads DeleteShoe.
// Frame thread only; a reference the scene left empty makes the step that
// needs it do nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/physics.h"
#include "platform/core/ref.h"
#include "platform/gfx/render_components.h"
#include "shell/rate_prompt.h"

namespace vl {

class GameObject;
class Seller;

inline constexpr int kRackSlots = 8;     // tags "Price0" to "Price7"
inline constexpr int kPriceMin = 20;     // a slot's price, both ends included
inline constexpr int kPriceMax = 49;
inline constexpr int kTagChild = 4;      // the rack shoe's price tag

class PreferenceStore;

// What the rack's build reads for the designs stored in `store`: the rack
// shoe (even with none stored: a save adds one), each design's part models
// and diamond (models) and its pattern (pictures), each once. A scene before the shop reads them ahead, so the
// shop's load finds them ready.
struct RackFiles {
  std::vector<std::string> models;
  std::vector<std::string> pictures;
};
RackFiles rackFiles(const PreferenceStore& store);

class ShoeRack : public Component {
 public:
  Ref<GameObject> Shelve;        // #1/#0 the shoe container
  Ref<GameObject> NewPositions;  // #j where design j is placed
  Material Mat1;                 // the pattern material
  std::vector<Ref<GameObject>> Shoe;  // the built shoes in slot order
  Ref<GameObject> boughtShoeCam;
  Ref<GameObject> ShoeBox;   // the counter's gift box; the bought shoe is its #2
  Ref<GameObject> giftBox2;  // the carried box; the sold shoe is its #3
  Ref<GameObject> RateUs;
  Ref<GameObject> priceTagPrevious;
  int priceTagIndex = 0;
  Ref<GameObject> Inventory;
  Ref<TextMesh> Price;

  RatePrompt rate{*this, RatePromptVariant::rack3D, RateUs};

  void awake() override;
  void start() override;
  void update() override;

  void savedModel();
  static std::optional<Color> ParseColor(std::string_view colorString);
  void PriceOnOff(GameObject& temp);
  void Proceed();
  void priceTag(bool shoeSelected);
  void BuyShoe();
  void Pay();
  void deleteModel();
  void discardShoe();
  void ShoeSelect(int model);
  void CloseInventory();
  void InventoryOff();

  // The rack's shoe container, null without one.
  GameObject* container() const;
  // What a tap on the shoe `root` does (ShoeSelection).
  void selectShoe(GameObject& root);

 private:
  void buildDesign(int j, const struct StoredDesign& design);
  void placeTag(GameObject& tag, int slot) const;
  Seller* seller() const;
  void sound(int clip) const;
};

// The rack of the running scene: the ShoeRack on the main camera.
ShoeRack* findShoeRack();

// The tap handlers, each on its own object with a collider.
class ShoeSelection : public Component, public PointerListener3D {
 public:
  void onPointerDown() override;
};
class PriceTagOn : public Component, public PointerListener3D {
 public:
  void onPointerDown() override;
};
class ClosePriceTag : public Component, public PointerListener3D {
 public:
  void onPointerDown() override;
};

}  // namespace vl
