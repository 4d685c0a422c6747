/*
 * Adds the playing voices into the device's buffer, one after another. A voice plays exactly while
 * its sample pointer is set, so stopping it and running out both come down to clearing the voice.
 */
#include "platform/audio/audio_mix.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace vl::audio {

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * kMaxVolume)); }

VoiceMixer::Voice* VoiceMixer::find(int voice) {
  assert(voice >= 0 && voice < kVoices && "a voice the mixer has");
  return voice >= 0 && voice < kVoices ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

void VoiceMixer::start(int voice, const DeviceSamples& clip, int volume, bool loop) {
  Voice* v = find(voice);
  if (!v) return;
  // An empty clip plays nothing (and would loop forever in mix()).
  *v = {clip.samples.empty() ? nullptr : clip.samples.data(), clip.samples.size(), 0,
        std::clamp(volume, 0, kMaxVolume), loop, false};
}

void VoiceMixer::stop(int voice) {
  if (Voice* v = find(voice)) *v = {};
}

// Matches by buffer address, so equal samples in another buffer play on.
void VoiceMixer::stopClip(const DeviceSamples& clip) {
  for (Voice& v : voices_)
    if (v.samples && v.samples == clip.samples.data()) v = {};
}

void VoiceMixer::stopAll() { voices_.fill({}); }

void VoiceMixer::setVolume(int voice, int volume) {
  if (Voice* v = find(voice)) v->volume = std::clamp(volume, 0, kMaxVolume);
}

bool VoiceMixer::playing(int voice) const {
  return voice >= 0 && voice < kVoices && voices_[static_cast<std::size_t>(voice)].samples;
}

bool VoiceMixer::held(int voice) const { return playing(voice) && voices_[static_cast<std::size_t>(voice)].held; }

void VoiceMixer::pauseAll(bool paused) {
  // Voices with nothing to play are not held, and start() clears the flag, so a sound started
  // during a pause is heard at once.
  for (Voice& v : voices_) v.held = paused && v.samples;
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
  std::fill(out.begin(), out.end(), std::int16_t{0});
  for (Voice& v : voices_) {
    std::size_t done = 0;
    while (v.samples && !v.held && done < out.size()) {
      // With 2048 samples to fill and 500 left in the clip, 500 are mixed; a loop then wraps to
      // fill the other 1548, while a single play ends.
      const std::size_t n = std::min(out.size() - done, v.length - v.at);
      const std::int16_t* from = v.samples + v.at;
      std::int16_t* to = out.data() + done;
      for (std::size_t i = 0; i < n; ++i) {
        // Truncated toward zero like SDL's mixing, then held at the limits.
        const int mixed = to[i] + from[i] * v.volume / kMaxVolume;
        // The limit applies after each voice: 30000 + 10000 is held at 32767, and a following
        // -10000 gives 22767.
        to[i] = static_cast<std::int16_t>(std::clamp(mixed, -32768, 32767));
      }
      done += n;
      v.at += n;
      if (v.at < v.length) continue;
      // A loop goes on from its first sample in the same buffer: no gap.
      if (v.loop) {
        v.at = 0;
      } else {
        v = {};
      }
    }
  }
}

}  // namespace vl::audio
