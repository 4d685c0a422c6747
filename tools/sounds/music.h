#pragma once
// The game's two music loops, composed here as note tables and rendered by
// the sequencer in tools/common/audio_score.h. Each returns one seamless loop
// at kMusicRenderRate; the generator halves the rate when it writes the file.
// 20 kHz files keep everything up to 9 kHz (all a phone speaker plays) and
// two minutes of music inside the sound budget.
#include "common/audio_dsp.h"

namespace vl::sounds {

constexpr double kMusicRenderRate = 40000.0;
constexpr int kMusicFileRate = 20000;
// Vorbis quality of the loops (libvorbisenc's -0.1 .. 1 scale).
constexpr float kMusicQuality = 0.3f;

// Home screen: bright and light, D major, 128 bpm, 32 bars (A A' B A'').
tools::audio::Buffer homeTheme();

// The 2D side (hub, designer): playful swung groove, F major, 96 bpm,
// 24 bars (A B A').
tools::audio::Buffer studioTheme();

}  // namespace vl::sounds
