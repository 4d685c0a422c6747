// A column is as tall as the children it shows, stacked from its top edge,
// and its top edge stays put while it grows and shrinks.
#include <gtest/gtest.h>

#include "platform/support/engine_fixture.h"
#include "platform/ui/column_layout.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

class ColumnLayoutTest : public EngineTest {};

// The canvas-space top and bottom edges of a UI element.
std::pair<float, float> edges(const GameObject& o) {
  const float centre = screen().pixelsToCanvas(ui::screenCentre(o)).y;
  const float half = 0.5f * o.transform().rectSize().y;
  return {centre + half, centre - half};
}

}  // namespace

TEST_F(ColumnLayoutTest, ChildrenStackFromTheTopAndTheColumnFitsThem) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& column = ui::createElement(canvas, "column", {0, 100}, {80, 0});
  auto& layout = column.addComponent<ui::ColumnLayout>();
  layout.spacing = 10;
  layout.padding = 4;
  struct Child {
    float height;
    Vec2 anchor, pivot;
  };
  // Different heights, anchors and pivots all stand the same way.
  std::vector<GameObject*> children;
  for (const Child& c : {Child{50, {0.5f, 0.5f}, {0.5f, 0.5f}}, Child{30, {0.5f, 1}, {0.5f, 1}},
                         Child{20, {0, 0}, {0, 0}}, Child{40, {0.5f, 0.5f}, {0.5f, 0.2f}}}) {
    GameObject& o = ui::createElement(column, "child", {0, 0}, {60, c.height});
    auto& r = *o.transform().rect();
    r.anchorMin = r.anchorMax = c.anchor;
    r.pivot = c.pivot;
    children.push_back(&o);
  }
  const float top = edges(column).first;  // where the empty column starts

  struct Case {
    std::vector<bool> shown;
    float height;
    const char* what;
  };
  for (const Case& c : {Case{{true, true, true, true}, 4 + 50 + 10 + 30 + 10 + 20 + 10 + 40 + 4, "all four"},
                        Case{{true, false, true, false}, 4 + 50 + 10 + 20 + 4, "the second and fourth hidden"},
                        Case{{false, false, false, true}, 4 + 40 + 4, "the last alone"},
                        Case{{false, false, false, false}, 0, "none"}}) {
    SCOPED_TRACE(c.what);
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->setActive(c.shown[i]);
    frames(1);
    EXPECT_FLOAT_EQ(column.transform().rectSize().y, c.height);
    EXPECT_NEAR(edges(column).first, top, 1e-3f) << "the top edge stays";
    float next = top - layout.padding;
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (!c.shown[i]) continue;
      const auto [childTop, childBottom] = edges(*children[i]);
      EXPECT_NEAR(childTop, next, 1e-3f) << "child " << i;
      next = childBottom - layout.spacing;
    }
    if (c.height > 0) {
      EXPECT_NEAR(next + layout.spacing - layout.padding, edges(column).second, 1e-3f) << "padding below the last";
    }
  }
}
