#pragma once
// Cross-scene state: what one scene hands to the next.
//
// Three holders of plain values that exist once for the whole run, take their
// initial values when the game starts, survive every scene change and are
// never stored: a restart of the game brings every field back to the value
// written here, while the preference store keeps its keys. Scenes read and
// write the fields directly (`GlobalValues::DesignToShop = true;`). Only the
// transitions between scenes reset fields, and only those they name.
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

// Each field is written once, in the lists below: holder, type, name and
// initial value. The holders are declared from them, and so are the reset
// and the automation driver's field table (global_values.cpp), so a field
// added here is reset and readable by the driver without another line.

// The 3D shop, the 3D studio and the home screen.
#define VL_GLOBAL_VALUES_FIELDS(X)                                                                  \
  /* A new color was picked and not yet applied; each consumer clears it once                  */ \
  /* it has applied the picker's color.                                                        */ \
  X(GlobalValues, bool, markerClicked, false)                                                     \
  /* Index under which the studio stores the design being made ("ModelNo" when                 */ \
  /* the studio or the rack started).                                                          */ \
  X(GlobalValues, std::int32_t, ModelNumber, 0)                                                   \
  /* A rack slot is to be priced by the rack's pricing step.                                   */ \
  X(GlobalValues, bool, Proceed, false)                                                           \
  /* Slot of the rack shoe selected last; also the stored design a removal deletes.            */ \
  X(GlobalValues, std::int32_t, destroyShoe, 0)                                                   \
  /* The studio's color palette is open; the turntable ignores drags meanwhile.                */ \
  X(GlobalValues, bool, PanelCheck, false)                                                        \
  /* Taps on the rack's shoes are ignored while true.                                          */ \
  X(GlobalValues, bool, InventoryCheck, true)                                                     \
  /* Studio side buttons hidden (true) or shown again (false) by their toggle.                 */ \
  X(GlobalValues, bool, InGameButtonsOn, false)                                                   \
  /* Studio main menu toggle, same sense as InGameButtonsOn.                                   */ \
  X(GlobalValues, bool, MainMenuanimation, false)                                                 \
  /* The bought shoe has been shown and the payment may run.                                   */ \
  X(GlobalValues, bool, AtCounter, false)                                                         \
  /* Digits typed on the card machine, one per entry.                                          */ \
  X(GlobalValues, std::vector<std::string>, CardButtons, {})                                      \
  /* Price text of each rack slot for the current shop visit, by slot.                         */ \
  X(GlobalValues, std::vector<std::string>, PriceRecord, {})                                      \
  /* The card machine accepted an amount. Nothing reads it.                                    */ \
  X(GlobalValues, bool, PaymentDone, false)                                                       \
  /* The price drawn last by the rack.                                                         */ \
  X(GlobalValues, float, Price, 0)                                                                \
  /* The shop was entered from the studio.                                                     */ \
  X(GlobalValues, bool, DesignToShop, false)                                                      \
  /* A diamond was chosen in the studio; never cleared during the run.                         */ \
  X(GlobalValues, bool, diamondClick, false)                                                      \
  /* The amount typed on the card machine was wrong, or the keypad was closed.                 */ \
  X(GlobalValues, bool, InvalidPriceEnter, false)                                                 \
  /* The shown shoe is in its finished, auto-turning state.                                    */ \
  X(GlobalValues, bool, Done, false)                                                              \
  /* A stored design must be removed (a save found the store full).                            */ \
  X(GlobalValues, bool, DeleteShoe, false)                                                        \
  /* The shop's camera is at the rack.                                                         */ \
  X(GlobalValues, bool, shoeRack, false)                                                          \
  /* The diamonds menu was opened last: the studio camera is zoomed in.                        */ \
  X(GlobalValues, bool, DiamondToOther, false)                                                    \
  /* The studio was left with no design stored: the shop opens on its choice panel.            */ \
  X(GlobalValues, bool, Discard, false)

// The home screen.
#define VL_GLOBAL_VALUES2_FIELDS(X)                                                                 \
  /* The player came back from the 2D side through its back button: the home                   */ \
  /* screen opens on its mode choice for the rest of the run. Never cleared.                   */ \
  X(GlobalValues2, bool, D2ToHome, false)

// The 2D designer.
#define VL_GLOBAL_FIELDS(X)                                                                         \
  X(Global, std::int32_t, loadedItems, 0)      /* catalogue category shown last               */ \
  X(Global, std::int32_t, colorObject, 0)      /* layer a picked color applies to             */ \
  X(Global, std::int32_t, colorPanelActive, 0) /* 2 while a picked color is applied           */ \
  X(Global, std::string, shoesMask, "03")      /* current upper's picture name                */ \
  X(Global, bool, footActive, false)           /* the foot shows inside the shoe              */

// Every cross-scene field, holder by holder.
#define VL_CROSS_SCENE_FIELDS(X) VL_GLOBAL_VALUES_FIELDS(X) VL_GLOBAL_VALUES2_FIELDS(X) VL_GLOBAL_FIELDS(X)

#define VL_DECLARE_CROSS_SCENE_FIELD(holder, type, name, initial) inline static type name = initial;
struct GlobalValues {
  VL_GLOBAL_VALUES_FIELDS(VL_DECLARE_CROSS_SCENE_FIELD)
};
struct GlobalValues2 {
  VL_GLOBAL_VALUES2_FIELDS(VL_DECLARE_CROSS_SCENE_FIELD)
};
struct Global {
  VL_GLOBAL_FIELDS(VL_DECLARE_CROSS_SCENE_FIELD)
};
#undef VL_DECLARE_CROSS_SCENE_FIELD

// Every field back to its initial value, as a restart of the game would do
// (tests and the automation driver start runs with it).
void resetCrossSceneState();

// One field of the cross-scene state, readable and writable as text, for the
// automation driver ("GlobalValues.DesignToShop") and state dumps. Lists are
// written as their entries joined by ",".
struct StateField {
  const char* holder;
  const char* name;
  std::string (*read)();
  bool (*write)(const std::string& text);
};
const std::vector<StateField>& crossSceneFields();
const StateField* findStateField(const std::string& holderDotField);

}  // namespace vl
