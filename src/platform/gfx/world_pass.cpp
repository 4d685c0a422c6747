/*
 * Draws what one camera sees of the world. The object tree is walked first, sorting enabled
 * drawable components into three lists of the owner's WorldPass; then meshes, masks and layered
 * sprites are drawn in that order between beginCamera and endCamera. The lists are reused from
 * camera to camera, so each camera empties them before collecting. Their items point at live
 * components and are meant for that one drawing only.
 */
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/ui.h"

namespace vl::render {
namespace {

// What the camera sees below `root`, sorted into its layers. `alpha` is
// that of the groups above `root`.
void collect(WorldPass& pass, GameObject& root, float alpha) {
  // The lambda takes itself as a parameter in order to recurse. An inactive or dying object hides
  // its whole branch, while a disabled component hides only itself.
  auto walk = [&](auto& self, GameObject& o, float above) -> void {
    if (!o.activeSelf() || o.destroyPending()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
    const float a = above * groupAlphaOn(o);
    for (const auto& c : o.components()) {
      if (!c->enabled()) continue;
      const WorldGraphic* g = pass.table.find(*c);
      if (!g) continue;
      switch (g->layer) {
        // Meshes and masks get alpha 1 and are kept even below a group faded to 0.
        case WorldGraphic::Layer::mesh: pass.meshes.push_back({c.get(), g, 0, 1}); break;
        case WorldGraphic::Layer::mask: pass.masks.push_back({c.get(), g, 0, 1}); break;
        case WorldGraphic::Layer::sprite:
          // A group faded out draws nothing at all.
          if (a > 0) pass.layered.push_back({c.get(), g, g->sortingOrder(*c), a});
          break;
      }
    }
    // Children come after their parent's components, an order the later stable sorts keep among
    // equals.
    for (const auto& ch : o.children()) self(self, *ch, a);
  };
  walk(walk, root, alpha);
}

void drawMeshes(WorldDraw& d, const Vec3& eye) {
  auto& meshes = d.owner.world.meshes;
  auto renderer = [](const WorldItem& i) -> const MeshRenderer& { return static_cast<const MeshRenderer&>(*i.component); };
  auto blended = [&](const WorldItem& i) {
    const MeshRenderer& m = renderer(i);
    // The first material decides for the whole mesh; one without materials counts as opaque.
    return !m.materials.empty() && m.materials[0].transparent;
  };
  // Opaque meshes go first, so that see-through ones have something to blend over.
  const auto firstBlended =
      std::stable_partition(meshes.begin(), meshes.end(), [&](const WorldItem& i) { return !blended(i); });
  // See-through meshes go far to near, so nearer ones blend over what lies behind.
  auto distance = [&](const WorldItem& i) {
    // Measured to the centre of the bounds, or to the object's origin without a mesh. The square
    // is enough for comparing: 9 and 16 order as 3 and 4 do.
    const MeshRenderer& m = renderer(i);
    const Vec3 centre = m.mesh ? m.mesh->bounds.center() : Vec3(0);
    const Vec3 world = Vec3(m.transform().localToWorld() * Vec4(centre, 1));
    return glm::dot(world - eye, world - eye);
  };
  std::stable_sort(firstBlended, meshes.end(),
                   [&](const WorldItem& a, const WorldItem& b) { return distance(a) > distance(b); });
  for (const WorldItem& m : meshes) m.graphic->draw(d, *m.component, m.alpha);
}

void drawLayered(WorldDraw& d, bool cleared) {
  WorldPass& pass = d.owner.world;
  // A camera that clears nothing still starts with empty mask channels.
  if (!cleared && (!pass.masks.empty() || !pass.layered.empty())) d.renderer.clearMasks(kChannelBits);
  // Masks must be on the stencil before the sprites that test against them.
  for (const WorldItem& k : pass.masks) k.graphic->draw(d, *k.component, k.alpha);
  // Stable, so equal orders stay in tree order: a child is drawn over its parent.
  std::stable_sort(pass.layered.begin(), pass.layered.end(),
                   [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
  for (const WorldItem& item : pass.layered) item.graphic->draw(d, *item.component, item.alpha);
}

}  // namespace

void drawCamera(SceneRenderer& owner, Camera& cam, const CameraRedirect* redirect) {
  gfx::Renderer& r = *owner.renderer;
  WorldPass& pass = owner.world;
  gfx::Camera g;
  g.view = cam.viewMatrix();
  g.projectionMatrix = cam.projectionMatrix();
  g.clear = cam.clear == ClearFlags::color ? gfx::ClearMode::color
            : cam.clear == ClearFlags::depthOnly ? gfx::ClearMode::depthOnly
                                                 : gfx::ClearMode::nothing;
  g.clearColor = toVec(cam.clearColor);
  // A redirected camera leaves its own target alone (not even made).
  g.target = redirect ? nullptr : owner.targets.of(cam);
  // A render target takes the viewport as it is; on the screen it is fitted into the game area.
  g.viewport = g.target ? cam.viewport : inGameArea(cam.viewport);
  // Comes after the camera's own settings because it replaces them: the whole target is used and
  // cleared to transparent, whatever the camera's clear mode.
  if (redirect) {
    g.target = redirect->target;
    g.projectionMatrix = redirect->projection;
    g.viewport = {0, 0, 1, 1};
    g.clear = gfx::ClearMode::color;
    g.clearColor = {0, 0, 0, 0};
  }
  pass.meshes.clear();
  pass.layered.clear();
  pass.masks.clear();
  if (GameObject* only = cam.renderOnly.get()) {
    // The walk starts below these groups, so their fade has to be handed in.
    collect(pass, *only, groupAlphaAbove(*only));
  } else {
    // The persistent scene is collected first, so at equal sorting order its sprites lie under
    // those of the active scene. Roots with a Canvas are left to the UI pass.
    for (Scene* sc : {&engine().persistentScene(), &engine().activeScene()})
      for (const auto& root : sc->roots())
        if (!root->getComponent<ui::Canvas>()) collect(pass, *root, 1);
  }
  WorldDraw d{owner, r};
  r.beginCamera(g);
  drawMeshes(d, cam.transform().position());
  // Takes the mode from g, not cam, since a redirect may have changed it.
  drawLayered(d, g.clear != gfx::ClearMode::nothing);
  r.endCamera();
}

}  // namespace vl::render
