// The device backend: SDL's audio device, opened at 44100 Hz, 16-bit stereo,
// and fed by the game's own mixer (audio_mix.h) from SDL's audio thread.
// Voice 0 is the music's, 1..16 the sources'. Every clip plays from a copy
// converted to the device's format once, when it is decoded, so mixing is
// only adding: the FLAC music loops too, repeating without a gap.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/resource_reader.h"
#include "platform/os/log.h"
#include "platform/os/stderr_hush_internal.h"

namespace vl::audio {
namespace {

class DeviceBackend;

std::string sdlError() {
  const std::string e = SDL_GetError();
  return e.empty() ? "no reason given" : e;
}

int gGeneration = -1;
int gOpenings = 0;
DeviceBackend* gDevice = nullptr;  // the open device, for clips that go

// Holds SDL's audio thread out of the mixer while the frame thread changes
// voices: the thread only takes it to mix one buffer.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

// The device copy of a clip for the open device, decoding it again when the
// device was reopened since it was made.
const DeviceSamples* samplesFor(const AudioClip& clip) {
  ClipSamples* s = clip.samples().get();
  if (!s) return nullptr;
  if (s->deviceGeneration == gGeneration) return s->device.get();  // null: it did not decode
  s->releaseDevice();
  s->device = decodeFileForDevice(s->file);
  s->deviceGeneration = gGeneration;
  return s->device.get();
}

class DeviceBackend final : public Backend {
 public:
  DeviceBackend() : serials_(VoiceMixer::kVoices, 0) {}
  ~DeviceBackend() override {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the audio thread
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gGeneration = -1;
    gDevice = nullptr;
  }
  DeviceBackend(const DeviceBackend&) = delete;
  DeviceBackend& operator=(const DeviceBackend&) = delete;

  // SDL's failure, or empty once the device is open and running.
  std::string open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return sdlError();
    sdlAudio_ = true;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    want.callback = &DeviceBackend::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for hardware of another format, so
    // the mixer and every clip stay in this one.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return sdlError();
    SDL_PauseAudioDevice(device_, 0);
    return {};
  }

  VoiceId start(const StartRequest& r) override {
    if (!r.clip) return {};
    const DeviceSamples* samples = samplesFor(*r.clip);
    if (!samples) return {};
    const DeviceLock lock(device_);
    int slot = -1;
    if (r.music) {
      slot = 0;
    } else {
      for (int i = 1; i < VoiceMixer::kVoices && slot < 0; ++i)
        if (!mixer_.playing(i)) slot = i;
    }
    if (slot < 0) {
      log::debug("Audio", "every channel is busy; " + r.clip->name() + " dropped");
      return {};
    }
    mixer_.start(slot, *samples, mixVolume(r.volume), r.loop);
    serials_[static_cast<std::size_t>(slot)] = ++serial_;
    return {slot, serial_};
  }
  void stop(VoiceId v) override {
    if (!owns(v)) return;
    const DeviceLock lock(device_);
    mixer_.stop(v.slot);
  }
  void setVolume(VoiceId v, float volume) override {
    if (!owns(v)) return;
    const DeviceLock lock(device_);
    mixer_.setVolume(v.slot, mixVolume(volume));
  }
  bool playing(VoiceId v) const override {
    if (!owns(v)) return false;
    const DeviceLock lock(device_);
    return mixer_.playing(v.slot);
  }
  void stopAll() override {
    const DeviceLock lock(device_);
    mixer_.stopAll();
  }
  void pauseAll(bool paused) override {
    const DeviceLock lock(device_);
    mixer_.pauseAll(paused);
  }
  bool headless() const override { return false; }

