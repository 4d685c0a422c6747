#pragma once
// UI on the canvas: images, raw images, texts, buttons, scroll views, the
// selected object and pointer/drag events.
//
// Layout: a UI tree starts at an object with a `ui::Canvas` (make one with
// `ui::createCanvas`); every object below it that shows something carries a
// RectTransform (transform().makeRect()). Canvas units are the 1280 x 720
// reference; the canvas is scaled to fit the screen (platform/ui/screen.h).
//
// Drawing order: canvases by sortingOrder (then tree order), and within a
// canvas, tree order: later siblings and children draw over earlier ones.
// Pointer hits go the other way: the top-most raycast target under the
// pointer receives the press, and UI in front blocks colliders behind it.
// Every active raycast target counts, a fully clear one too; a backdrop that
// should stop counting once its panel is hidden carries a `Backdrop`.
//
// Clipping and fading: a scroll view clips what lies below it to its
// rectangle; a ui::Mask marks a mask channel in the shape of its picture,
// and a graphic whose `maskInteraction` names that channel shows only inside
// (or only outside) it, within its scroll views' rectangles as well. A
// GroupAlpha on an object fades every graphic on and below it. The channels,
// the stencil bits they share with the scroll views, and group alpha are
// described in platform/gfx/layering.h.
//
// Events, found on the hit object or the nearest ancestor that handles them
// (components implementing the handler interfaces below):
//   press    onPointerDown; the pressed object (or its nearest ancestor with a
//            Button) becomes the selected object
//   move     past a small threshold: onBeginDrag, then onDrag every frame the
//            pointer moves, onEndDrag at release
//   release  onPointerUp on the pressed object; onPointerClick (and the
//            Button's actions) when released over it without a drag
// A Button's click runs its actions in order and writes "[Button] path ->
// Operation argument" to the log; the automation driver presses buttons by
// the same operation text.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/hook_id.h"
#include "platform/core/math.h"
#include "platform/gfx/font.h"
#include "platform/gfx/layering.h"
#include "platform/gfx/picture.h"

namespace vl {
class Engine;
class Scene;
}  // namespace vl

namespace vl::ui {

struct PointerEvent {
  Vec2 position;       // pixels from the bottom left
  Vec2 delta;          // this frame's movement, pixels
  Vec2 pressPosition;  // where the press began
  Vec2 canvasPosition; // position in canvas units
  Vec2 canvasDelta;    // delta in canvas units
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void onPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void onPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void onPointerClick(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void onBeginDrag(const PointerEvent& e) = 0;
  virtual void onDrag(const PointerEvent& e) = 0;
  virtual void onEndDrag(const PointerEvent& e) = 0;
};

class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

// Anything the UI draws; `color` multiplies the picture (alpha included).
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  // Set by a pressed Button on the same object: the renderer darkens by it.
  float pressTint = 1.0f;
  MaskInteraction maskInteraction = MaskInteraction::none;
  int maskChannel = 0;  // 0 .. kMaskChannels - 1
};

// Marks `channel` over this object's rectangle where `sprite`'s alpha
// reaches `alphaCutoff` (the whole rectangle without a sprite), for the
// graphics of the canvas that are masked by that channel. Draws no colour and
// takes no presses.
class Mask : public Component {
 public:
  PictureRef sprite;
  float alphaCutoff = 0.2f;
  int channel = 0;  // 0 .. kMaskChannels - 1
  void setSprite(std::string_view path) { sprite = loadPicture(path); }
};

class Image : public Graphic {
 public:
  PictureRef sprite;  // null or empty: a plain rectangle in `color`
  bool preserveAspect = false;
  void setSprite(std::string_view path) { sprite = loadPicture(path); }
};

// Shows a texture as it is, for example a camera's render target.
class RawImage : public Graphic {
 public:
  PictureRef texture;
  Vec4 uvRect{0, 0, 1, 1};
  // A camera whose off-screen target this shows, instead of `texture`.
  Ref<GameObject> sourceCamera;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; color = Color::black(); }
  std::string text;
  std::string font = "fonts/Comfortaa-Bold";  // resource path of a TrueType font
  float fontSize = 32;                         // canvas units
  gfx::HAlign hAlign = gfx::HAlign::center;
  gfx::VAlign vAlign = gfx::VAlign::middle;
  bool wrap = true;
  float lineSpacing = 1.0f;
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Action> onClick;

  void addOnClick(Action a) { onClick.push_back(std::move(a)); }
  // Runs the actions when interactable, as a tap would.
  void click();
  bool pressed() const { return pressed_; }
  // "Operation argument" of each action, for the log and the driver.
  std::vector<std::string> describeActions() const;

  // Engine side.
  void setPressed(bool p);

