// How each UI graphic is drawn: one function per type, registered in the
// UI's table at the end of this file.
#include <type_traits>

#include "platform/gfx/camera.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

namespace vl::render {
namespace {

// The graphic's colour, darkened while its button is held, faded by its groups.
glm::vec4 colorOf(const ui::Graphic& g, const UiItem& item) {
  // The tint scales the colour channels only, so a held button darkens without turning more
  // transparent.
  Color c = g.color;
  c.r *= g.pressTint, c.g *= g.pressTint, c.b *= g.pressTint;
  c.a *= item.alpha;
  return toVec(c);
}

// Whether `rect` under `world` lies wholly outside the canvas, so that it
// covers no pixel of the screen.
bool outsideCanvas(const Mat4& world, const glm::vec4& rect) {
  Vec2 low(1e30f), high(-1e30f);
  for (const Vec2 corner : {Vec2(rect.x, rect.y), Vec2(rect.x + rect.z, rect.y), Vec2(rect.x, rect.y + rect.w),
                            Vec2(rect.x + rect.z, rect.y + rect.w)}) {
    const Vec2 p(world * glm::vec4(corner, 0, 1));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const Vec2 half(kCanvasWidth * 0.5f, kCanvasHeight * 0.5f);
  return high.x <= -half.x || low.x >= half.x || high.y <= -half.y || low.y >= half.y;
}

void drawImage(UiDraw& d, const ui::Image& img, const UiItem& item) {
  gfx::Sprite sp;
  sp.transform = item.world;
  Vec2 drawSize = item.size;
  const bool picture = img.sprite && img.sprite->isValid();
  if (picture) {
    if (img.preserveAspect) {
      const float a = float(img.sprite->width()) / float(img.sprite->height());
      const Vec2 size = item.size;
      drawSize = (size.x / size.y > a) ? Vec2(size.y * a, size.y) : Vec2(size.x, size.x / a);
    }
  } else if (img.sprite) {
    return;  // a picture that failed to load draws nothing
  }
  const Vec2 centre = (Vec2(0.5f) - item.pivot) * item.size;
  sp.rect = {centre.x - drawSize.x * 0.5f, centre.y - drawSize.y * 0.5f, drawSize.x, drawSize.y};
  // Off the screen (a title waiting to slide in) it would show nothing: its
  // picture goes up with the uploads ahead of a coming frame instead of in
  // this one, which may be the game's first.
  if (outsideCanvas(sp.transform, sp.rect)) {
    if (picture) uploadSoon(img.sprite);
    return;
  }
  if (picture) sp.texture = img.sprite->texture();
  if (img.sprite) sp.uvRect = uvOnPixels(*img.sprite, sp.uvRect);
  sp.color = colorOf(img, item);
  sp.state = item.state;
  d.renderer.drawSprite(sp);
}

void drawRawImage(UiDraw& d, const ui::RawImage& raw, const UiItem& item) {
  const gfx::Texture* tex = raw.texture ? raw.texture->texture() : nullptr;
  // A live source camera that has a render target takes precedence over the texture; otherwise the
  // texture chosen above stays.
  if (GameObject* camObj = raw.sourceCamera.get())
    if (auto* cam = camObj->getComponent<Camera>())
      if (const auto* target = d.owner.targets.of(*cam)) tex = &target->colorTexture();
  if (!tex) return;
  gfx::Sprite sp;
  sp.transform = item.world;
  sp.texture = tex;
  sp.rect = {-item.pivot.x * item.size.x, -item.pivot.y * item.size.y, item.size.x, item.size.y};
  sp.uvRect = raw.uvRect;
  sp.color = colorOf(raw, item);
  sp.state = item.state;
  d.renderer.drawSprite(sp);
}

// The pixel size a text asks its font for, drawn under `world` (its canvas
// units to the canvas's).
float textPixelSize(const ui::Text& txt, const Mat4& world, float canvasScale) {
  return txt.fontSize * canvasScale * glm::length(Vec3(world[1]));
}

void drawText(UiDraw& d, const ui::Text& txt, const UiItem& item) {
  if (txt.text.empty()) return;
  const gfx::Font* font = d.owner.text.font(txt.font, textPixelSize(txt, item.world, d.canvasScale));
  if (!font) return;
  gfx::TextLayoutOptions opt;
  opt.fontSize = txt.fontSize;
  opt.boxSize = item.size;
  opt.hAlign = txt.hAlign;
  opt.vAlign = txt.vAlign;
  opt.wrap = txt.wrap;
  opt.lineSpacing = txt.lineSpacing;
  gfx::TextDraw td;
  td.font = font;
  td.layout = &d.owner.text.layout(&txt, *font, txt.text, opt);
  const Vec2 centre = (Vec2(0.5f) - item.pivot) * item.size;
  td.transform = item.world * glm::translate(Mat4(1), Vec3(centre, 0));
  td.color = colorOf(txt, item);
  td.state = item.state;
  d.renderer.drawText(td);
}

void drawMask(UiDraw& d, const ui::Mask& mask, const UiItem& item) {
  gfx::SpriteMask m;
  if (mask.sprite) {
    if (!mask.sprite->isValid()) return;  // a picture that failed to load masks nothing
    m.texture = mask.sprite->texture();
  }
  m.transform = item.world;
  m.rect = {-item.pivot.x * item.size.x, -item.pivot.y * item.size.y, item.size.x, item.size.y};
  if (mask.sprite) m.uvRect = uvOnPixels(*mask.sprite, m.uvRect);
  m.alphaCutoff = mask.alphaCutoff;
  m.maskBit = channelBit(mask.channel);
  d.renderer.drawSpriteMask(m);
}

template <class T, void (*Draw)(UiDraw&, const T&, const UiItem&)>
void drawAs(UiDraw& d, const Component& c, const UiItem& item) {
  // The cast holds because the table entry for T is registered with the drawAs of that same T.
  Draw(d, static_cast<const T&>(c), item);
}

template <class T, void (*Draw)(UiDraw&, const T&, const UiItem&)>
void addGraphic(TypeTable<UiGraphic>& table) {
  static_assert(std::is_base_of_v<ui::Graphic, T>, "the UI pass reads a graphic's mask and colour as a ui::Graphic");
  table.add<T>({UiGraphic::Kind::graphic, &drawAs<T, Draw>});
}

}  // namespace

void registerUiGraphics(TypeTable<UiGraphic>& table) {
  addGraphic<ui::Image, drawImage>(table);
  addGraphic<ui::RawImage, drawRawImage>(table);
  addGraphic<ui::Text, drawText>(table);
  // Registered without addGraphic: the pass keeps masks in a list of their own and does not read
  // them as a ui::Graphic, so the base class check does not apply.
  table.add<ui::Mask>({UiGraphic::Kind::mask, &drawAs<ui::Mask, drawMask>});
}

}  // namespace vl::render

namespace vl {

void prepareTextsBelow(const GameObject& root) {
  const float canvasScale = screen().canvasScale();
  for (const ui::Text* txt : root.getComponentsInChildren<ui::Text>(/*includeInactive=*/true))
    if (!txt->text.empty())
      render::sceneRenderer().text.prepare(
          txt->font, render::textPixelSize(*txt, txt->gameObject().transform().localToWorld(), canvasScale));
}

}  // namespace vl
