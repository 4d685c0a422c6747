#include "platform/gfx/scene_renderer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/anim/model_instance.h"
#include "platform/core/elapsed.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/gl_object.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"

namespace vl {
namespace render {

SceneRenderer::SceneRenderer() {
  registerWorldGraphics(world.table);
  registerUiGraphics(ui.table);
}

SceneRenderer& sceneRenderer() {
  static SceneRenderer s;
  return s;
}

// On a screen 1000 pixels wide with a game area 800 wide starting at 100, a viewport x of 0.5 and
// width of 0.5 become (100 + 400) / 1000 = 0.5 and 400 / 1000 = 0.4. A screen size of zero divides
// by 1 instead.
Vec4 inGameArea(const Vec4& viewport) {
  const Screen& sc = screen();
  const Vec4 a = sc.gameArea();
  const float w = float(std::max(sc.width, 1)), h = float(std::max(sc.height, 1));
  return {(a.x + viewport.x * a.z) / w, (a.y + viewport.y * a.w) / h, viewport.z * a.z / w, viewport.w * a.w / h};
}

// Where asserts are compiled out, the clamp keeps a bad channel off the UI's clip bits, which
// start at 4: channel 7 becomes 3.
int channelBit(int channel) {
  assert(channel >= 0 && channel < kMaskChannels && "a mask channel is 0 to kMaskChannels - 1");
  return std::clamp(channel, 0, kMaskChannels - 1);
}

gfx::SpriteState maskedState(MaskInteraction interaction, int channel, std::uint8_t clipBits) {
  gfx::SpriteState state;
  state.clipBits = clipBits;
  if (interaction == MaskInteraction::none) return state;
  state.mask = interaction == MaskInteraction::visibleInside ? gfx::MaskInteraction::visibleInside
                                                              : gfx::MaskInteraction::visibleOutside;
  state.maskBit = channelBit(channel);
  return state;
}

// Matches the exact type, so a subclass of GroupAlpha does not count. Factors are clamped before
// multiplying: 0.5 and 1.5 on one object give 0.5, not 0.75.
float groupAlphaOn(const GameObject& o) {
  float alpha = 1;
  for (const auto& c : o.components())
    if (typeid(*c) == typeid(GroupAlpha) && c->enabled())
      alpha *= std::clamp(static_cast<const GroupAlpha&>(*c).alpha, 0.0f, 1.0f);
  return alpha;
}

float groupAlphaAbove(const GameObject& o) {
  float alpha = 1;
  for (const GameObject* p = o.parent(); p; p = p->parent()) alpha *= groupAlphaOn(*p);
  return alpha;
}

const gfx::RenderTarget* CameraTargets::of(const Camera& cam) {
  if (cam.targetWidth <= 0 || cam.targetHeight <= 0) return nullptr;
  std::erase_if(list, [](const Target& t) { return !t.camera; });
  auto make = [this, &cam] {
    const auto started = std::chrono::steady_clock::now();
    gfx::RenderTarget t = gfx::RenderTarget::load(cam.targetWidth, cam.targetHeight);
    makingMs += msSince(started);
    return t;
  };
  for (auto& t : list)
    if (t.camera.get() == &cam) {
      if (t.target.width() != cam.targetWidth || t.target.height() != cam.targetHeight) t.target = make();
      return t.target.isValid() ? &t.target : nullptr;
    }
  list.push_back({Ref<Camera>(const_cast<Camera*>(&cam)), make()});
  return list.back().target.isValid() ? &list.back().target : nullptr;
}

void CameraTargets::release(const Camera& cam) {
  std::erase_if(list, [&cam](const Target& t) { return !t.camera || t.camera.get() == &cam; });
}

namespace {

// What one frame's pass spends of its own on the GPU's objects: deleting
// those dropped earlier, uploading what it draws for the first time, and
// then, with what is left, uploading textures and model pieces a coming scene
// will show (platform/gfx/picture.h, platform/anim/model_instance.h). A
// scene's first frame, which uploads much of what it shows, leaves little or
// nothing for the next one, and no frame uploads a screenful at once.
constexpr double kUploadAheadMs = 2.5;
// Of that, model pieces take at most this much: a frame that also draws a
// new panel stays clear of its budget.
constexpr double kModelUploadAheadMs = 1.5;
// Deletes go before the uploads ahead, a few a frame, so a load's dropped
// textures are gone in a few frames without a frame paying for all of them;
// they take what the frame's draws left of the upload budget, so a room's
// first frame, which uploads what it shows, leaves them to the next frames.
constexpr double kDeleteMs = 1.0;

// Uploads ahead with what the frame has left of its budget after `ownMs` of
// its own, when that is at least half of it (the first upload of a frame
// always goes, and one picture may take a millisecond or two). A frame that
// ends in a scene load keeps half of the budget for the load.
void uploadAheadAfter(double ownMs) {
  const double whole = engine().loadPending() ? kUploadAheadMs / 2 : kUploadAheadMs;
  const double budgetMs = whole - ownMs;
  if (budgetMs < whole / 2) return;
  const auto uploads = std::chrono::steady_clock::now();
  uploadQueuedTextures(budgetMs);
  const double left = budgetMs - msSince(uploads);
  if (left > 0) uploadQueuedModels(std::min(left, kModelUploadAheadMs));
}

void renderFrame() {
  SceneRenderer& s = sceneRenderer();
  gfx::Renderer* r = s.renderer;
  if (!r) return;
  const auto started = std::chrono::steady_clock::now();
  // Copies issued in earlier frames whose fences have passed go to workers.
  double readbackGl = pollReadbacks(s);
  r->beginFrame({screen().width, screen().height});
  const auto ownWork = std::chrono::steady_clock::now();
  std::vector<Camera*> cams;
  for (Scene* sc : {&engine().persistentScene(), &engine().activeScene()})
    for (const auto& root : sc->roots())
      for (Camera* c : root->getComponentsInChildren<Camera>())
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
  for (Camera* c : cams) drawCamera(s, *c);
  drawUi(s);
  // Our own part of the pass so far: the passes' execution is GL's.
  if (!engine().loadPending() && gfx::deferredGlObjectCount() > 0)
    gfx::deleteDeferredGlObjects(deleteBudgetMs(msSince(ownWork) - r->driverMsThisFrame()));
  uploadAheadAfter(msSince(ownWork) - r->driverMsThisFrame());
  const double shotReadMs = advancePictureShots(*r);
  readbackGl += issueReadbacks(s);
  s.captures.serve(*r);
  s.text.endFrame();
  const gfx::FrameStats fs = r->endFrame(s.present);
  // Our share is the whole pass (walking the scenes, sorting, laying out,
  // recording, the screenshot's encoding) less what GL itself took.
  const double whole = msSince(started);
  // The read-back is inside waitMs: gfx::Renderer books it as GL wait. The
  // pixel buffers' copy and map calls are GL's too (the read-backs' and the
  // picture shots'), and so is making a camera's target (the driver
  // allocating its memory).
  const double gl = fs.driverMs + fs.waitMs + readbackGl + shotReadMs + std::exchange(s.targets.makingMs, 0.0);
  renderTimings().submission += std::max(0.0, whole - gl);
  renderTimings().glWait += gl;
}

}  // namespace

double deleteBudgetMs(double ownMs) { return std::clamp(kUploadAheadMs - ownMs, 0.0, kDeleteMs); }

}  // namespace render

HookId installSceneRenderer(Engine& engine, gfx::Renderer& renderer, gfx::Context* present) {
  render::sceneRenderer().renderer = &renderer;
  render::sceneRenderer().present = present;
  gfx::deferGlDeletes(true);
  return engine.addHook(Phase::render, render::renderFrame);
}

void releaseSceneRenderer() {
  render::SceneRenderer& s = render::sceneRenderer();
  // What waits to be deleted goes now, while the context is current.
  gfx::deferGlDeletes(false);
  render::releasePictureShots();
  render::releaseReadbacks(s.readbacks);
  s.targets.list.clear();
  s.text.clear();
  s.renderer = nullptr;
  s.present = nullptr;
}

void releaseGpuCopies() {
  releaseSceneRenderer();
  releasePictures();
  releaseMeshes();
  releaseModels();
}

}  // namespace vl
