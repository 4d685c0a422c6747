#include <algorithm>
#include <typeinfo>

#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace vl::render {
namespace {

using Step = UiPass::Step;

// The canvas below `o` in drawing order: each object's graphic, then what
// lies below it, inside the clipping of a scroll view.
void walk(UiPass& pass, const GameObject& o) {
  if (!o.activeSelf() || o.destroyPending()) return;
  const Component* graphic = nullptr;
  const UiGraphic* entry = nullptr;
  const ui::ScrollRect* view = nullptr;
  for (const auto& c : o.components()) {
    if (!entry)
      if ((entry = pass.table.find(*c))) graphic = c.get();
    if (!view && typeid(*c) == typeid(ui::ScrollRect)) view = static_cast<const ui::ScrollRect*>(c.get());
  }
  pass.elements.push_back({&o, Step::draw, graphic, entry});
  const bool clips = view && view->enabled() && o.transform().rect() && !o.children().empty();
  if (clips) pass.elements.push_back({&o, Step::clipBegin, nullptr, nullptr});
  for (const auto& ch : o.children()) walk(pass, *ch);
  if (clips) pass.elements.push_back({&o, Step::clipEnd, nullptr, nullptr});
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
  // What lies below a scroll view shows only inside the view's rectangle: a
  // stencil mask of the rectangle, one bit per nesting level.
  int clipDepth = 0;
  gfx::SpriteState clipped;
  for (ui::Canvas* canvas : canvases) {
    pass.elements.clear();
    walk(pass, canvas->gameObject());
    for (const UiPass::Element& e : pass.elements) {
      const Transform& t = e.object->transform();
      if (e.step == Step::clipBegin) {
        // The UI pass clears nothing, so the outermost view starts afresh.
        if (clipDepth == 0) r.clearMasks();
        gfx::SpriteMask m;
        m.transform = t.localToWorld();
        const Vec2 size = t.rectSize(), pivot = t.rect()->pivot;
        m.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        m.maskBit = std::min(clipDepth, 7);
        r.drawSpriteMask(m);
        ++clipDepth;
        clipped.mask = gfx::MaskInteraction::visibleInside;
        clipped.maskBit = std::min(clipDepth - 1, 7);
        continue;
      }
      if (e.step == Step::clipEnd) {
        --clipDepth;
        clipped.mask = clipDepth > 0 ? gfx::MaskInteraction::visibleInside : gfx::MaskInteraction::none;
        clipped.maskBit = std::max(0, std::min(clipDepth - 1, 7));
        continue;
      }
      if (!e.entry || !e.graphic->enabled() || !t.rect()) continue;
      const UiItem item{t.localToWorld(), t.rectSize(), t.rect()->pivot, clipped};
      e.entry->draw(d, *e.graphic, item);
    }
  }
  r.endCamera();
}

}  // namespace vl::render
