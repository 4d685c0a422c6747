#pragma once
// Animation clips written in code: keyframed tracks that pose the objects of
// a character, and events that call its operations by name.
//
//   AnimationClip walk{"Walk", 1.0f, true};
//   walk.position("LegL", {{0, {-0.1f, 0, 0}}, {0.5f, {0.1f, 0, 0}}, {1, {-0.1f, 0, 0}}},
//                 Interpolation::smooth)
//       .eulerAngles("", {{0, {0, 0, -3}}, {0.5f, {0, 0, 3}}, {1, {0, 0, -3}}})
//       .blendShape("Face", 3, {{0, 0}, {0.2f, 100}, {0.4f, 0}})
//       .event(0.95f, "stop");
//
// Tracks
//   A track drives one property of one object, addressed by a path relative
//   to the animator's object ("" is that object itself; names and "#i" child
//   indices, as GameObject::find reads them): local position, local Euler
//   angles (degrees, interpolated as numbers, so 0 to 360 is a full turn),
//   local scale, or one blend-shape weight (0..100) of the object's
//   BlendShapes, by index or by name. Before its first key a track holds the
//   first key's value, after its last key the last one's.
//
// Interpolation
//   linear  straight between keys.
//   smooth  eases out of each key and into the next (flat at every key), so
//           poses settle softly and values never overshoot their keys.
//   step    holds each key's value until the next key.
//
// Events
//   An event at a time of the clip calls an operation by name, with an
//   optional argument, on the first component of the animator's object that
//   has it (Component::call). Events fire once per pass over their time; see
//   platform/anim/animator.h for when exactly.
//
// A clip is plain data and can be shared by several animators.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/operation.h"

namespace vl {

enum class Interpolation { linear, smooth, step };
enum class TrackProperty { localPosition, localEulerAngles, localScale, blendShape };

struct Key {
  float time = 0;
  Vec3 value{0, 0, 0};
};

struct WeightKey {
  float time = 0;
  float weight = 0;
};

struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::localPosition;
  int blendShape = -1;          // blend-shape tracks: the index, or
  std::string blendShapeName;   // the name, looked up in BlendShapes::names
  Interpolation interpolation = Interpolation::linear;
  std::vector<Key> keys;        // blend-shape weights in value.x; sorted by time

  Vec3 sample(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string operation;
  Arg arg;
};

struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string name, float length, bool loop = false)
      : name(std::move(name)), length(length), loop(loop) {}

  std::string name;
  float length = 1;  // seconds; 0 makes a still pose
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time

  AnimationClip& position(std::string path, std::vector<Key> keys, Interpolation i = Interpolation::linear);
  AnimationClip& eulerAngles(std::string path, std::vector<Key> keys, Interpolation i = Interpolation::linear);
  AnimationClip& scale(std::string path, std::vector<Key> keys, Interpolation i = Interpolation::linear);
  AnimationClip& blendShape(std::string path, int index, std::vector<WeightKey> keys,
                            Interpolation i = Interpolation::linear);
  AnimationClip& blendShape(std::string path, std::string name, std::vector<WeightKey> keys,
                            Interpolation i = Interpolation::linear);
  AnimationClip& event(float time, std::string operation, Arg arg = {});

 private:
  AnimationClip& add(AnimationTrack track);
};

}  // namespace vl