  void forget(const DeviceSamples& samples) {
    const DeviceLock lock(device_);
    mixer_.stopClip(samples);
  }

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes) {
    static_cast<DeviceBackend*>(self)->mixer_.mix(
        {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t)});
  }
  bool owns(VoiceId v) const {
    return v.slot >= 0 && v.slot < static_cast<int>(serials_.size()) &&
           serials_[static_cast<std::size_t>(v.slot)] == v.serial;
  }

  bool sdlAudio_ = false;
  SDL_AudioDeviceID device_ = 0;
  VoiceMixer mixer_;  // under the device's lock
  std::vector<unsigned> serials_;
  unsigned serial_ = 0;
};

// Interleaved samples of any format SDL reads, as the device plays them.
std::unique_ptr<DeviceSamples> convert(const SDL_AudioSpec& from, const Uint8* data, Uint32 bytes) {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, from.format, from.channels, from.freq, AUDIO_S16SYS, kDeviceChannels, kSampleRate) < 0)
    return nullptr;
  // Whole frames only.
  const Uint32 frameBytes = SDL_AUDIO_BITSIZE(from.format) / 8 * from.channels;
  if (frameBytes == 0) return nullptr;
  bytes -= bytes % frameBytes;
  auto out = std::make_unique<DeviceSamples>();
  const std::size_t room = std::size_t(bytes) * std::max(cvt.len_mult, 1);
  out->samples.resize((room + 1) / sizeof(std::int16_t));
  std::memcpy(out->samples.data(), data, bytes);
  cvt.buf = reinterpret_cast<Uint8*>(out->samples.data());
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  const std::size_t converted = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
  out->samples.resize(converted / sizeof(std::int16_t));
  out->samples.shrink_to_fit();
  return out;
}

}  // namespace

ClipSamples::ClipSamples() = default;
ClipSamples::~ClipSamples() { releaseDevice(); }

void ClipSamples::releaseDevice() {
  // A voice still playing these samples stops before they go.
  if (device && gDevice) gDevice->forget(*device);
  device.reset();
  deviceGeneration = -1;
}

int deviceGeneration() { return gGeneration; }

std::unique_ptr<DeviceSamples> decodeForDevice(std::span<const std::uint8_t> bytes) {
  if (gGeneration < 0) return nullptr;
  // FLAC goes through our own reader (audio_flac.cpp says why); every other
  // file through SDL's WAV reader, PCM or IMA ADPCM.
  if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "fLaC")) {
    const std::optional<Pcm16> pcm = decodeFlac(bytes);
    if (!pcm) {
      SDL_SetError("not a FLAC file this game reads");
      return nullptr;
    }
    SDL_AudioSpec from{};
    from.format = AUDIO_S16SYS;
    from.channels = static_cast<Uint8>(pcm->channels);
    from.freq = pcm->rate;
    return convert(from, reinterpret_cast<const Uint8*>(pcm->samples.data()),
                   static_cast<Uint32>(pcm->samples.size() * sizeof(std::int16_t)));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_AudioSpec from{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &from, &data, &length)) return nullptr;
  std::unique_ptr<DeviceSamples> out = convert(from, data, length);
  SDL_FreeWAV(data);
  return out;
}

std::unique_ptr<DeviceSamples> decodeFileForDevice(const std::string& file) {
  if (gGeneration < 0) return nullptr;
  const std::vector<std::uint8_t> bytes = readResourceFile(file);
  std::unique_ptr<DeviceSamples> s = bytes.empty() ? nullptr : decodeForDevice(bytes);
  if (!s) log::warn("Audio", "cannot decode " + file + ": " + (bytes.empty() ? "not read" : SDL_GetError()));
  return s;
}

std::unique_ptr<Backend> makeDeviceBackend() {
  std::string failure;
  auto device = std::make_unique<DeviceBackend>();
  {
    // ALSA lists every card it fails to find; one line below says it.
    const StderrHush hush;
    failure = device->open();
  }
  if (!failure.empty()) {
    // Its destructor closes what opened and quits SDL's audio again.
    device.reset();
    log::warn("Audio", "no sound device (" + failure + "); the game plays silently");
    return nullptr;
  }
  gGeneration = ++gOpenings;
  gDevice = device.get();
  return device;
}

}  // namespace vl::audio
