#pragma once
// Ogg Vorbis for the music loops: a tenth of PCM's size at a quality a phone
// speaker cannot tell from the original.
//
// What it does: encodes mono float samples in [-1, 1] with libvorbisenc's
// quality mode into one Ogg stream. The last page's granule position carries
// the exact length, so a decoder returns exactly `samples.size()` frames and a
// loop that fills its length repeats without a gap. SDL_mixer decodes the
// file into a chunk (Mix_LoadWAV), which then repeats sample-exactly.
//
// Rules of use: deterministic (a fixed stream serial, no clock in the
// comments); `quality` from -0.1 (smallest) to 1.0. Returns empty bytes when
// libvorbis refuses the rate or quality.
#include <cstdint>
#include <span>
#include <vector>

namespace vl::tools::audio {

std::vector<std::uint8_t> encodeVorbis(std::span<const float> samples, int rate, float quality);

}  // namespace vl::tools::audio
