#pragma once
// The game's own mixer: the voices the device backend plays, mixed into the
// device's buffer. It knows no device and no thread; the backend calls it
// under the device's lock, from the frame thread to change voices and from
// SDL's audio thread to mix (audio_device.cpp).
//
// Samples are interleaved 16-bit stereo at kSampleRate, the format the device
// is opened in. Volumes run 0..kMaxVolume, the scale SDL_mixer used, and mix
// as SDL's own mixing does: each voice's sample times its volume over 128,
// truncated, added to what is already there and held at the 16-bit limits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_internal.h"

namespace vl::audio {

inline constexpr int kMaxVolume = 128;
inline constexpr int kDeviceChannels = 2;

// 0..1 on the mixer's scale, rounded as the game always has.
int mixVolume(float volume);

// A clip's samples as the device plays them.
struct DeviceSamples {
  std::vector<std::int16_t> samples;  // interleaved stereo
  std::size_t frames() const { return samples.size() / kDeviceChannels; }
  double seconds() const { return double(frames()) / kSampleRate; }
};

class VoiceMixer {
 public:
  // Voice 0 is the music's; the sources' are 1..kSourceChannels.
  static constexpr int kVoices = kSourceChannels + 1;

  // Plays `clip` from its start on `voice`, replacing what played there. The
  // samples must outlive the voice: stopClip() before they go.
  void start(int voice, const DeviceSamples& clip, int volume, bool loop);
  void stop(int voice);
  // Stops every voice playing these samples.
  void stopClip(const DeviceSamples& clip);
  void stopAll();
  void setVolume(int voice, int volume);
  // Held voices still count as playing.
  bool playing(int voice) const;
  bool held(int voice) const;
  // Holds the voices playing now where they are, or lets every held one go on.
  void pauseAll(bool paused);

  // Writes the next stretch of the mix over `out` (interleaved stereo):
  // silence where nothing plays. No allocation, no locks, no logging.
  void mix(std::span<std::int16_t> out);

 private:
  struct Voice {
    const std::int16_t* samples = nullptr;  // null: nothing plays
    std::size_t length = 0;                 // in samples
    std::size_t at = 0;
    int volume = kMaxVolume;
    bool loop = false;
    bool held = false;
  };
  Voice* find(int voice);
  std::array<Voice, kVoices> voices_{};
};

}  // namespace vl::audio
