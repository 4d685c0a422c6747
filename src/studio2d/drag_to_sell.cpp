/*
 * Carries one picture from press to release and sells it if it passes over the till on the way. UI
 * events go through the relay to the manager, which stores the item, its tool and a status string;
 * the tool's own update reads that shared state to decide whether to look for the till. The
 * manager must wake before a tool starts, since the tool looks it up once, there. The free-moving
 * object at the end uses none of this state.
 */
#include "studio2d/drag_to_sell.h"

#include <cassert>

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/os/services.h"
#include "platform/ui/screen.h"

namespace vl {

namespace {

constexpr std::string_view kTag = "DragToSell";
constexpr std::string_view kFolder = "SavedShoes/";
constexpr float kTurnSpeed = 100;  // degrees a second
constexpr float kScaleSpeed = 5;   // scale units a second
constexpr float kHomeSeconds = 0.2f;

// The finger's world point at `depth` through the main camera; without one,
// the canvas point (the UI's own space).
Vec3 fingerWorld(float depth) {
  const Vec2 px = input().pointerPosition();
  if (const Camera* cam = Camera::main()) return screenToWorldPoint(*cam, {px.x, px.y, depth});
  const Vec2 c = screen().pixelsToCanvas(px);
  return {c.x, c.y, 0};
}

}  // namespace

bool isSavedDesignPath(std::string_view name) {
  if (!name.starts_with(kFolder)) return false;
  const std::string_view file = name.substr(kFolder.size());
  // A bare ".png" has four characters and fails, so front() below has a character to read;
  // "SavedShoes/3.png" leaves "3.png" and passes.
  if (file.size() <= 4 || !file.ends_with(".png")) return false;
  // A separator would lead into another folder, and a NUL would cut the name short in C file
  // calls.
  return file.find('/') == std::string_view::npos && file.find('\\') == std::string_view::npos &&
         file.find('\0') == std::string_view::npos && file.front() != '.';
}

// --- DragManager -----------------------------------------------------------------

void DragManager::awake() {
  Instance = this;
  bind("OnBeginDrag", [this] { OnBeginDrag(); });
  bind("OnDrag", [this] { OnDrag(); });
  bind("OnEndDrag", [this] { OnEndDrag(); });
}

void DragManager::update() {
  if (input().pointerReleased() && isCompleted) isCompleted = false;
}

void DragManager::OnBeginDrag() {
  dragableObj = ui::currentSelected();
  if (!dragableObj) return;
  auto* tool = dragableObj->getComponent<MyTool>();
  assert(tool && "every object that can be dragged carries a MyTool");
  // The assert is gone in builds with NDEBUG, so this branch ends the begin there. Clearing
  // dragableObj makes the OnDrag and OnEndDrag that follow return at once.
  if (!tool) {
    dragableObj = nullptr;
    return;
  }
  dragStatus = "Start";
  isCompleted = false;
  dragableItem = dragableObj;
  myTool = tool;
  dragableItemTip = tool->tip;
  // A homing move still under way gives way to the finger.
  tween::cancel(*dragableItem);
  // Comes after the cancel, which would otherwise stop these tweens too. The empty status keeps
  // the move home out of it.
  HandleTransform(tool->toRotate, tool->toScale, "", "");
  if (GameObject* tip = dragableItemTip.get())
    if (tip->parent()) tip->setSiblingIndex(tip->parent()->childCount() - 1);
  tool->ChangeSprite(dragStatus);
}

void DragManager::OnDrag() {
  if (!dragableObj || !dragableItem) return;
  dragStatus = "Drag";
  mousePos = fingerWorld(0);
  mousePos.z = 0;
  dragableItem->transform().setPosition(mousePos);
}

void DragManager::OnEndDrag() {
  if (!dragableObj || !myTool) return;
  // With the status no longer "Drag", DetectObj sells nothing while the item travels home.
  dragStatus = "End";
  HandleTransform(myTool->fromRotate, myTool->fromScale, "End", "");
  myTool->ChangeSprite(dragStatus);
}

void DragManager::HandleTransform(float rotateFactor, float scaleFactor, const std::string& status,
                                  const std::string& completeStatus) {
  if (!dragableItem) return;
  // speed() sets the pace in place of the 0 duration: a turn from 0 to 30 degrees takes 0.3 s.
  // replaceRunning() lets the turn back take over from one still under way.
  tween::rotateLocalZ(*dragableItem, rotateFactor, 0).speed(kTurnSpeed).ease(Ease::linear).replaceRunning();
  tween::scaleXY(*dragableItem, {scaleFactor, scaleFactor}, 0).speed(kScaleSpeed).ease(Ease::linear).replaceRunning();
  HandleDragableObjOnDragEnd(status, completeStatus);
}

void DragManager::HandleDragableObjOnDragEnd(const std::string& status, const std::string& completeStatus) {
  if (status != "End" || !dragableItem || !myTool) return;
  tween::moveLocal(*dragableItem, myTool->initPos, kHomeSeconds).ease(Ease::linear).replaceRunning();
  if (completeStatus == "Completed") isCompleted = true;
}

// --- MyTool ----------------------------------------------------------------------

void MyTool::start() {
  dragManager = DragManager::GetInstance();
  // Read once and in local space, as the moveLocal that brings the item home expects; the item
  // must already stand in its place.
  initPos = transform().localPosition();
}

void MyTool::update() {
  // The flag is static, so the first item to update after the release clears it for all of them.
  if (input().pointerReleased() && isCollided) isCollided = false;
  // Only the item being carried looks for the till: one test a frame, so a
  // sale can not be undone and redone by the other items' tests.
  if (input().pointerHeld() && dragManager && dragManager->myTool.get() == this) DetectObj();
}

void MyTool::ChangeSprite(const std::string& status) {
  if (!toolImg || !stillSprite || !dragSprite) return;
  toolImg->sprite = status == "Start" ? dragSprite : stillSprite;
}

void MyTool::Done() {
  if (completionMarker) {
    completionMarker->setActive(true);
    completionMarker->transform().setLocalScale({1, 1, 1});
  }
  // Without a clickable object only the marker shows. With one, pointer hits, clicks and drags are
  // each switched off on their own component, and a missing component is skipped.
  if (!clickableObj) return;
  if (auto* g = clickableObj->getComponent<ui::Graphic>()) g->raycastTarget = false;
  if (auto* b = clickableObj->getComponent<ui::Button>()) b->interactable = false;
  if (auto* r = clickableObj->getComponent<DragRelay>()) r->setEnabled(false);
}

void MyTool::DetectObj() {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const auto hit = physics::raycast(cam->screenPointToRay(input().pointerPosition()));
  if (!hit) return;
  // Meeting another shape arms the test again, while a ray that hits nothing leaves isCollided as
  // it was.
  if (hit->collider->gameObject().tag() != "Finish") {
    isCollided = false;
    return;
  }
  if (isCollided || soldHere || !dragManager || dragManager->dragStatus != "Drag") return;
  // One try a press: a refused sale logs once, not every frame.
  isCollided = true;
  GameObject* item = dragManager->dragableItem.get();
  if (!item) return;
  const std::string& name = item->name();
  if (!isSavedDesignPath(name)) {
    log::warn(kTag, "'" + name + "' is no saved design; nothing sold");
    return;
  }
  if (fileVersion) {
    if (dataFolder().removeFileIfSame(name, *fileVersion) == RemoveIfSame::changed) {
      log::info(kTag, name + " was replaced since it was listed; nothing sold");
      return;
    }
  } else {
    dataFolder().removeFile(name);
  }
  // Keeps this item from being sold a second time; isCollided alone would be cleared at the
  // release.
  soldHere = true;
  item->setActive(false);
  log::info(kTag, "Shoe Sold at $100");
}

// --- DragRelay -------------------------------------------------------------------

void DragRelay::onBeginDrag(const ui::PointerEvent&) {
  if (DragManager* m = DragManager::GetInstance()) m->OnBeginDrag();
}
void DragRelay::onDrag(const ui::PointerEvent&) {
  if (DragManager* m = DragManager::GetInstance()) m->OnDrag();
}
void DragRelay::onEndDrag(const ui::PointerEvent&) {
  if (DragManager* m = DragManager::GetInstance()) m->OnEndDrag();
}

// --- Drag ------------------------------------------------------------------------

void Drag::onPointerDown() {
  const Camera* cam = Camera::main();
  if (!cam) return;
  const Vec3 at = transform().position();
  screenPoint = cam->worldToScreenPoint(at);
  // The finger is taken at the object's own depth, so both points lie at one distance from the
  // camera and their difference is the grip. An object at x 3 gripped at x 2.5 keeps 0.5; with the
  // finger at x 4 its target is x 4.5.
  offset = at - fingerWorld(screenPoint.z);
}

void Drag::onPointerDrag() {
  const Vec3 target = fingerWorld(screenPoint.z) + offset;
  tween::moveWorld(gameObject(), target, 0).speed(speed).ease(Ease::linear).replaceRunning();
}

}  // namespace vl
