#pragma once
// One tween as the engine stores it: a plain record in a flat list, advanced
// in place each frame. Game code goes through the builders of platform/core/tween.h.
#include <cstdint>
#include <functional>

#include "platform/core/tween.h"

namespace vl {

enum class TweenProperty : std::uint8_t { position, rotation, turn, scale, value };
enum class TweenSpace : std::uint8_t { local, world };

inline constexpr std::uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesXYZ = 7;

struct Tween {
  TweenId id;
  Ref<Object> life;              // the target object or the value's owner
  GameObject* object = nullptr;  // the object written (value tweens: the owner's object)
  TweenProperty property = TweenProperty::value;
  TweenSpace space = TweenSpace::local;
  std::uint8_t axes = kAxesXYZ;  // channels of a transform tween that it writes
  Ease ease = Ease::linear;
  bool begun = false;  // start value taken, duration known
  bool hasFrom = false;
  bool useSpeed = false;
  bool pingPong = false;
  bool paused = false;
  bool ended = false;  // finished, cancelled or its target gone; removed after the pass
  float direction = 1;
  float speed = 0;
  // Time in double: summing float frame times for many seconds would miss
  // the end of a tween by a frame.
  double delay = 0;
  double duration = 0;
  double elapsed = 0;
  // Channels x, y, z (w for colors) of the start and target values. A turn
  // keeps its angle in x.
  Vec4 from{0};
  Vec4 to{0};
  Vec3 turnAxis{0, 1, 0};
  float turned = 0;  // degrees of a turn already applied
  std::function<void(const Vec4&)> onValue;
  std::function<void()> onComplete;
};

}  // namespace vl
