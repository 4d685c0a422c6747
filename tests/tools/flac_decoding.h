#pragma once
// FLAC files as the tests read them: STREAMINFO parsed by hand, and the
// samples as SDL_mixer decodes them for a device opened at the file's own
// rate and channels, so nothing is converted on the way.
#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace vl::test {

struct FlacInfo {
  bool valid = false;
  int rate = 0;
  int channels = 0;
  int bits = 0;
  std::uint64_t frames = 0;
  std::array<std::uint8_t, 16> md5{};
};

inline FlacInfo readFlacInfo(std::span<const std::uint8_t> b) {
  FlacInfo info;
  // "fLaC", then the first metadata block must be STREAMINFO (type 0, 34 bytes).
  if (b.size() < 42 || std::memcmp(b.data(), "fLaC", 4) != 0 || (b[4] & 0x7f) != 0 ||
      (b[5] << 16 | b[6] << 8 | b[7]) != 34)
    return info;
  const std::uint8_t* s = b.data() + 8;
  info.rate = s[10] << 12 | s[11] << 4 | s[12] >> 4;
  info.channels = ((s[12] >> 1) & 7) + 1;
  info.bits = ((s[12] & 1) << 4 | s[13] >> 4) + 1;
  info.frames = std::uint64_t(s[13] & 15) << 32 | std::uint64_t(s[14]) << 24 | std::uint64_t(s[15]) << 16 |
                std::uint64_t(s[16]) << 8 | s[17];
  std::memcpy(info.md5.data(), s + 18, 16);
  info.valid = true;
  return info;
}

struct Decoded {
  bool ok = false;
  std::string error;
  std::vector<std::int16_t> samples;  // interleaved
};

// Opens (and closes again) the mixer on SDL's dummy driver.
inline Decoded decodeWithMixer(std::span<const std::uint8_t> file, int rate, int channels) {
  Decoded d;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    d.error = SDL_GetError();
    return d;
  }
  if (Mix_OpenAudio(rate, AUDIO_S16SYS, channels, 1024) != 0) {
    d.error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return d;
  }
  Mix_Init(MIX_INIT_FLAC);
  int gotRate = 0, gotChannels = 0;
  Uint16 gotFormat = 0;
  Mix_QuerySpec(&gotRate, &gotFormat, &gotChannels);
  if (gotRate != rate || gotChannels != channels || gotFormat != AUDIO_S16SYS) {
    d.error = "the device opened in another format";
  } else if (Mix_Chunk* chunk =
                 Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1)) {
    d.samples.resize(chunk->alen / 2);
    std::memcpy(d.samples.data(), chunk->abuf, d.samples.size() * 2);
    Mix_FreeChunk(chunk);
    d.ok = true;
  } else {
    d.error = Mix_GetError();
  }
  Mix_Quit();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return d;
}

}  // namespace vl::test
