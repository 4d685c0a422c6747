#pragma once
// Inside of platform/audio/audio.h: the backend interface both backends implement,
// the backend data of a clip, and the clip decoders' header reading.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"

namespace vl::audio {

struct DeviceSamples;  // audio_mix.h

// What a clip carries for the backends. The device's copy of the samples is
// made when the device is open (at load or at first play) and redone when the
// device was reopened since.
struct ClipSamples {
  std::string file;
  std::unique_ptr<DeviceSamples> device;
  int deviceGeneration = -1;  // the device opening `device` was made for
  ClipSamples();
  ClipSamples(const ClipSamples&) = delete;
  ClipSamples& operator=(const ClipSamples&) = delete;
  ~ClipSamples();
  // Stops whatever plays the device's copy, then lets it go.
  void releaseDevice();
};

// A playing sound: the mixing slot it took and the serial of that start, so
// a handle to a sound that ended never reaches a later sound on the slot.
struct VoiceId {
  int slot = -1;
  unsigned serial = 0;
  bool valid() const { return slot >= 0; }
};

struct StartRequest {
  const AudioClip* clip = nullptr;
  float volume = 1;  // 0..1, mute already folded in
  bool loop = false;
  bool music = false;  // the stream's own slot
};

class Backend {
 public:
  virtual ~Backend() = default;
  // An invalid id when nothing could start (no free slot, no samples).
  virtual VoiceId start(const StartRequest& request) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  virtual bool playing(VoiceId voice) const = 0;
  virtual void stopAll() = 0;
  // Holds every playing sound where it is, or lets them all go on.
  virtual void pauseAll(bool paused) { (void)paused; }
  virtual bool headless() const = 0;
};

// Mixing slots for sources; the music stream has one more of its own.
inline constexpr int kSourceChannels = 16;
inline constexpr int kSampleRate = 44100;

Backend& backend();
std::unique_ptr<Backend> makeHeadlessBackend();
// Null (and one log line) when no device opens.
std::unique_ptr<Backend> makeDeviceBackend();
// Increases with every opening of the device; -1 while none is open.
int deviceGeneration();

// Appends to the record of starts.
void record(const AudioClip& clip, std::string_view source, PlayKind kind, bool audible);
double gameTime();

// Length of a sound file from its header, without decoding it; nothing when
// the bytes are not a sound file this game reads.
std::optional<double> wavDuration(std::span<const std::uint8_t> bytes);
std::optional<double> flacDuration(std::span<const std::uint8_t> bytes);

// Interleaved 16-bit samples.
struct Pcm16 {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};
// The samples of a FLAC file of the kind the music writer makes: 16 bits,
// one or two channels stored independently, constant, verbatim or fixed
// predictor subframes with Rice residuals. Nothing when the file is another
// kind of FLAC, is damaged (a header or frame check fails) or ends early.
std::optional<Pcm16> decodeFlac(std::span<const std::uint8_t> bytes);

// Device copies of a clip's samples, converted once to the device's format
// (null when no device is open or the bytes do not decode).
std::unique_ptr<DeviceSamples> decodeForDevice(std::span<const std::uint8_t> bytes);
std::unique_ptr<DeviceSamples> decodeFileForDevice(const std::string& file);

}  // namespace vl::audio
