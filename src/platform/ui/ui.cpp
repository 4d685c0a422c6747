/*
 * Turns the frame's pointer state into presses, drags, releases and clicks on canvas objects, and
 * moves scroll view content. install() registers processPointer() for the input phase; it asks
 * hitTest() for the front-most target, then climbs the parents for a Button or a handler. Between
 * frames the press lives in one shared PointerState, which makeEvent() also reads. A ScrollRect
 * receives its drags as a DragHandler, while its lateUpdate() measures the drag speed and
 * afterwards runs the coasting or the ease to an item. Both kinds of motion rest on limits() and
 * itemStops(), which work in anchored positions of the content.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ease.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/input/physics.h"
#include "platform/ui/screen.h"

namespace vl::ui {
namespace {

// Movement in pixels before a press turns into a drag.
constexpr float kDragThreshold = 10.0f;

// pressed, pressedButton and dragging last from a press to its release. selected outlives them and
// changes at the next press or through setSelected().
struct PointerState {
  Ref<GameObject> pressed;      // object that took the press (the hit)
  Ref<GameObject> dragTarget;   // object whose DragHandler is dragging
  Ref<Component> dragHandler;
  Vec2 pressPosition{0, 0};
  bool dragging = false;
  Ref<GameObject> selected;
  Ref<Button> pressedButton;
};

// One instance for the whole process, so install() has to reset it before a new engine uses it.
PointerState& state() {
  static PointerState s;
  return s;
}

// The handler interfaces do not derive from Component, hence the cast across. The first enabled
// match in component order wins.
template <class Handler>
Handler* handlerOn(GameObject& o) {
  for (const auto& c : o.components())
    if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) return h;
  return nullptr;
}

// The handler on the object or its nearest ancestor.
template <class Handler>
Handler* findHandler(GameObject* o, GameObject** owner = nullptr) {
  for (; o; o = o->parent()) {
    // A disabled handler does not end the climb; the search goes on to the parent.
    if (auto* h = handlerOn<Handler>(*o)) {
      if (owner) *owner = o;
      return h;
    }
  }
  return nullptr;
}

// Disabled buttons are passed over in favour of an ancestor, but one that is merely not
// interactable is still returned: it takes the press and the selection, and click() then refuses
// to run.
Button* findButton(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* b = o->getComponent<Button>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

bool containsCanvasPoint(const GameObject& o, Vec2 canvasPoint) {
  const Transform& t = o.transform();
  const RectTransform* r = t.rect();
  if (!r) return false;
  // The point is brought into the object's own space, so rotation and scale are accounted for. A
  // 200 x 100 rectangle with pivot (0.5, 0.5) spans -100..100 by -50..50, with pivot (0, 0) it
  // spans 0..200 by 0..100; the edges count as inside.
  const Vec2 size = t.rectSize();
  const Vec2 min = -r->pivot * size, max = (Vec2(1) - r->pivot) * size;
  const Vec4 local = t.worldToLocal() * Vec4(canvasPoint, 0, 1);
  return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

// Takes pressPosition from the shared state, so a press must store it before making its event. On
// a 1920 x 1080 screen the scale is 1.5, and a delta of 15 pixels becomes 10 canvas units; with a
// scale of 0 the delta is passed on undivided.
PointerEvent makeEvent(Vec2 pos, Vec2 delta) {
  const float s = screen().canvasScale();
  return {pos, delta, state().pressPosition, screen().pixelsToCanvas(pos), s > 0 ? delta / s : delta};
}

// A scroll view shows what lies below it only inside its rectangle, so
// only there can it be pressed.
bool insideScrollViews(const GameObject& target, Vec2 canvasPoint) {
  // Starts at the parent, so a view's own graphic is not tested against the view itself. With
  // nested views the point must lie inside each enabled one.
  for (const GameObject* o = target.parent(); o; o = o->parent())
    if (const auto* view = o->getComponent<ScrollRect>(); view && view->enabled() && o->transform().rect())
      if (!containsCanvasPoint(*o, canvasPoint)) return false;
  return true;
}

// A backdrop counts only while its panel shows (see Backdrop).
bool backdropIdle(const GameObject& o) {
  // Without an enabled Backdrop the graphic counts as usual; with one, a missing panel is treated
  // like a hidden one.
  const auto* b = o.getComponent<Backdrop>();
  if (!b || !b->enabled()) return false;
  const GameObject* panel = b->panel.get();
  return !panel || !panel->activeInHierarchy();
}

// Appends parents before children and siblings in order, which is the drawing order; hitTest()
// relies on this when it walks the list backwards. An inactive object drops its whole subtree,
// whereas a graphic that takes no presses leaves out only itself.
void collectTargets(GameObject& o, std::vector<GameObject*>& out) {
  if (!o.activeSelf() || o.destroyPending()) return;
  if (auto* g = o.getComponent<Graphic>(); g && g->enabled() && g->raycastTarget && !backdropIdle(o))
    out.push_back(&o);
  for (const auto& c : o.children()) collectTargets(*c, out);
}

// The press, hold and release blocks are separate ifs in this order, so a frame that reports both
// a press and a release handles both.
void processPointer() {
  PointerState& s = state();
  const Input& in = input();
  const Vec2 pos = in.pointerPosition();

  if (in.pointerPressed()) {
    s.dragging = false;
    s.dragTarget = nullptr;
    s.dragHandler = nullptr;
    s.pressPosition = pos;
    GameObject* hit = hitTest(pos);
    // hit may be null. The press then finds no button or handler, clears the selection and cannot
    // start a drag.
    s.pressed = hit;
    Button* button = findButton(hit);
    s.pressedButton = button;
    if (button && button->interactable) button->setPressed(true);
    setSelected(button ? &button->gameObject() : hit);
    if (auto* h = findHandler<PointerDownHandler>(hit)) h->onPointerDown(makeEvent(pos, {0, 0}));
  }

  if (in.pointerHeld() && s.pressed) {
    const Vec2 delta = in.pointerDelta();
    // Measured from where the press began, in screen pixels: 6 across and 8 up is exactly 10 and
    // starts the drag. If no ancestor handles drags, dragging stays false, so the release can
    // still click however far the pointer went.
    if (!s.dragging && glm::length(pos - s.pressPosition) >= kDragThreshold) {
      GameObject* owner = nullptr;
      if (auto* h = findHandler<DragHandler>(s.pressed.get(), &owner)) {
        s.dragging = true;
        s.dragTarget = owner;
        // Kept as a Component reference, because DragHandler is a bare interface; each later use
        // casts back and checks for null.
        s.dragHandler = dynamic_cast<Component*>(h);
        h->onBeginDrag(makeEvent(pos, delta));
      }
    } else if (s.dragging && (delta.x != 0 || delta.y != 0)) {
      // Not reached in the frame that begins the drag, so onDrag follows from the next frame on,
      // and only when the pointer moved.
      if (auto* h = dynamic_cast<DragHandler*>(s.dragHandler.get())) h->onDrag(makeEvent(pos, delta));
    }
  }

  if (in.pointerReleased()) {
    const PointerEvent e = makeEvent(pos, in.pointerDelta());
    // Done wherever the pointer is let go, so a button left by a drag does not stay darkened.
    if (Button* b = s.pressedButton.get()) b->setPressed(false);
    if (s.dragging) {
      if (auto* h = dynamic_cast<DragHandler*>(s.dragHandler.get())) h->onEndDrag(e);
    }
    // The order here is onEndDrag, onPointerUp, the button's actions, then onPointerClick. The up
    // event goes to the object that was pressed, even if the pointer has left it.
    if (GameObject* pressed = s.pressed.get()) {
      if (auto* h = findHandler<PointerUpHandler>(pressed)) h->onPointerUp(e);
      GameObject* over = hitTest(pos);
      // Related objects count as the same target in both directions, so pressing a picture inside
      // a button and releasing on the button's own background is still a click.
      const bool sameTarget = over && (over == pressed || over->isDescendantOf(*pressed) ||
                                       pressed->isDescendantOf(*over));
      if (!s.dragging && sameTarget) {
        // Looked up again because handlers may have changed the tree or disabled the button since
        // the press; it clicks only if the search still ends at the same button.
        if (Button* b = findButton(pressed); b && b == s.pressedButton.get()) b->click();
        if (auto* h = findHandler<PointerClickHandler>(pressed)) h->onPointerClick(e);
      }
    }
    s.pressed = nullptr;
    s.pressedButton = nullptr;
    s.dragging = false;
  }
}

}  // namespace

// --- Button ----------------------------------------------------------------------

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copy: an action may change this button's actions.
  const std::vector<Action> actions = onClick;
  for (const Action& a : actions) {
    // Logged before the action runs, so the line appears ahead of whatever the action itself logs.
    log::debug("Button", gameObject().path() + " -> " + a.describe());
    a();
  }
}

std::vector<std::string> Button::describeActions() const {
  std::vector<std::string> out;
  for (const Action& a : onClick) out.push_back(a.describe());
  return out;
}

void Button::setPressed(bool p) {
  pressed_ = p;
  if (auto* g = gameObject().getComponent<Graphic>()) g->pressTint = p ? 0.78f : 1.0f;
}

// --- ScrollRect ----------------------------------------------------------------

void ScrollRect::limits(Vec2& min, Vec2& max) const {
  // Without content, or content without a rectangle, the range stays at zero on both axes.
  min = max = {0, 0};
  GameObject* c = content.get();
  if (!c || !c->transform().rect()) return;
  const Vec2 view = transform().rectSize();
  const Vec2 size = c->transform().rectSize();
  const Vec2 pivot = c->transform().rect()->pivot;
  const Vec2 viewPivot = transform().rect() ? transform().rect()->pivot : Vec2(0.5f);
  // Content edges relative to the view's pivot: left = pos - pivot*size + anchor offset.
  // Keep the content covering the view: its left edge between view.left - (size - view) and view.left.
  const Vec2 anchor = c->transform().rect()->anchorMin;
  const Vec2 anchorPoint = (anchor - viewPivot) * view;  // in the view's space
  const Vec2 viewMin = -viewPivot * view;
  // With centred pivots and anchor, a view 400 wide and content 1000 wide give a slack of 600, a
  // start position of -200 + 500 = 300 and an end of -800 + 500 = -300. Content smaller than the
  // view has no slack, so both ends coincide and its left or bottom edge is held at the view's.
  const Vec2 slack = glm::max(size - view, Vec2(0));
  // Content min edge = anchorPoint + pos - pivot*size.
  const Vec2 edgeAtStart = viewMin;          // content's min edge at the view's min edge
  const Vec2 edgeAtEnd = viewMin - slack;    // scrolled fully
  const Vec2 posStart = edgeAtStart - anchorPoint + pivot * size;
  const Vec2 posEnd = edgeAtEnd - anchorPoint + pivot * size;
  min = glm::min(posStart, posEnd);
  max = glm::max(posStart, posEnd);
  if (!snapToItems) return;
  // A carousel scrolls from its first item centred to its last.
  const std::vector<Vec2> stops = itemStops();
  if (stops.empty()) return;
  // Only the scrolled axes take their range from the items; the other keeps the edge limits from
  // above. Taking the smallest and largest stop makes the order of the items irrelevant.
  for (int axis : {0, 1}) {
    if (!(axis == 0 ? horizontal : vertical)) continue;
    min[axis] = max[axis] = stops[0][axis];
    for (Vec2 s : stops) min[axis] = std::min(min[axis], s[axis]), max[axis] = std::max(max[axis], s[axis]);
  }
}

std::vector<Vec2> ScrollRect::itemStops() const {
  std::vector<Vec2> out;
  GameObject* c = content.get();
  if (!c) return out;
  const Transform& view = transform();
  const Vec2 viewCentre = view.rect() ? (Vec2(0.5f) - view.rect()->pivot) * view.rectSize() : Vec2(0);
  const Mat4 toView = view.worldToLocal();
  const Vec2 here = c->transform().anchoredPosition();
  // Hidden items, those about to be destroyed and those without a rectangle get no stop, so an
  // item index counts the remaining ones and can differ from the child index.
  for (const auto& item : c->children()) {
    const Transform& t = item->transform();
    if (!item->activeSelf() || item->destroyPending() || !t.rect()) continue;
    const Vec2 centre = (Vec2(0.5f) - t.rect()->pivot) * t.rectSize();
    const Vec4 inView = toView * t.localToWorld() * Vec4(centre, 0, 1);
    // Content moves in the view's space, so the gap is what it must move.
    Vec2 stop = here + viewCentre - Vec2(inView);
    // A locked axis keeps the present position, so it adds nothing to the distances nearest()
    // compares when the content rests there.
    if (!horizontal) stop.x = here.x;
    if (!vertical) stop.y = here.y;
    out.push_back(stop);
  }
  return out;
}

// Returns -1 for an empty list; on a tie the earlier item wins.
int ScrollRect::nearest(const std::vector<Vec2>& stops, Vec2 position) {
  int best = -1;
  float bestDistance = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const float d = glm::length(stops[i] - position);
    if (best < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

int ScrollRect::itemIndex() const {
  // During an ease the target is the answer, so items merely passed on the way are not reported.
  if (snap_.active) return snap_.index;
  GameObject* c = content.get();
  return c ? nearest(itemStops(), c->transform().anchoredPosition()) : -1;
}

void ScrollRect::setItemIndex(int index, bool animate) {
  const int count = itemCount();
  if (count == 0) return;
  // Without snapToItems, lateUpdate() goes on to coast after the ease step, so leftover speed
  // would push the content off its target.
  velocity_ = {0, 0};
  snapTo(std::clamp(index, 0, count - 1), animate ? snapDuration : 0);
}

void ScrollRect::snapTo(int index, float duration) {
  GameObject* c = content.get();
  const std::vector<Vec2> stops = itemStops();
  if (!c || index < 0 || index >= static_cast<int>(stops.size())) return;
  // The stop is captured once here; the ease does not follow items that move afterwards.
  snap_ = {true, index, c->transform().anchoredPosition(), stops[static_cast<std::size_t>(index)], 0, duration};
  if (duration <= 0) {
    c->transform().setAnchoredPosition(snap_.to);
    snap_.active = false;
  }
  // Reports the new item when the ease starts, not when it arrives.
  reportItem();
}

void ScrollRect::reportItem() {
  if (!snapToItems) return;
  const int index = itemIndex();
  if (!itemKnown_) {
    itemKnown_ = true;
    reportedItem_ = index;
    return;
  }
  if (index == reportedItem_) return;
  // Stored before the callback, which may call setItemIndex() and so come back into this method.
  reportedItem_ = index;
  if (onItemChanged) onItemChanged(index);
}

Vec2 ScrollRect::normalizedPosition() const {
  GameObject* c = content.get();
  if (!c) return {0, 0};
  Vec2 min, max;
  limits(min, max);
  // Over a range of -300..300, content at 300 gives 0, at 150 gives 0.25 and at -300 gives 1. An
  // axis with practically no range gives 0, which avoids dividing by zero.
  const Vec2 p = c->transform().anchoredPosition();
  // Position 0 shows the start (left, bottom): the content sits at its max.
  auto axis = [](float v, float lo, float hi) { return hi - lo > 1e-4f ? (hi - v) / (hi - lo) : 0.0f; };
  return {axis(p.x, min.x, max.x), axis(p.y, min.y, max.y)};
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  GameObject* c = content.get();
  if (!c) return;
  Vec2 min, max;
  limits(min, max);
  Vec2 p = c->transform().anchoredPosition();
  // The inverse of normalizedPosition(); an axis without range is left where it is.
  if (max.x - min.x > 1e-4f) p.x = max.x - std::clamp(n.x, 0.0f, 1.0f) * (max.x - min.x);
  if (max.y - min.y > 1e-4f) p.y = max.y - std::clamp(n.y, 0.0f, 1.0f) * (max.y - min.y);
  c->transform().setAnchoredPosition(p);
}

void ScrollRect::clampContent() {
  GameObject* c = content.get();
  if (!c) return;
  Vec2 min, max;
  limits(min, max);
  Vec2 p = c->transform().anchoredPosition();
  const Vec2 clamped = glm::clamp(p, min, max);
  // Only the axis that hit its limit loses its speed, so the content can go on sliding along the
  // other.
  if (clamped.x != p.x) velocity_.x = 0;
  if (clamped.y != p.y) velocity_.y = 0;
  c->transform().setAnchoredPosition(clamped);
}

void ScrollRect::onBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {0, 0};
  snap_.active = false;
  // The starting point for the speed that lateUpdate() measures; a value from an earlier drag
  // would show up as a sudden jump.
  if (GameObject* c = content.get()) lastDragPosition_ = c->transform().anchoredPosition();
}

void ScrollRect::onDrag(const PointerEvent& e) {
  GameObject* c = content.get();
  if (!c) return;
  Vec2 d = e.canvasDelta;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  c->transform().setAnchoredPosition(c->transform().anchoredPosition() + d);
  clampContent();
  reportItem();
}

void ScrollRect::onEndDrag(const PointerEvent&) {
  dragging_ = false;
  GameObject* c = content.get();
  // Without snapping, velocity_ is left as it is and lateUpdate() coasts on it.
  if (!snapToItems || !c) return;
  const std::vector<Vec2> stops = itemStops();
  const Vec2 v = velocity_;
  velocity_ = {0, 0};
  if (stops.empty()) return;
  // Where the release would coast to: the speed decays by the rate each
  // second, so it covers speed / -ln(rate) in all.
  const Vec2 here = c->transform().anchoredPosition();
  Vec2 coast{0, 0};
  // At the default rate of 0.135, -ln(rate) is about 2, so a release at 400 units a second coasts
  // about 200. A rate of 1 or more has no finite distance, so the speed is scaled up to land far
  // outside and the clamp to the limits picks the end.
  if (inertia && decelerationRate > 0) coast = decelerationRate < 1 ? v / -std::log(decelerationRate) : v * 1e6f;
  Vec2 lo, hi;
  limits(lo, hi);
  const int index = nearest(stops, glm::clamp(here + coast, lo, hi));
  const Vec2 way = stops[static_cast<std::size_t>(index)] - here;
  // A fling that carries past the nearest item keeps its speed: an out-cubic
  // ease starts at 3 x distance / duration.
  float duration = snapDuration;
  // An item 300 units away at 1500 units a second takes 3 x 300 / 1500 = 0.6 seconds. At 500 it
  // would take 1.8 and is cut to 1.5 with the default snapDuration. Returning to the nearest item,
  // or moving against the fling, uses snapDuration.
  const float speed = glm::length(v);
  if (index != nearest(stops, here) && speed > 0 && glm::dot(v, way) > 0)
    duration = std::clamp(3 * glm::length(way) / speed, snapDuration, std::max(snapDuration, kMaxSnapSeconds));
  snapTo(index, duration);
}

void ScrollRect::lateUpdate() {
  GameObject* c = content.get();
  if (!c) return;
  if (dragging_) {
    // The speed the content really moved at lately (clamping included), so
    // a finger that stops before letting go leaves nothing to coast on.
    const float dt = std::max(time().deltaTime, 1e-4f);
    const Vec2 now = c->transform().anchoredPosition();
    // The old speed's weight halves every 1/60 second whatever the frame rate: the newest sample
    // counts 0.5 at 60 frames a second and 0.75 at 30. The floor on dt keeps the division valid
    // when no time has passed.
    velocity_ = glm::mix(velocity_, (now - lastDragPosition_) / dt, 1.0f - std::pow(0.5f, dt * 60.0f));
    lastDragPosition_ = now;
    reportItem();
    return;
  }
  if (snap_.active) {
    snap_.elapsed += time().deltaTime;
    const float t = snap_.duration > 0 ? snap_.elapsed / snap_.duration : 1.0f;
    if (t >= 1) snap_.active = false;
    // The last step writes the target itself, so the content ends exactly on the stop.
    c->transform().setAnchoredPosition(t >= 1 ? snap_.to : glm::mix(snap_.from, snap_.to, ease(Ease::easeOutCubic, t)));
  }
  // onEndDrag() has already spent the release speed on choosing the item, so nothing may coast
  // here. Reporting each frame also catches content or items moved by other code.
  if (snapToItems) {
    velocity_ = {0, 0};
    reportItem();
    return;
  }
  if (!inertia) {
    velocity_ = {0, 0};
    return;
  }
  const float dt = time().deltaTime;
  // The decay below only approaches zero, so anything slower than one unit a second is stopped
  // outright.
  if (glm::length(velocity_) < 1.0f) {
    velocity_ = {0, 0};
    return;
  }
  // Raising the rate to the power of dt gives the same loss over a second however many frames it
  // is split into.
  velocity_ *= std::pow(decelerationRate, dt);
  Vec2 v = velocity_;
  if (!horizontal) v.x = 0;
  if (!vertical) v.y = 0;
  c->transform().setAnchoredPosition(c->transform().anchoredPosition() + v * dt);
  clampContent();
}

// --- Event system ----------------------------------------------------------------

GameObject& createCanvas(Scene& scene, std::string name, int sortingOrder) {
  GameObject& o = scene.createObject(std::move(name));
  o.transform().makeRect().size = {kCanvasWidth, kCanvasHeight};
  o.addComponent<Canvas>().sortingOrder = sortingOrder;
  return o;
}

GameObject& createElement(GameObject& parent, std::string name, Vec2 pos, Vec2 size) {
  GameObject& o = parent.createChild(std::move(name));
  o.transform().makeRect().size = size;
  o.transform().setAnchoredPosition(pos);
  return o;
}

GameObject* currentSelected() { return state().selected.get(); }
void setSelected(GameObject* object) { state().selected = object; }

bool isUiElement(const GameObject& object) {
  // The Canvas may be on the object itself or any ancestor, but the rectangle must be the object's
  // own.
  for (const GameObject* o = &object; o; o = o->parent())
    if (o->getComponent<Canvas>()) return object.transform().rect() != nullptr;
  return false;
}

std::vector<Canvas*> canvasesInOrder() {
  std::vector<Canvas*> out;
  if (!hasEngine()) return out;
  // Only roots are examined, so a Canvas deeper in a tree is not listed. The persistent scene
  // comes first and the sort is stable, so at equal sortingOrder the active scene's canvases draw,
  // and are hit, in front.
  for (Scene* s : {&engine().persistentScene(), &engine().activeScene()})
    for (const auto& r : s->roots())
      if (auto* c = r->getComponent<Canvas>(); c && r->activeSelf() && !r->destroyPending()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

GameObject* hitTest(Vec2 pixels) {
  // The bounds test below allows half a unit beyond the canvas: x = 640.4 is accepted, 640.6 is
  // not.
  const Vec2 p = screen().pixelsToCanvas(pixels);
  // The letterbox bars show nothing, so nothing there can be pressed.
  if (std::abs(p.x) > kCanvasWidth * 0.5f + 0.5f || std::abs(p.y) > kCanvasHeight * 0.5f + 0.5f) return nullptr;
  auto canvases = canvasesInOrder();
  // Both loops run backwards through the drawing order, so the first target that contains the
  // point is the front-most. One clipped away by its scroll view is passed over and the search
  // continues behind it.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    std::vector<GameObject*> targets;
    collectTargets((*it)->gameObject(), targets);
    for (auto t = targets.rbegin(); t != targets.rend(); ++t)
      if (containsCanvasPoint(**t, p) && insideScrollViews(**t, p)) return *t;
  }
  return nullptr;
}

Vec2 screenCentre(const GameObject& element) {
  const Transform& t = element.transform();
  const RectTransform* r = t.rect();
  const Vec2 size = r ? t.rectSize() : Vec2(0);
  // The pivot need not be the middle, so the centre is worked out from it. An object without a
  // rectangle yields its origin.
  const Vec2 localCentre = r ? (Vec2(0.5f) - r->pivot) * size : Vec2(0);
  const Vec4 c = t.localToWorld() * Vec4(localCentre, 0, 1);
  return screen().canvasToPixels({c.x, c.y});
}

std::vector<Button*> findButtons(std::string_view operation, std::string_view argument) {
  std::vector<Button*> out;
  for (Canvas* canvas : canvasesInOrder()) {
    for (Button* b : canvas->gameObject().getComponentsInChildren<Button>()) {
      if (!b->interactable || !b->isActiveAndEnabled()) continue;
      // An empty argument matches any. The break lists a button once even if several of its
      // actions match.
      for (const Action& a : b->onClick) {
        if (a.operation == operation && (argument.empty() || argText(a.arg) == argument)) {
          out.push_back(b);
          break;
        }
      }
    }
  }
  return out;
}

HookId install(Engine& engine) {
  state() = {};
  // Uses the same hitTest() as a press, so the pointer is blocked from colliders exactly where the
  // UI would take it.
  setUiBlocksPointer([](Vec2 pixels) { return hitTest(pixels) != nullptr; });
  return engine.addHook(Phase::input, processPointer);
}

}  // namespace vl::ui
