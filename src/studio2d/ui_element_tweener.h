#pragma once
// Panels, buttons and bubbles of the 2D rooms slide, turn and scale by
// presets set up on each element by its scene builder, not by controllers.
//
// `UIElementTweener` holds an element's presets (`tweenProperties`) and plays
// one on request (`PlayTween(i)`) or by itself each time the element is
// shown (every preset with `OnStartPlay`, in index order). By the rooms'
// convention preset 0 brings an element in and preset 1 takes it away.
//
// A preset first waits `waitInStart` (a zero wait still lasts to the next
// frame), then acts once:
//   position  with `SuddenMove` the element jumps to `initialVector` in world
//             coordinates; then its anchored x, y and z each tween to
//             `finalVector` (three independent tweens).
//   rotation  with `SuddenMove` the local Euler angles jump to
//             `initialVector`; then the world Euler angles tween to
//             `finalVector`.
//   scale     always starts from `initialVector`, then tweens the local
//             scale to `finalVector`, so a pop-in restarts from nothing.
// Each preset is a routine of the tweener: hiding the element before its wait
// is over drops it. Tweens that have begun run on regardless. Playing a preset
// again while it runs adds another identical set of tweens. A `tweenType`
// outside the three plays nothing.
//
// `LeanAnim` plays one tween on its object the first time the object is
// active: scale pulses back and forth for ever; move and rotate (any other
// type) run once to `To`.
//
// `CreatePatern` fills `finalPattern`'s sprite with copies of the picture
// "Pattern" the first time its object is active; the pixels are written in
// the next frame. `tilePattern` is the tiling itself: the source column runs
// on across rows, so a target width that is not a multiple of the tile's
// shifts each row against the one below.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ease.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/gfx/image.h"
#include "platform/gfx/picture.h"

namespace vl {

class SpriteRenderer;

enum class TweenType : int { position = 0, rotation = 1, scale = 2 };

struct TweenProperties {
  TweenType tweenType = TweenType::position;
  Vec3 initialVector{0, 0, 0};
  Vec3 finalVector{0, 0, 0};
  float waitInStart = 0;
  float time = 1;
  Ease animationType = Ease::easeInOutBack;
  bool OnStartPlay = false;
  bool SuddenMove = false;
};

// The two presets the rooms' builders set up most: a scale from `from` to
// `to` (a pop in or out; `onShow` plays it each time the element is shown),
// and a slide of the anchored position to `to`.
TweenProperties scaleFromTo(float from, float to, float seconds, Ease ease, float wait = 0, bool onShow = false);
TweenProperties slideTo(Vec2 to, float seconds, Ease ease = Ease::easeOutBack, float wait = 0);

class UIElementTweener : public Component {
 public:
  std::vector<TweenProperties> tweenProperties;
  // The element's rectangle, looked up each time it is shown.
  RectTransform* rectTransform = nullptr;

  void awake() override;
  void onEnable() override;

  // Starts preset i; returns at once.
  void PlayTween(int i);

 private:
  Routine TweenPosition(TweenProperties p);
  Routine TweenRotation(TweenProperties p);
  Routine TweenScale(TweenProperties p);
};

class LeanAnim : public Component {
 public:
  enum class Type : int { scale = 0, move = 1, rotate = 2 };
  Type type = Type::scale;
  Vec3 To{1, 1, 1};
  Ease AnimType = Ease::linear;
  float Time = 1;
  float DelayTime = 0;

  // The first frame the object is active (set the fields before it).
  void start() override;
};

// One frame of pixels in the rows-from-the-bottom order of the tile rule.
using PixelRows = std::vector<gfx::Rgba8>;
PixelRows pixelRowsBottomUp(const gfx::Image& image);
gfx::Image imageFromPixelRows(int width, int height, std::span<const gfx::Rgba8> rows);

// Fills `target` (wd x hd, rows from the bottom) with the tile `source`
// (ws x hs). An empty tile or target leaves the target as it is.
void tilePattern(std::span<const gfx::Rgba8> source, int ws, int hs, std::span<gfx::Rgba8> target, int wd, int hd);

class CreatePatern : public Component {
 public:
  Ref<SpriteRenderer> finalPattern;
  PictureRef patternSprite;

  void start() override;

 private:
  Routine CreateTexture();
};

}  // namespace vl
