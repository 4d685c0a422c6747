/*
 * Builds clips through chained calls and samples their tracks at a given time. The track builders
 * all pass through one private step that sorts the keys, and events are inserted in time order, so
 * sampling and event firing can rely on sorted lists. Blend-shape weights are stored as vectors,
 * which lets one sampler serve every kind of track.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cassert>

namespace vl {
namespace {

std::vector<Key> weightKeys(const std::vector<WeightKey>& keys) {
  std::vector<Key> out;
  out.reserve(keys.size());
  for (const WeightKey& k : keys) out.push_back({k.time, {k.weight, 0, 0}});
  return out;
}

}  // namespace

Vec3 AnimationTrack::sample(float time) const {
  if (keys.empty()) return {0, 0, 0};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave a time strictly inside the key range, so `next` is neither the
  // first key nor the end, and `next - 1` is valid. With keys at 0, 0.5 and 1, time 0.5 picks the
  // pair 0.5 and 1 with u = 0.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  float u = span > 0 ? (time - a.time) / span : 1.0f;
  switch (interpolation) {
    case Interpolation::step: return a.value;
    case Interpolation::smooth: u = u * u * (3 - 2 * u); break;
    case Interpolation::linear: break;
  }
  return a.value + (b.value - a.value) * u;
}

AnimationClip& AnimationClip::add(AnimationTrack track) {
  assert(!track.keys.empty() && "an animation track needs at least one key");
  // Stable, so keys sharing a time keep their given order: between the outer keys, the last of
  // them starts the following span, which makes an instant jump.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  tracks.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::position(std::string path, std::vector<Key> keys, Interpolation i) {
  return add({std::move(path), TrackProperty::localPosition, -1, {}, i, std::move(keys)});
}

AnimationClip& AnimationClip::eulerAngles(std::string path, std::vector<Key> keys, Interpolation i) {
  return add({std::move(path), TrackProperty::localEulerAngles, -1, {}, i, std::move(keys)});
}

AnimationClip& AnimationClip::scale(std::string path, std::vector<Key> keys, Interpolation i) {
  return add({std::move(path), TrackProperty::localScale, -1, {}, i, std::move(keys)});
}

AnimationClip& AnimationClip::blendShape(std::string path, int index, std::vector<WeightKey> keys, Interpolation i) {
  assert(index >= 0 && "a blend-shape track needs a blend-shape index");
  return add({std::move(path), TrackProperty::blendShape, index, {}, i, weightKeys(keys)});
}

AnimationClip& AnimationClip::blendShape(std::string path, std::string name, std::vector<WeightKey> keys,
                                         Interpolation i) {
  return add({std::move(path), TrackProperty::blendShape, -1, std::move(name), i, weightKeys(keys)});
}

AnimationClip& AnimationClip::event(float time, std::string operation, Arg arg) {
  AnimationEvent e{time, std::move(operation), std::move(arg)};
  // Inserts after events of the same time, so those fire in the order they were added.
  const auto at = std::upper_bound(events.begin(), events.end(), time,
                                   [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, std::move(e));
  return *this;
}

}  // namespace vl
