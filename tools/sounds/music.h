#pragma once
// The game's two music loops, composed here as note tables and rendered by
// the sequencer in tools/common/audio_score.h. Each returns one seamless loop
// at kMusicRenderRate; the generator halves the rate when it writes the file.
// 20 kHz files keep everything up to 9 kHz (all a phone speaker plays).
#include <cstdint>
#include <vector>

#include "common/audio_dsp.h"

namespace vl::sounds {

constexpr double kMusicRenderRate = 40000.0;
constexpr int kMusicFileRate = 20000;

// Home screen: bright and light, D major, 128 bpm, 32 bars (A A' B A'').
tools::audio::Buffer homeTheme();

// The 2D side (hub, designer): playful swung groove, F major, 96 bpm,
// 24 bars (A B A').
tools::audio::Buffer studioTheme();

// A rendered loop as its file stores it: at kMusicFileRate, clear of full
// scale, in 16 bits. The music's tests compare the decoded files with this.
std::vector<std::int16_t> musicFileSamples(const tools::audio::Buffer& rendered);

}  // namespace vl::sounds
