/*
 * Plays stored tween presets on UI elements, runs one tween at start for LeanAnim, and fills a
 * sprite with a repeated pattern. A preset is chosen by index, its type selects a coroutine, and
 * that coroutine waits before it hands the movement to the tween functions. The pattern goes from
 * picture to pixel rows, through tilePattern, and back to a new picture, with rows counted from
 * the bottom.
 */
#include "studio2d/ui_element_tweener.h"

#include <cassert>

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/gfx/render_components.h"

namespace vl {

TweenProperties scaleFromTo(float from, float to, float seconds, Ease ease, float wait, bool onShow) {
  TweenProperties p;
  p.tweenType = TweenType::scale;
  p.initialVector = Vec3(from);
  p.finalVector = Vec3(to);
  p.time = seconds;
  p.animationType = ease;
  p.waitInStart = wait;
  p.OnStartPlay = onShow;
  return p;
}

// No start point is stored, so the slide is described by its end alone.
TweenProperties slideTo(Vec2 to, float seconds, Ease ease, float wait) {
  TweenProperties p;
  p.tweenType = TweenType::position;
  p.finalVector = {to.x, to.y, 0};
  p.time = seconds;
  p.animationType = ease;
  p.waitInStart = wait;
  return p;
}

void UIElementTweener::awake() {
  bind("PlayTween", [this](const Arg& a) {
    if (const int* i = std::get_if<int>(&a)) PlayTween(*i);
  });
}

void UIElementTweener::onEnable() {
  // Flagged presets play each time the element is enabled, not just the first time. They all start
  // together, and their own waits set them apart.
  for (int i = 0; i < int(tweenProperties.size()); ++i)
    if (tweenProperties[i].OnStartPlay) PlayTween(i);
  rectTransform = transform().rect();
}

void UIElementTweener::PlayTween(int i) {
  // The assert stops a debug build; where NDEBUG removes it, the check below turns a bad index
  // into no action.
  assert(i >= 0 && i < int(tweenProperties.size()) && "PlayTween asks for a preset the element does not have");
  if (i < 0 || i >= int(tweenProperties.size())) return;
  const TweenProperties& p = tweenProperties[i];
  switch (p.tweenType) {
    case TweenType::scale: startRoutine(TweenScale(p)); break;
    case TweenType::rotation: startRoutine(TweenRotation(p)); break;
    case TweenType::position: startRoutine(TweenPosition(p)); break;
    default: break;  // a stored type past the three plays nothing
  }
}

// The preset is taken by value because the coroutine goes on after a wait, when a reference into
// tweenProperties might no longer hold.
Routine UIElementTweener::TweenPosition(TweenProperties p) {
  co_await waitSeconds(p.waitInStart);
  GameObject& o = gameObject();
  // Without SuddenMove the slide starts from wherever the element is once the wait is over.
  if (p.SuddenMove) transform().setPosition(p.initialVector);
  tween::moveAnchoredX(o, p.finalVector.x, p.time).ease(p.animationType);
  tween::moveAnchoredY(o, p.finalVector.y, p.time).ease(p.animationType);
  tween::moveAnchoredZ(o, p.finalVector.z, p.time).ease(p.animationType);
}

Routine UIElementTweener::TweenRotation(TweenProperties p) {
  co_await waitSeconds(p.waitInStart);
  if (p.SuddenMove) transform().setLocalEulerAngles(p.initialVector);
  tween::rotateWorld(gameObject(), p.finalVector, p.time).ease(p.animationType);
}

Routine UIElementTweener::TweenScale(TweenProperties p) {
  co_await waitSeconds(p.waitInStart);
  // Unlike the other two, a scale tween starts from initialVector every time. It is set after the
  // wait, so the old scale shows until then.
  transform().setLocalScale(p.initialVector);
  tween::scale(gameObject(), p.finalVector, p.time).ease(p.animationType);
}

void LeanAnim::start() {
  GameObject& o = gameObject();
  switch (type) {
    case Type::scale: tween::scale(o, To, Time).ease(AnimType).delay(DelayTime).loopPingPong(); break;
    case Type::move: tween::moveWorld(o, To, Time).ease(AnimType).delay(DelayTime); break;
    default: tween::rotateWorld(o, To, Time).ease(AnimType).delay(DelayTime); break;
  }
}

PixelRows pixelRowsBottomUp(const gfx::Image& image) {
  PixelRows rows;
  if (!image.isValid()) return rows;
  rows.reserve(size_t(image.width) * size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) rows.push_back(gfx::pixelBottomUp(image, x, y));
  return rows;
}

gfx::Image imageFromPixelRows(int width, int height, std::span<const gfx::Rgba8> rows) {
  // The count has to match exactly; a list too short or too long gives an empty image.
  if (width <= 0 || height <= 0 || rows.size() != size_t(width) * size_t(height)) return {};
  gfx::Image img = gfx::makeImage(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) gfx::setPixelBottomUp(img, x, y, rows[size_t(y) * width + x]);
  return img;
}

void tilePattern(std::span<const gfx::Rgba8> source, int ws, int hs, std::span<gfx::Rgba8> target, int wd, int hd) {
  if (ws <= 0 || hs <= 0 || wd <= 0 || hd <= 0) return;
  if (source.size() < size_t(ws) * hs || target.size() < size_t(wd) * hd) return;
  // c is not reset at the end of a row. With ws = 3 and wd = 4 the first row reads columns 0, 1,
  // 2, 0 and the second starts at 1, so the pattern shifts sideways unless wd is a multiple of ws.
  int c = 0, r = 0;
  for (int y = 0; y < hd; ++y) {
    for (int x = 0; x < wd; ++x) {
      target[size_t(y) * wd + x] = source[size_t(r) * ws + c];
      c = (c + 1) % ws;  // runs on into the next row
    }
    r = (r + 1) % hs;
  }
}

void CreatePatern::start() {
  patternSprite = loadPicture("Pattern", PixelUse::read);
  startRoutine(CreateTexture());
}

Routine CreatePatern::CreateTexture() {
  SpriteRenderer* target = finalPattern.get();
  // If anything is missing, the target keeps the sprite it has.
  if (!target || !patternSprite || !patternSprite->isValid() || !target->sprite || !target->sprite->isValid()) co_return;
  const PixelRows source = pixelRowsBottomUp(patternSprite->image);
  const int wd = target->sprite->width(), hd = target->sprite->height();
  // Every pixel of the target is written, so only its size is read.
  PixelRows d(size_t(wd) * size_t(hd));
  tilePattern(source, patternSprite->width(), patternSprite->height(), d, wd, hd);
  co_await nextFrame();
  // The target may have gone during the frame's wait, so it is fetched again instead of using the
  // earlier pointer.
  if (SpriteRenderer* still = finalPattern.get()) {
    EditablePicture tiled = makeEditablePicture(imageFromPixelRows(wd, hd, d), "CreatePatern", true);
    still->sprite = tiled;
  }
}

}  // namespace vl
