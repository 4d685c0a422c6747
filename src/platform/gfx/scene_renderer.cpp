#include "platform/gfx/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/anim/blend_shapes.h"
#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/renderer.h"
#include "platform/os/log.h"
#include "platform/anim/model_instance.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/core/resources.h"
#include "platform/ui/screen.h"
#include "platform/gfx/screenshot.h"
#include "platform/ui/ui.h"

namespace vl {
namespace {

struct Target {
  Ref<Camera> camera;
  gfx::RenderTarget target;
};

struct Shot {
  std::string file;
  std::function<void(bool)> done;
};

struct State {
  gfx::Renderer* renderer = nullptr;
  gfx::Context* present = nullptr;
  gfx::FontLibrary fonts;
  std::vector<Target> targets;
  std::vector<Shot> shots;
  std::vector<std::function<void(gfx::Image)>> captures;
  // Scratch lists, kept to avoid allocating every frame.
  std::vector<MeshRenderer*> meshes;
  std::vector<Component*> layered;  // sprites, particles, texts
  std::vector<SpriteMask*> masks;
  // UI objects of one canvas in drawing order, with the places where a
  // scroll view's clipping begins and ends.
  enum class Step : std::uint8_t { draw, clipBegin, clipEnd };
  std::vector<std::pair<GameObject*, Step>> elements;
  std::vector<gfx::Material> materials;
  // Laid-out texts by the component that shows them, redone only when the
  // text, font or box changes; dropped when a frame no longer draws them.
  struct CachedText {
    const gfx::Font* font = nullptr;
    std::string text;
    gfx::TextLayoutOptions options;
    gfx::TextLayout layout;
    std::uint64_t frame = 0;
  };
  std::unordered_map<const Component*, CachedText> texts;
  // Font resource paths to files, found once.
  std::unordered_map<std::string, std::string> fontFiles;
  std::uint64_t frame = 1;
};

State& st() {
  static State s;
  return s;
}

glm::vec4 toVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

const gfx::Font* fontFor(const std::string& path, float pixelSize) {
  auto& files = st().fontFiles;
  auto found = files.find(path);
  if (found == files.end()) {
    auto file = Resources::locate(path, ResourceKind::font);
    // Falls back to a font the system has, so text shows even without content.
    found = files.emplace(path, file ? file->string() : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").first;
  }
  // Bake in steps of 4 pixels: near sizes share one atlas.
  const float px = std::clamp(std::round(pixelSize / 4.0f) * 4.0f, 8.0f, 160.0f);
  return st().fonts.get(found->second, px);
}

bool sameOptions(const gfx::TextLayoutOptions& a, const gfx::TextLayoutOptions& b) {
  return a.fontSize == b.fontSize && a.boxSize == b.boxSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

// The layout `owner` shows this frame, laid out again only when its inputs changed.
const gfx::TextLayout& layoutFor(const Component* owner, const gfx::Font& font, const std::string& text,
                                 const gfx::TextLayoutOptions& options) {
  State& s = st();
  State::CachedText& c = s.texts[owner];
  if (c.font != &font || c.text != text || !sameOptions(c.options, options) || c.frame == 0) {
    c.font = &font;
    c.text = text;
    c.options = options;
    c.layout = gfx::layoutText(font, text, options);
  }
  c.frame = s.frame;
  return c.layout;
}

const gfx::RenderTarget* targetFor(const Camera& cam) {
  if (cam.targetWidth <= 0 || cam.targetHeight <= 0) return nullptr;
  auto& list = st().targets;
  std::erase_if(list, [](const Target& t) { return !t.camera; });
  for (auto& t : list)
    if (t.camera.get() == &cam) {
      if (t.target.width() != cam.targetWidth || t.target.height() != cam.targetHeight)
        t.target = gfx::RenderTarget::load(cam.targetWidth, cam.targetHeight);
      return t.target.isValid() ? &t.target : nullptr;
    }
  list.push_back({Ref<Camera>(const_cast<Camera*>(&cam)), gfx::RenderTarget::load(cam.targetWidth, cam.targetHeight)});
  return list.back().target.isValid() ? &list.back().target : nullptr;
}

void collect(GameObject& root, const Camera& cam) {
  State& s = st();
  auto walk = [&](auto& self, GameObject& o) -> void {
    if (!o.activeSelf() || o.destroyPending()) return;
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      Component* comp = c.get();
      if (auto* m = dynamic_cast<MeshRenderer*>(comp)) {
        s.meshes.push_back(m);
      } else if (dynamic_cast<SpriteRenderer*>(comp) || dynamic_cast<ParticleEmitter*>(comp) ||
                 dynamic_cast<TextMesh*>(comp)) {
        s.layered.push_back(comp);
      } else if (auto* k = dynamic_cast<SpriteMask*>(comp)) {
        s.masks.push_back(k);
      }
    }
    for (const auto& ch : o.children()) self(self, *ch);
  };
  (void)cam;
  walk(walk, root);
}

int sortingOrderOf(Component* c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return s->sortingOrder;
  if (auto* p = dynamic_cast<ParticleEmitter*>(c)) return p->sortingOrder;
  if (auto* t = dynamic_cast<TextMesh*>(c)) return t->sortingOrder;
  return 0;
}

gfx::MaskInteraction maskOf(SpriteMaskInteraction m) {
  switch (m) {
    case SpriteMaskInteraction::visibleInsideMask: return gfx::MaskInteraction::visibleInside;
    case SpriteMaskInteraction::visibleOutsideMask: return gfx::MaskInteraction::visibleOutside;
    default: return gfx::MaskInteraction::none;
  }
}

void drawMeshes(gfx::Renderer& r, const Vec3& eye) {
  State& s = st();
  auto blended = [](MeshRenderer* m) { return !m->materials.empty() && m->materials[0].transparent; };
  const auto firstBlended =
      std::stable_partition(s.meshes.begin(), s.meshes.end(), [&](MeshRenderer* m) { return !blended(m); });
  // See-through meshes go far to near, so nearer ones blend over what lies behind.
  auto distance = [&](MeshRenderer* m) {
    const Vec3 centre = m->mesh ? m->mesh->bounds.center() : Vec3(0);
    const Vec3 world = Vec3(m->transform().localToWorld() * Vec4(centre, 1));
    return glm::dot(world - eye, world - eye);
  };
  std::stable_sort(firstBlended, s.meshes.end(),
                   [&](MeshRenderer* a, MeshRenderer* b) { return distance(a) > distance(b); });
  for (MeshRenderer* m : s.meshes) {
    if (!m->mesh) continue;
    static const std::vector<float> kNoWeights;
    const auto* shapes = m->gameObject().getComponent<BlendShapes>();
    const gfx::Mesh* mesh = m->drawableMesh(shapes ? shapes->weights : kNoWeights);
    if (!mesh) continue;
    s.materials.clear();
    for (const Material& mat : m->materials) {
      gfx::Material g;
      g.color = toVec(mat.color);
      g.mainTexture = mat.mainTexture ? mat.mainTexture->texture() : nullptr;
      g.textureScale = mat.textureScale;
      g.textureOffset = mat.textureOffset;
      g.lit = mat.lit;
      g.doubleSided = mat.doubleSided;
      g.blend = mat.transparent ? gfx::BlendMode::alpha : gfx::BlendMode::opaque;
      s.materials.push_back(g);
    }
    r.drawMesh(*mesh, m->transform().localToWorld(), s.materials);
  }
}

void drawLayered(gfx::Renderer& r) {
  State& s = st();
  for (SpriteMask* k : s.masks) {
    if (!k->sprite || !k->sprite->isValid()) continue;
    gfx::SpriteMask m;
    m.texture = k->sprite->texture();
    m.transform = k->transform().localToWorld();
    const Vec2 size = Vec2(k->sprite->width(), k->sprite->height()) / std::max(k->pixelsPerUnit, 1e-3f);
    m.rect = {-k->pivot.x * size.x, -k->pivot.y * size.y, size.x, size.y};
    m.alphaCutoff = k->alphaCutoff;
    r.drawSpriteMask(m);
  }
  std::stable_sort(s.layered.begin(), s.layered.end(),
                   [](Component* a, Component* b) { return sortingOrderOf(a) < sortingOrderOf(b); });
  for (Component* c : s.layered) {
    if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
      if (!sr->sprite || !sr->sprite->isValid()) continue;
      gfx::Sprite sp;
      sp.texture = sr->sprite->texture();
      sp.transform = sr->transform().localToWorld();
      const Vec2 size = sr->size();
      sp.rect = {-sr->pivot.x * size.x, -sr->pivot.y * size.y, size.x, size.y};
      sp.uvRect = {sr->flipX ? 1.0f : 0.0f, sr->flipY ? 1.0f : 0.0f, sr->flipX ? -1.0f : 1.0f,
                   sr->flipY ? -1.0f : 1.0f};
      sp.color = toVec(sr->color);
      sp.state.mask = maskOf(sr->maskInteraction);
      sp.state.depthTest = true;
      r.drawSprite(sp);
    } else if (auto* pe = dynamic_cast<ParticleEmitter*>(c)) {
      if (pe->system.particles().empty()) continue;
      gfx::ParticleDraw d;
      d.system = &pe->system;
      d.transform = pe->transform().localToWorld();
      d.texture = pe->texture ? pe->texture->texture() : nullptr;
      d.billboard = pe->billboard;
      d.state.blend = pe->additive ? gfx::BlendMode::additive : gfx::BlendMode::alpha;
      d.state.depthTest = true;
      r.drawParticles(d);
    } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
      if (tm->text.empty()) continue;
      const gfx::Font* font = fontFor(tm->font, 64);
      if (!font) continue;
      gfx::TextLayoutOptions o;
      o.fontSize = tm->fontSize;
      o.boxSize = {tm->boxWidth, 0};
      o.hAlign = tm->hAlign;
      o.vAlign = tm->vAlign;
      o.wrap = tm->boxWidth > 0;
      gfx::TextDraw t;
      t.font = font;
      t.layout = &layoutFor(tm, *font, tm->text, o);
      t.transform = tm->transform().localToWorld();
      t.color = toVec(tm->color);
      t.state.depthTest = true;
      r.drawText(t);
    }
  }
}

// Viewport fractions of the game area as fractions of the whole screen.
Vec4 inGameArea(const Vec4& viewport) {
  const Screen& sc = screen();
  const Vec4 a = sc.gameArea();
  const float w = float(std::max(sc.width, 1)), h = float(std::max(sc.height, 1));
  return {(a.x + viewport.x * a.z) / w, (a.y + viewport.y * a.w) / h, viewport.z * a.z / w, viewport.w * a.w / h};
}

void drawCamera(gfx::Renderer& r, Camera& cam) {
  State& s = st();
  gfx::Camera g;
  g.view = cam.viewMatrix();
  g.projectionMatrix = cam.projectionMatrix();
  g.clear = cam.clear == ClearFlags::color ? gfx::ClearMode::color
            : cam.clear == ClearFlags::depthOnly ? gfx::ClearMode::depthOnly
                                                 : gfx::ClearMode::nothing;
  g.clearColor = toVec(cam.clearColor);
  g.target = targetFor(cam);
  g.viewport = g.target ? cam.viewport : inGameArea(cam.viewport);
  s.meshes.clear();
  s.layered.clear();
  s.masks.clear();
  if (GameObject* only = cam.renderOnly.get()) {
    collect(*only, cam);
  } else {
    for (Scene* sc : {&engine().persistentScene(), &engine().activeScene()})
      for (const auto& root : sc->roots())
        if (!root->getComponent<ui::Canvas>()) collect(*root, cam);
  }
  r.beginCamera(g);
  drawMeshes(r, cam.transform().position());
  drawLayered(r);
  r.endCamera();
}

void drawUi(gfx::Renderer& r) {
  State& s = st();
  const auto canvases = ui::canvasesInOrder();
  if (canvases.empty()) return;
  const float k = screen().canvasScale();
  // The canvas fills the game area exactly; what lies beyond it is cut off.
  const float hw = kCanvasWidth * 0.5f, hh = kCanvasHeight * 0.5f;
  gfx::Camera g;
  g.view = Mat4(1);
  g.projectionMatrix = glm::ortho(-hw, hw, -hh, hh, -1000.0f, 1000.0f);
  g.clear = gfx::ClearMode::nothing;
  g.viewport = inGameArea({0, 0, 1, 1});
  r.beginCamera(g);
  using Step = State::Step;
  auto& elements = s.elements;
  // What lies below a scroll view shows only inside the view's rectangle: a
  // stencil mask of the rectangle, one bit per nesting level.
  int clipDepth = 0;
  gfx::SpriteState clipped;
  for (ui::Canvas* canvas : canvases) {
    elements.clear();
    auto walk = [&](auto& self, GameObject& o) -> void {
      if (!o.activeSelf() || o.destroyPending()) return;
      elements.emplace_back(&o, Step::draw);
      const auto* view = o.getComponent<ui::ScrollRect>();
      const bool clips = view && view->enabled() && o.transform().rect() && !o.children().empty();
      if (clips) elements.emplace_back(&o, Step::clipBegin);
      for (const auto& ch : o.children()) self(self, *ch);
      if (clips) elements.emplace_back(&o, Step::clipEnd);
    };
    walk(walk, canvas->gameObject());
    for (const auto& [o, step] : elements) {
      if (step == Step::clipBegin) {
        // The UI pass clears nothing, so the outermost view starts afresh.
        if (clipDepth == 0) r.clearMasks();
        gfx::SpriteMask m;
        m.transform = o->transform().localToWorld();
        const Vec2 size = o->transform().rectSize(), pivot = o->transform().rect()->pivot;
        m.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        m.maskBit = std::min(clipDepth, 7);
        r.drawSpriteMask(m);
        ++clipDepth;
        clipped.mask = gfx::MaskInteraction::visibleInside;
        clipped.maskBit = std::min(clipDepth - 1, 7);
        continue;
      }
      if (step == Step::clipEnd) {
        --clipDepth;
        clipped.mask = clipDepth > 0 ? gfx::MaskInteraction::visibleInside : gfx::MaskInteraction::none;
        clipped.maskBit = std::max(0, std::min(clipDepth - 1, 7));
        continue;
      }
      auto* gph = o->getComponent<ui::Graphic>();
      if (!gph || !gph->enabled() || !o->transform().rect()) continue;
      const Transform& t = o->transform();
      const Vec2 size = t.rectSize();
      const Vec2 pivot = t.rect()->pivot;
      const Mat4 world = t.localToWorld();
      Color c = gph->color;
      c.r *= gph->pressTint, c.g *= gph->pressTint, c.b *= gph->pressTint;
      if (auto* img = dynamic_cast<ui::Image*>(gph)) {
        gfx::Sprite sp;
        sp.transform = world;
        Vec2 drawSize = size;
        if (img->sprite && img->sprite->isValid()) {
          sp.texture = img->sprite->texture();
          if (img->preserveAspect) {
            const float a = float(img->sprite->width()) / float(img->sprite->height());
            drawSize = (size.x / size.y > a) ? Vec2(size.y * a, size.y) : Vec2(size.x, size.x / a);
          }
        } else if (img->sprite) {
          continue;  // a picture that failed to load draws nothing
        }
        const Vec2 centre = (Vec2(0.5f) - pivot) * size;
        sp.rect = {centre.x - drawSize.x * 0.5f, centre.y - drawSize.y * 0.5f, drawSize.x, drawSize.y};
        sp.color = toVec(c);
        sp.state = clipped;
        r.drawSprite(sp);
      } else if (auto* raw = dynamic_cast<ui::RawImage*>(gph)) {
        gfx::Sprite sp;
        sp.transform = world;
        const gfx::Texture* tex = raw->texture ? raw->texture->texture() : nullptr;
        if (GameObject* camObj = raw->sourceCamera.get())
          if (auto* cam = camObj->getComponent<Camera>())
            if (const auto* tg = targetFor(*cam)) tex = &tg->colorTexture();
        if (!tex) continue;
        sp.texture = tex;
        sp.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
        sp.uvRect = raw->uvRect;
        sp.color = toVec(c);
        sp.state = clipped;
        r.drawSprite(sp);
      } else if (auto* txt = dynamic_cast<ui::Text*>(gph)) {
        if (txt->text.empty()) continue;
        const float scale = glm::length(Vec3(world[1]));
        const gfx::Font* font = fontFor(txt->font, txt->fontSize * k * scale);
        if (!font) continue;
        gfx::TextLayoutOptions opt;
        opt.fontSize = txt->fontSize;
        opt.boxSize = size;
        opt.hAlign = txt->hAlign;
        opt.vAlign = txt->vAlign;
        opt.wrap = txt->wrap;
        opt.lineSpacing = txt->lineSpacing;
        gfx::TextDraw td;
        td.font = font;
        td.layout = &layoutFor(txt, *font, txt->text, opt);
        const Vec2 centre = (Vec2(0.5f) - pivot) * size;
        td.transform = world * glm::translate(Mat4(1), Vec3(centre, 0));
        td.color = toVec(c);
        td.state = clipped;
        r.drawText(td);
      }
    }
  }
  r.endCamera();
}

void renderFrame() {
  State& s = st();
  gfx::Renderer* r = s.renderer;
  if (!r) return;
  const auto started = std::chrono::steady_clock::now();
  r->beginFrame({screen().width, screen().height});
  std::vector<Camera*> cams;
  for (Scene* sc : {&engine().persistentScene(), &engine().activeScene()})
    for (Camera* c : [&] {
           std::vector<Camera*> v;
           for (const auto& root : sc->roots())
             for (Camera* c : root->getComponentsInChildren<Camera>()) v.push_back(c);
           return v;
         }())
      if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const bool anyToScreen = std::any_of(cams.begin(), cams.end(), [](Camera* c) { return c->targetWidth <= 0; });
  // Black bars beside a letterboxed game area; the whole screen when no
  // camera draws to it.
  if (!anyToScreen || screen().letterboxed()) {
    gfx::Camera clear;
    clear.clearColor = {0, 0, 0, 1};
    r->beginCamera(clear);
    r->endCamera();
  }
  for (Camera* c : cams) drawCamera(*r, *c);
  drawUi(*r);
  double readBackMs = 0;
  if (!s.captures.empty()) {
    auto captures = std::move(s.captures);
    s.captures.clear();
    // A shared picture shows the game, not the bars of a letterboxed window.
    // The read-back waits for GL to finish the frame: that wait is GL's.
    const auto readStarted = std::chrono::steady_clock::now();
    gfx::Image shot = r->readScreen();
    readBackMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readStarted).count();
    if (screen().letterboxed() && shot.width == screen().width && shot.height == screen().height) {
      const Vec4 a = screen().gameArea();
      const int top = screen().height - static_cast<int>(a.y + a.w);
      shot = gfx::cropImage(shot, static_cast<int>(a.x), top, static_cast<int>(a.z), static_cast<int>(a.w));
    }
    // The last one takes the picture over: one copy fewer in this frame.
    for (std::size_t i = 0; i + 1 < captures.size(); ++i) captures[i](shot);
    captures.back()(std::move(shot));
  }
  if (!s.shots.empty()) {
    const gfx::Image shot = r->readScreen();
    auto shots = std::move(s.shots);
    s.shots.clear();
    for (auto& sh : shots) {
      const bool ok = gfx::savePng(shot, sh.file);
      if (ok) log::info("Screenshot", sh.file);
      if (sh.done) sh.done(ok);
    }
  }
  if (std::any_of(s.texts.begin(), s.texts.end(), [&](const auto& t) { return t.second.frame != s.frame; }))
    std::erase_if(s.texts, [&](const auto& t) { return t.second.frame != s.frame; });
  ++s.frame;
  const gfx::FrameStats fs = r->endFrame(s.present);
  // Our share is the whole pass (walking the scenes, sorting, laying out,
  // recording, the screenshot's encoding) less what GL itself took.
  const double whole = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  const double gl = fs.driverMs + fs.waitMs + readBackMs;
  renderTimings().submission += std::max(0.0, whole - gl);
  renderTimings().glWait += gl;
}

}  // namespace

