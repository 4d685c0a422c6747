#pragma once
// Drag to sell: a picture picked up with a finger grows and turns while it
// is carried, follows the finger and springs back home when let go; carried
// over a till tagged "Finish" it is sold: hidden, and the design file its
// object is named after deleted.
//
// `DragManager` (one a scene; the last to wake is `Instance`) owns the drag
// in progress. `DragRelay` on each item hands the item's begin, drag and end
// events to it; the item is the UI's selected object (the press selects the
// item, which carries a Button for that).
//   begin  status "Start": the item turns to `toRotate` at 100 degrees a
//          second and scales to `toScale` at 5 a second, its tip comes to
//          the front, its picture shows `dragSprite`
//   drag   status "Drag": the item sits under the finger
//   end    status "End": back to `fromRotate` and `fromScale` at the same
//          speeds, home to `initPos` in 0.2 s, `stillSprite` again
// A begin with nothing selected is ignored, and so is what follows it.
//
// `MyTool` (on each item): while the pointer is held, the item being
// carried casts a ray from the main camera through the finger; over a shape
// tagged "Finish", with the status "Drag", it sells once per press (the
// shared `isCollided`), writing "Shoe Sold at $100". A press on the till
// itself sells nothing: nothing is being dragged.
//
// What a sale may delete: the item's name must be a design of the data
// folder's "SavedShoes/" ("SavedShoes/3.png"); any other name sells nothing
// and logs one line. With `fileVersion` set, only that version of the file
// goes (platform/store/data_folder.h): a picture the designer put under the
// same name since is another design, so the sale is refused.
//
// `Drag` lets the player move an object that has a 3D shape: it keeps the
// offset between the finger and the object found at the press, and every
// frame of the drag starts a linear move towards the finger at `speed` that
// replaces the one before, so the object trails the finger and stops where
// it stops.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/gfx/picture.h"
#include "platform/input/physics.h"
#include "platform/store/data_folder.h"
#include "platform/ui/ui.h"

namespace vl {

class MyTool;

// True for "SavedShoes/NAME.png" with a plain file name: the only files a
// drag sale may delete.
bool isSavedDesignPath(std::string_view name);

class DragManager : public Component {
 public:
  static inline Ref<DragManager> Instance;
  static DragManager* GetInstance() { return Instance.get(); }

  Ref<MyTool> myTool;
  Vec3 mousePos{0, 0, 0};
  Ref<GameObject> dragableItem;
  Ref<GameObject> dragableItemTip;
  std::string dragStatus;
  Ref<GameObject> dragableObj;
  bool isCompleted = false;

  void awake() override;
  void update() override;

  void OnBeginDrag();
  void OnDrag();
  void OnEndDrag();
  void HandleTransform(float rotateFactor, float scaleFactor, const std::string& status, const std::string& completeStatus);
  void HandleDragableObjOnDragEnd(const std::string& status, const std::string& completeStatus);

  void SetDragStatus(std::string s) { dragStatus = std::move(s); }
  const std::string& GetDragStatus() const { return dragStatus; }
  void SetDragableObj(GameObject* o) { dragableItem = o; }
  GameObject* GetDragableObj() const { return dragableItem.get(); }
  GameObject* GetPaintTip() const { return dragableItemTip.get(); }
  MyTool* GetCurrentToolProperties() const { return myTool.get(); }
};

class MyTool : public Component {
 public:
  static inline bool isCollided = false;

  float fromRotate = 0, fromScale = 1;
  float toRotate = 0, toScale = 1;
  Vec3 initPos{0, 0, 0};
  Ref<GameObject> tip;           // brought to the front while carried
  Ref<GameObject> clickableObj;  // picture, button and relay
  Ref<GameObject> completionMarker;
  Ref<ui::Image> toolImg;
  PictureRef stillSprite, dragSprite;
  Ref<DragManager> dragManager;
  // The version of the named file that may be sold; unset: whatever is there.
  std::optional<FileStamp> fileVersion;
  // A sale made with this item (the file deleted).
  bool soldHere = false;

  void start() override;
  void update() override;

  void ChangeSprite(const std::string& status);
  void Done();
  void DetectObj();
};

// The item's drag events, handed to the scene's DragManager.
class DragRelay : public Component, public ui::DragHandler {
 public:
  void onBeginDrag(const ui::PointerEvent&) override;
  void onDrag(const ui::PointerEvent&) override;
  void onEndDrag(const ui::PointerEvent&) override;
};

class Drag : public Component, public PointerListener3D {
 public:
  Vec3 screenPoint{0, 0, 0};
  Vec3 offset{0, 0, 0};
  float speed = 10;  // world units a second

  void onPointerDown() override;
  void onPointerDrag() override;
};

}  // namespace vl
