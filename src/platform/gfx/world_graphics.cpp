// How each world component is drawn: one function per type, registered in
// the world's table at the end of this file.
#include <algorithm>

#include "platform/anim/blend_shapes.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer_internal.h"

namespace vl::render {

// Turns a uv rectangle over the whole picture into one over its crop: the start shifts by the
// crop's corner, then both start and extent are divided by the crop's share. With a crop 50 wide
// at x 25 of a picture 100 wide, u from 0 with extent 1 becomes -0.5 with extent 2, so 0 to 1
// falls on the middle half and the sprite keeps its full-picture size.
glm::vec4 uvOnPixels(const Picture& picture, glm::vec4 uv) {
  if (!picture.cropped()) return uv;
  const gfx::PixelRect c = picture.crop();
  const float x0 = float(c.x) / float(picture.width()), y0 = float(c.y) / float(picture.height());
  const float w = float(c.width) / float(picture.width()), h = float(c.height) / float(picture.height());
  return {(uv.x - x0) / w, (uv.y - y0) / h, uv.z / w, uv.w / h};
}

namespace {

// Meshes are never faded: an opaque mesh cannot be.
void drawMeshRenderer(WorldDraw& d, const MeshRenderer& m, float) {
  if (!m.mesh) return;
  static const std::vector<float> kNoWeights;
  const auto* shapes = m.gameObject().getComponent<BlendShapes>();
  const gfx::Mesh* mesh = m.drawableMesh(shapes ? shapes->weights : kNoWeights);
  if (!mesh) return;
  // The list belongs to the pass and is refilled for each mesh, which reuses its storage; its
  // contents hold only until the next mesh is drawn.
  std::vector<gfx::Material>& materials = d.owner.world.materials;
  toDrawMaterials(m.materials, materials);
  d.renderer.drawMesh(*mesh, m.transform().localToWorld(), materials);
}

// The unnamed float is the group alpha, which masks ignore: alphaCutoff alone goes with the
// picture to decide the shape.
void drawSpriteMask(WorldDraw& d, const SpriteMask& k, float) {
  if (!k.sprite || !k.sprite->isValid()) return;
  gfx::SpriteMask m;
  m.texture = k.sprite->texture();
  m.transform = k.transform().localToWorld();
  // Pixels to world units: 200 pixels at 100 per unit make 2 units. The lower bound keeps a zero
  // or negative pixelsPerUnit from dividing by zero or mirroring the rectangle.
  const Vec2 size = Vec2(k.sprite->width(), k.sprite->height()) / std::max(k.pixelsPerUnit, 1e-3f);
  m.rect = {-k.pivot.x * size.x, -k.pivot.y * size.y, size.x, size.y};
  m.uvRect = uvOnPixels(*k.sprite, m.uvRect);
  m.alphaCutoff = k.alphaCutoff;
  m.maskBit = channelBit(k.channel);
  d.renderer.drawSpriteMask(m);
}

void drawSpriteRenderer(WorldDraw& d, const SpriteRenderer& sr, float alpha) {
  if (!sr.sprite || !sr.sprite->isValid()) return;
  gfx::Sprite sp;
  sp.texture = sr.sprite->texture();
  sp.transform = sr.transform().localToWorld();
  const Vec2 size = sr.size();
  sp.rect = {-sr.pivot.x * size.x, -sr.pivot.y * size.y, size.x, size.y};
  // A flip starts at the far edge and runs backwards: flipX gives u from 1 with extent -1. It has
  // to come before uvOnPixels, which expects full-picture uv and keeps the sign of the extent.
  sp.uvRect = {sr.flipX ? 1.0f : 0.0f, sr.flipY ? 1.0f : 0.0f, sr.flipX ? -1.0f : 1.0f, sr.flipY ? -1.0f : 1.0f};
  sp.uvRect = uvOnPixels(*sr.sprite, sp.uvRect);
  sp.color = toVec(sr.color) * glm::vec4(1, 1, 1, alpha);
  // maskedState supplies the whole state, so depthTest is set after it; the other way round it
  // would be overwritten.
  sp.state = maskedState(sr.maskInteraction, sr.maskChannel);
  sp.state.depthTest = true;
  d.renderer.drawSprite(sp);
}

// An emitter with no live particles costs no draw call. The draw borrows the particle system from
// the component, and a missing texture samples as plain white.
void drawParticleEmitter(WorldDraw& d, const ParticleEmitter& pe, float alpha) {
  if (pe.system.particles().empty()) return;
  gfx::ParticleDraw p;
  p.system = &pe.system;
  p.transform = pe.transform().localToWorld();
  p.texture = pe.texture ? pe.texture->texture() : nullptr;
  p.billboard = pe.billboard;
  p.alpha = alpha;
  p.state.blend = pe.additive ? gfx::BlendMode::additive : gfx::BlendMode::alpha;
  p.state.depthTest = true;
  d.renderer.drawParticles(p);
}

void drawTextMesh(WorldDraw& d, const TextMesh& tm, float alpha) {
  if (tm.text.empty()) return;
  // Each TextMesh asks for the same font size whatever its scale or distance; fontSize acts only
  // through the layout below.
  const gfx::Font* font = d.owner.text.font(tm.font, 64);
  if (!font) return;
  gfx::TextLayoutOptions o;
  o.fontSize = tm.fontSize;
  o.boxSize = {tm.boxWidth, 0};
  o.hAlign = tm.hAlign;
  o.vAlign = tm.vAlign;
  // A boxWidth of 0 or less means an unlimited line, so wrapping is on only for a positive width.
  o.wrap = tm.boxWidth > 0;
  gfx::TextDraw t;
  t.font = font;
  t.layout = &d.owner.text.layout(&tm, *font, tm.text, o);
  t.transform = tm.transform().localToWorld();
  t.color = toVec(tm.color) * glm::vec4(1, 1, 1, alpha);
  t.state.depthTest = true;
  d.renderer.drawText(t);
}

// Gives draw functions of different component types the one signature the table stores. The cast
// is unchecked, so T must be the type the entry is registered under.
template <class T, void (*Draw)(WorldDraw&, const T&, float)>
void drawAs(WorldDraw& d, const Component& c, float alpha) {
  Draw(d, static_cast<const T&>(c), alpha);
}

// Lets the pass read the order without knowing the type; as in drawAs, the component must really
// be a T.
template <class T>
int sortingOrderOf(const Component& c) {
  return static_cast<const T&>(c).sortingOrder;
}

// For components sorted among the sprites: T needs a sortingOrder member, or this does not
// compile.
template <class T, void (*Draw)(WorldDraw&, const T&, float)>
void addSprite(TypeTable<WorldGraphic>& table) {
  table.add<T>({WorldGraphic::Layer::sprite, &sortingOrderOf<T>, &drawAs<T, Draw>});
}

}  // namespace

// Refills `out` one for one in list order, so an empty list leaves it empty. Texture pointers are
// borrowed from the pictures, and null stays null.
void toDrawMaterials(const std::vector<Material>& list, std::vector<gfx::Material>& out) {
  out.clear();
  for (const Material& mat : list) {
    gfx::Material g;
    g.color = toVec(mat.color);
    g.mainTexture = mat.mainTexture ? mat.mainTexture->texture() : nullptr;
    g.textureScale = mat.textureScale;
    g.textureOffset = mat.textureOffset;
    g.lit = mat.lit;
    g.doubleSided = mat.doubleSided;
    g.blend = mat.transparent ? gfx::BlendMode::alpha : gfx::BlendMode::opaque;
    out.push_back(g);
  }
}

// A component type without an entry here is skipped when the pass collects, so a new drawable type
// must be added.
void registerWorldGraphics(TypeTable<WorldGraphic>& table) {
  // The mesh layer holds MeshRenderers only: the pass sorts them by their materials.
  table.add<MeshRenderer>({WorldGraphic::Layer::mesh, nullptr, &drawAs<MeshRenderer, drawMeshRenderer>});
  // No sorting function: the pass asks for an order in the sprite layer only.
  table.add<SpriteMask>({WorldGraphic::Layer::mask, nullptr, &drawAs<SpriteMask, drawSpriteMask>});
  addSprite<SpriteRenderer, drawSpriteRenderer>(table);
  addSprite<ParticleEmitter, drawParticleEmitter>(table);
  addSprite<TextMesh, drawTextMesh>(table);
}

}  // namespace vl::render
