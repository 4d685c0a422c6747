/*
 * Fades the alpha of a UI graphic over time and, for toasts, puts its color back afterwards. The
 * public methods differ in target type and splash flag, and all lead to the two coroutines below,
 * with toast wrapping fade. The show methods start the routine on this component; the others hand
 * it back for the caller to start. The target is held as a Ref and tested after every wait,
 * because it can be destroyed between frames.
 */
#include "shell/fade_in_out.h"

#include <algorithm>

#include "platform/gfx/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/core/scene.h"

namespace vl {
namespace {

constexpr float kFadeSeconds = 1.0f;
constexpr float kToastHoldSeconds = 2.0f;
// Splash fades linger while the picture is (nearly) opaque.
constexpr float kSplashOpaqueAlpha = 0.95f;
constexpr float kSplashHoldSeconds = 2.0f;

void writeAlpha(ui::Graphic& g, const Color& kept, float alpha) { g.color = {kept.r, kept.g, kept.b, alpha}; }

// One fade for every family; the families differ only in the splash hold.
Routine fade(Ref<ui::Graphic> target, float a, float b, bool splash) {
  if (!target) co_return;
  const Color kept = target->color;
  float elapsed = 0;
  float alpha = kept.a;
  while (elapsed < kFadeSeconds) {
    elapsed += time().deltaTime;
    // The clamp keeps a long last frame from overshooting b: with a = 0, b = 1, elapsed at 0.98
    // and a frame of 0.05, alpha ends at 1 and not at 1.03.
    alpha = a + (b - a) * std::clamp(elapsed / kFadeSeconds, 0.0f, 1.0f);
    writeAlpha(*target, kept, alpha);
    co_await nextFrame();
    if (!target) co_return;
    if (splash && alpha >= kSplashOpaqueAlpha) {
      // The hold is not added to elapsed, so it lengthens the fade instead of skipping part of it.
      co_await waitSeconds(kSplashHoldSeconds);
      if (!target) co_return;
    }
  }
  writeAlpha(*target, kept, alpha);
}

Routine toast(Ref<ui::Graphic> target, bool FadeIn, float a, float b, bool splash) {
  if (!target) co_return;
  // Saved before fade changes the alpha, since this is the color restored at the end.
  const Color saved = target->color;
  co_await fade(target, a, b, splash);
  if (!target) co_return;
  float held = 0;
  do {
    held += time().deltaTime;
    co_await nextFrame();
    if (!target) co_return;
  } while (held < kToastHoldSeconds);
  // No caller asks for FadeIn false; it repeats the fade before the color returns.
  if (!FadeIn) {
    co_await fade(target, a, b, splash);
    if (!target) co_return;
  }
  target->color = saved;
}

}  // namespace

void FadeInOut::showToast(ui::Image& obj, bool FadeIn, float a, float b) {
  startRoutine(showToastCOR(obj, FadeIn, a, b));
}
// Not a coroutine itself: the reference becomes a Ref during the call, so the unstarted routine
// keeps no bare reference to obj.
Routine FadeInOut::showToastCOR(ui::Image& obj, bool FadeIn, float a, float b) {
  return toast(Ref<ui::Graphic>(&obj), FadeIn, a, b, false);
}
Routine FadeInOut::fadeInAndOut(ui::Image& targetImage, bool, float a, float b) {
  return fade(Ref<ui::Graphic>(&targetImage), a, b, false);
}

void FadeInOut::showToastSplash(ui::Image& obj, bool FadeIn, float a, float b) {
  startRoutine(showToastCORSplash(obj, FadeIn, a, b));
}
Routine FadeInOut::showToastCORSplash(ui::Image& obj, bool FadeIn, float a, float b) {
  return toast(Ref<ui::Graphic>(&obj), FadeIn, a, b, true);
}
Routine FadeInOut::fadeInAndOutSplash(ui::Image& targetImage, bool, float a, float b) {
  return fade(Ref<ui::Graphic>(&targetImage), a, b, true);
}

void FadeInOut::showToastText(ui::Text& obj, bool FadeIn, float a, float b) {
  startRoutine(showToastCORText(obj, FadeIn, a, b));
}
Routine FadeInOut::showToastCORText(ui::Text& obj, bool FadeIn, float a, float b) {
  return toast(Ref<ui::Graphic>(&obj), FadeIn, a, b, false);
}
Routine FadeInOut::fadeInAndOutText(ui::Text& targetText, bool, float a, float b) {
  return fade(Ref<ui::Graphic>(&targetText), a, b, false);
}

FadeInOut* fadeOnMainCamera() {
  // The active scene is searched before the persistent one, and tagged cameras without the
  // component are passed over.
  for (Scene* s : {&engine().activeScene(), &engine().persistentScene()})
    for (GameObject* cam : s->findAllWithTag("MainCamera"))
      if (auto* f = cam->getComponent<FadeInOut>()) return f;
  log::warn("FadeInOut", "no FadeInOut on the main camera");
  return nullptr;
}

}  // namespace vl
