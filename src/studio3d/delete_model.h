#pragma once
// Removal of a stored design: the component `DeleteModel` on the main camera
// of the shop and of the studio, and the store steps behind it.
//
// Its two operations act on the design index in GlobalValues::destroyShoe and
// are always run together, `delete` then `Arrange`, in the same step:
//   delete   removes every key of design d (its diamond keys when present).
//            "ModelNo" is not changed.
//   Arrange  lowers "ModelNo" by one (call the result m), removes entry d of
//            GlobalValues::PriceRecord so later prices move down with their
//            designs, copies each present record i + 1 onto index i for i from
//            d to m - 1 (a record without a diamond clears index i's diamond
//            keys; an index whose successor is absent is left as it is), and
//            finally removes every key of index m, so no piece of the old last
//            record waits for a later save there. Values are copied as stored
//            (integers as integers, color texts as texts).
// All of it happens in the calling frame, so the store commits the removal
// and the move as one transaction.
//
// A removal that names no stored design (d negative or not below the count,
// or nothing stored) changes nothing and writes a "[DeleteModel]" log line:
// lowering the count there would drop the last design.
//
// Depends on the preference store (services.h), the cross-scene state and
// the key builders.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace vl {

class PreferenceStore;

// The store steps, for callers that hold no component (tests, tools).
void deleteStoredDesign(PreferenceStore& store, int d);
void arrangeStoredDesigns(PreferenceStore& store, int d, std::vector<std::string>& priceRecord);

class DeleteModel : public Component {
 public:
  // Binds the operations "delete" and "Arrange".
  void awake() override;

  // "delete" on design GlobalValues::destroyShoe of preferences().
  void deleteDesign();
  // "Arrange" on design GlobalValues::destroyShoe, with GlobalValues::PriceRecord.
  void Arrange();
};

// The DeleteModel on the running scene's main camera (the object tagged
// "MainCamera"), nullptr when there is none.
DeleteModel* findDeleteModel();

}  // namespace vl
