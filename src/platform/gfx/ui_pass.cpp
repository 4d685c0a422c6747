#include <algorithm>
#include <typeinfo>

#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace vl::render {
namespace {

using Step = UiPass::Step;
using Kind = UiGraphic::Kind;

// The canvas below `o` in drawing order: each object's graphic, then what
// lies below it, inside the clipping of a scroll view; and the canvas's
// masks apart. `above` is the alpha of the groups above `o`.
void walk(UiPass& pass, const GameObject& o, float above) {
  if (!o.activeSelf() || o.destroyPending()) return;
  float alpha = above;
  const Component* graphic = nullptr;
  const UiGraphic* entry = nullptr;
  const ui::ScrollRect* view = nullptr;
  // One look at each component: its type decides what it is to the pass.
  for (const auto& c : o.components()) {
    const std::type_info& type = typeid(*c);
    if (type == typeid(GroupAlpha)) {
      if (c->enabled()) alpha *= std::clamp(static_cast<const GroupAlpha&>(*c).alpha, 0.0f, 1.0f);
    } else if (type == typeid(ui::ScrollRect)) {
      if (!view) view = static_cast<const ui::ScrollRect*>(c.get());
    } else if (const UiGraphic* found = pass.table.find(*c)) {
      if (found->kind == Kind::mask) {
        if (c->enabled()) pass.masks.push_back({&o, Step::draw, c.get(), found, 1});  // masks are not faded
      } else if (!entry) {
        entry = found;
        graphic = c.get();
        pass.masked = pass.masked || static_cast<const ui::Graphic&>(*c).maskInteraction != MaskInteraction::none;
      }
    }
  }
  pass.elements.push_back({&o, Step::draw, graphic, entry, alpha});
  const bool clips = view && view->enabled() && o.transform().rect() && !o.children().empty();
  if (clips) pass.elements.push_back({&o, Step::clipBegin, nullptr, nullptr, alpha});
  for (const auto& ch : o.children()) walk(pass, *ch, alpha);
  if (clips) pass.elements.push_back({&o, Step::clipEnd, nullptr, nullptr, alpha});
}

// The rectangle of a scroll view on the stencil bit of its clip level.
gfx::SpriteMask clipRect(const Transform& t, int level, bool erase) {
  gfx::SpriteMask m;
  m.transform = t.localToWorld();
  const Vec2 size = t.rectSize(), pivot = t.rect()->pivot;
  m.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  m.maskBit = kFirstClipBit + level;
  m.erase = erase;
  return m;
}

UiItem itemOf(const UiPass::Element& e, std::uint8_t clipBits) {
  const Transform& t = e.object->transform();
  gfx::SpriteState state;
  if (e.entry->kind == Kind::graphic) {
    const auto& g = static_cast<const ui::Graphic&>(*e.graphic);
    state = maskedState(g.maskInteraction, g.maskChannel, clipBits);
  }
  return {t.localToWorld(), t.rectSize(), t.rect()->pivot, state, e.alpha};
}

}  // namespace

void drawUi(SceneRenderer& owner) {
  const auto canvases = ui::canvasesInOrder();
  if (canvases.empty()) return;
  gfx::Renderer& r = *owner.renderer;
  UiPass& pass = owner.ui;
  // The canvas fills the game area exactly; what lies beyond it is cut off.
  const float hw = kCanvasWidth * 0.5f, hh = kCanvasHeight * 0.5f;
  gfx::Camera g;
  g.view = Mat4(1);
  g.projectionMatrix = glm::ortho(-hw, hw, -hh, hh, -1000.0f, 1000.0f);
  g.clear = gfx::ClearMode::nothing;
  g.viewport = inGameArea({0, 0, 1, 1});
  r.beginCamera(g);
  UiDraw d{owner, r, screen().canvasScale()};
  // Stencil bits that may hold something: the cameras' masks at first. A
  // scroll view erases its bit when it ends, so clip bits, once cleared, stay so.
  std::uint8_t dirty = 0xFF;
  for (ui::Canvas* canvas : canvases) {
    pass.elements.clear();
    pass.masks.clear();
    pass.masked = false;
    walk(pass, canvas->gameObject(), 1);
    const bool clips = std::any_of(pass.elements.begin(), pass.elements.end(),
                                   [](const UiPass::Element& e) { return e.step == Step::clipBegin; });
    const bool channels = pass.masked || !pass.masks.empty();
    const std::uint8_t needed = (channels ? kChannelBits : 0) | (clips ? std::uint8_t(~kChannelBits) : 0);
    if (dirty & needed) {
      r.clearMasks(dirty & needed);
      dirty &= ~needed;
    }
    for (const UiPass::Element& e : pass.masks)
      if (e.object->transform().rect()) e.entry->draw(d, *e.graphic, itemOf(e, 0));
    if (!pass.masks.empty()) dirty |= kChannelBits;

    // What lies below a scroll view shows only inside the view's rectangle
    // (and those of the views around it): each level of views on its own bit.
    int depth = 0;
    std::uint8_t clipBits = 0;
    for (const UiPass::Element& e : pass.elements) {
      if (e.step == Step::clipBegin || e.step == Step::clipEnd) {
        const bool begins = e.step == Step::clipBegin;
        const int level = begins ? depth++ : --depth;
        if (level >= kClipLevels) continue;
        r.drawSpriteMask(clipRect(e.object->transform(), level, !begins));
        clipBits ^= std::uint8_t(1u << (kFirstClipBit + level));
        continue;
      }
      if (!e.entry || !e.graphic->enabled() || !e.object->transform().rect() || e.alpha <= 0) continue;
      e.entry->draw(d, *e.graphic, itemOf(e, clipBits));
    }
  }
  r.endCamera();
}

}  // namespace vl::render
