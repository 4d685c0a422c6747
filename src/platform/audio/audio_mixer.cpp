// The device backend on SDL_mixer: 16 channels for sources and channel 0,
// reserved, for the music stream. Every clip plays as a decoded chunk, the
// FLAC music loops too: a looping chunk repeats without a gap, and the
// mixer's streaming reader would not take the effects' IMA ADPCM WAVs.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/core/resource_reader.h"
#include "platform/os/log.h"
#include "platform/os/stderr_hush_internal.h"

namespace vl::audio {
namespace {

int gGeneration = -1;
int gOpenings = 0;

int mixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// The chunk of a clip for the open device, decoding it again when the device
// was reopened since it was made.
Mix_Chunk* chunkFor(const AudioClip& clip) {
  ClipSamples* s = clip.samples().get();
  if (!s) return nullptr;
  if (s->deviceGeneration == gGeneration) return s->chunk;  // null: it did not decode
  s->releaseChunk();
  s->chunk = decodeChunkFile(s->file);
  s->deviceGeneration = gGeneration;
  return s->chunk;
}

class MixerBackend final : public Backend {
 public:
  MixerBackend() : serials_(kSourceChannels + 1, 0) {}
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gGeneration = -1;
  }

  VoiceId start(const StartRequest& r) override {
    if (!r.clip) return {};
    Mix_Chunk* chunk = chunkFor(*r.clip);
    if (!chunk) return {};
    int slot = -1;
    if (r.music) {
      slot = 0;
    } else {
      for (int i = 1; i <= kSourceChannels && slot < 0; ++i)
        if (!Mix_Playing(i)) slot = i;
    }
    if (slot < 0) {
      log::debug("Audio", "every channel is busy; " + r.clip->name() + " dropped");
      return {};
    }
    // The volume goes first, so the sound's first samples are not loud.
    Mix_Volume(slot, mixVolume(r.volume));
    if (Mix_PlayChannel(slot, chunk, r.loop ? -1 : 0) < 0) {
      log::debug("Audio", std::string("cannot play ") + r.clip->name() + ": " + Mix_GetError());
      return {};
    }
    serials_[static_cast<std::size_t>(slot)] = ++serial_;
    return {slot, serial_};
  }
  void stop(VoiceId v) override {
    if (owns(v)) Mix_HaltChannel(v.slot);
  }
  void setVolume(VoiceId v, float volume) override {
    if (owns(v)) Mix_Volume(v.slot, mixVolume(volume));
  }
  bool playing(VoiceId v) const override { return owns(v) && Mix_Playing(v.slot); }
  void stopAll() override { Mix_HaltChannel(-1); }
  void pauseAll(bool paused) override { paused ? Mix_Pause(-1) : Mix_Resume(-1); }
  bool headless() const override { return false; }

 private:
  bool owns(VoiceId v) const {
    return v.slot >= 0 && v.slot < static_cast<int>(serials_.size()) &&
           serials_[static_cast<std::size_t>(v.slot)] == v.serial;
  }
  std::vector<unsigned> serials_;
  unsigned serial_ = 0;
};

}  // namespace

ClipSamples::~ClipSamples() { releaseChunk(); }

void ClipSamples::releaseChunk() {
  // Freeing a chunk halts any channel that still plays it.
  if (chunk) Mix_FreeChunk(chunk);
  chunk = nullptr;
  deviceGeneration = -1;
}

int deviceGeneration() { return gGeneration; }

Mix_Chunk* decodeChunk(std::span<const std::uint8_t> bytes) {
  if (gGeneration < 0) return nullptr;
  // FLAC goes through our own reader (audio_flac.cpp says why), then as PCM
  // through SDL's WAV reader like every effect.
  std::vector<std::uint8_t> wav;
  if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "fLaC")) {
    const std::optional<Pcm16> pcm = decodeFlac(bytes);
    if (!pcm) {
      SDL_SetError("not a FLAC file this game reads");
      return nullptr;
    }
    wav = pcmWavFile(*pcm);
    bytes = wav;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

Mix_Chunk* decodeChunkFile(const std::string& file) {
  if (gGeneration < 0) return nullptr;
  const std::vector<std::uint8_t> bytes = readResourceFile(file);
  Mix_Chunk* c = bytes.empty() ? nullptr : decodeChunk(bytes);
  if (!c) log::warn("Audio", "cannot decode " + file + ": " + (bytes.empty() ? "not read" : Mix_GetError()));
  return c;
}

double chunkSeconds(const Mix_Chunk* chunk) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return frameBytes > 0 ? double(chunk->alen) / frameBytes / rate : 0;
}

std::unique_ptr<Backend> makeMixerBackend() {
  std::string failure;
  {
    // ALSA lists every card it fails to find; one line below says it.
    const StderrHush hush;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = SDL_GetError();
    } else if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      failure = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) {
    log::warn("Audio", "no sound device (" + failure + "); the game plays silently");
    return nullptr;
  }
  Mix_AllocateChannels(kSourceChannels + 1);
  Mix_ReserveChannels(1);
  gGeneration = ++gOpenings;
  return std::make_unique<MixerBackend>();
}

}  // namespace vl::audio