void requestScreenshot(std::string file, std::function<void(bool)> done) {
  st().shots.push_back({std::move(file), std::move(done)});
}

bool screenshotPending() { return !st().shots.empty(); }

void requestScreenCapture(std::function<void(gfx::Image)> done) { st().captures.push_back(std::move(done)); }

HookId installSceneRenderer(Engine& engine, gfx::Renderer& renderer, gfx::Context* present) {
  st().renderer = &renderer;
  st().present = present;
  return engine.addHook(Phase::render, renderFrame);
}

void releaseSceneRenderer() {
  State& s = st();
  s.targets.clear();
  s.texts.clear();
  s.fontFiles.clear();
  s.fonts.clear();
  s.renderer = nullptr;
  s.present = nullptr;
}

void releaseGpuCopies() {
  releaseSceneRenderer();
  releasePictures();
  releaseMeshes();
  releaseModels();
}

gfx::Image renderCameraToImage(Camera& cam) {
  State& s = st();
  if (!s.renderer) return {};
  const bool hadTarget = cam.targetWidth > 0;
  if (!hadTarget) {
    const Vec4 area = screen().gameArea();
    cam.targetWidth = std::max(1, int(area.z));
    cam.targetHeight = std::max(1, int(area.w));
  }
  const gfx::RenderTarget* t = targetFor(cam);
  gfx::Image img;
  if (t) {
    drawCamera(*s.renderer, cam);
    img = s.renderer->readPixels(*t);
  }
  if (!hadTarget) cam.targetWidth = cam.targetHeight = 0;
  return img;
}

}  // namespace vl