 private:
  bool pressed_ = false;
};

// On the object of a backdrop behind a panel (often a clear picture that
// keeps touches off what lies beneath while the panel shows): while `panel`
// is hidden, the backdrop's own picture takes no touches, even though the
// backdrop itself stays shown. So a backdrop left on after its panel closed
// blocks nothing; what it holds still takes touches as usual. Without a
// panel it never takes touches.
class Backdrop : public Component {
 public:
  Ref<GameObject> panel;
};

// A scroll view: dragging moves `content` inside this object's rectangle,
// with inertia after release; what lies below the view shows, and takes
// presses, only inside that rectangle. Normalised position 0 is the left
// (bottom) end, 1 the right (top) end. `content` is a child of the view.
//
// Snapping to items (a carousel): with `snapToItems`, the active children of
// `content` that carry a rectangle are its items, in child order, and the
// view rests with one item's centre on its own centre, along the axes it
// scrolls (horizontal, vertical or both):
//   - The scroll range runs from the first item centred to the last one
//     centred, instead of the content's edges, so normalised position 0 has
//     the first item centred and 1 the last (horizontally; vertically, 1 is
//     the top end, so items laid top down have the first at 1).
//   - When a drag ends, the view eases to the item nearest the place the
//     release would have coasted to (with inertia: the release speed spent at
//     `decelerationRate`; without it, where the finger let go): a slow drag
//     past half an item's distance goes on to the next one, less goes back.
//     The ease lasts `snapDuration`; when the release's speed carries it past
//     the item nearest the release, as long as it takes to start at that
//     speed (at most kMaxSnapSeconds). A new drag stops it where it is.
//   - itemIndex(): the item the view rests on or is easing to; during a drag,
//     the item nearest the centre; -1 when there are none.
//   - setItemIndex(i, animate) centres item i (clamped to the items) at once
//     or with the ease.
//   - onItemChanged(index) runs whenever itemIndex() changes: while a drag
//     passes an item, when a release or setItemIndex picks another, when the
//     content is moved or its items change (checked in late update). The
//     index the view has when first asked is its starting point, not a
//     change.
class ScrollRect : public Component, public DragHandler {
 public:
  static constexpr float kMaxSnapSeconds = 1.5f;

  Ref<GameObject> content;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of speed left after one second
  bool snapToItems = false;
  float snapDuration = 0.3f;  // seconds; the ease is out-cubic
  std::function<void(int index)> onItemChanged;

  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
  Vec2 velocity() const { return velocity_; }
  void stopMovement() {
    velocity_ = {0, 0};
    snap_.active = false;
  }

  int itemCount() const { return static_cast<int>(itemStops().size()); }
  int itemIndex() const;
  void setItemIndex(int index, bool animate = true);
  bool snapping() const { return snap_.active; }

  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void onEndDrag(const PointerEvent& e) override;
  void lateUpdate() override;

 private:
  struct Snap {
    bool active = false;
    int index = -1;
    Vec2 from{0, 0}, to{0, 0};
    float elapsed = 0, duration = 0;
  };
  // How far content may move: [min, max] of its anchored position.
  void limits(Vec2& min, Vec2& max) const;
  void clampContent();
  // The content positions that centre each item, in item order.
  std::vector<Vec2> itemStops() const;
  static int nearest(const std::vector<Vec2>& stops, Vec2 position);
  void snapTo(int index, float duration);
  void reportItem();
  Vec2 velocity_{0, 0};
  Vec2 lastDragPosition_{0, 0};
  bool dragging_ = false;
  Snap snap_;
  bool itemKnown_ = false;
  int reportedItem_ = -1;
};

// --- The event system ---------------------------------------------------------

// A canvas root named `name`, 1280 x 720 units.
GameObject& createCanvas(Scene& scene, std::string name, int sortingOrder = 0);
// A UI child with a rectangle of `size` at anchored position `pos`.
GameObject& createElement(GameObject& parent, std::string name, Vec2 pos, Vec2 size);

GameObject* currentSelected();
void setSelected(GameObject* object);

// The top-most raycast target under `pixels`, nullptr when none.
GameObject* hitTest(Vec2 pixels);
// Corners of an element in screen pixels (bottom-left, then counter-clockwise)
// and its centre, as the driver taps it.
Vec2 screenCentre(const GameObject& element);
bool isUiElement(const GameObject& object);
// Canvases of the running scenes in drawing order.
std::vector<Canvas*> canvasesInOrder();

// Every active, interactable button whose actions include `operation` (and
// `argument` when not empty), in drawing order.
std::vector<Button*> findButtons(std::string_view operation, std::string_view argument = {});

// Hooks the event system into the input phase and lets UI block colliders.
HookId install(Engine& engine);

}  // namespace vl::ui
