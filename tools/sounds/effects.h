#pragma once
// The game's sound effects, each synthesised from sines, shaped noise and the
// chime instruments, rendered at kEffectRenderRate. Clips longer than a blip
// are stored as IMA ADPCM to save space; blips stay 16-bit PCM so their
// attacks stay crisp.
#include <string>
#include <vector>

#include "common/audio_dsp.h"

namespace vl::sounds {

constexpr double kEffectRenderRate = 44100.0;

struct Effect {
  std::string name;  // file name without ".wav" under Sounds/
  tools::audio::Buffer samples;
  bool adpcm = false;
};

std::vector<Effect> makeEffects();

}  // namespace vl::sounds
