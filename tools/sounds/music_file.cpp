/*
 * Halves a loop's sample rate and quantises it to 16 bits.
 */
#include "common/audio_wav.h"
#include "sounds/music.h"

namespace vl::sounds {

std::vector<std::int16_t> musicFileSamples(const tools::audio::Buffer& rendered) {
  using namespace tools::audio;
  Buffer x = decimate2(rendered, true);
  // Comes after decimation, because resampling can raise peaks.
  keepHeadroom(x, -1.0f);
  return toPcm16(x);
}

}  // namespace vl::sounds
