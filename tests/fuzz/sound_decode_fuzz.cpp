// The sound readers on any bytes: a FLAC file that decodes holds exactly the
// samples its header promises, and its length reads the same without decoding.
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/audio/audio_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace vl;
  fuzz::quietLog();
  const std::span<const std::uint8_t> bytes{data, size};
  (void)audio::wavDuration(bytes);
  const std::optional<double> seconds = audio::flacDuration(bytes);
  const std::optional<audio::Pcm16> pcm = audio::decodeFlac(bytes);
  if (!pcm) return 0;
  fuzz::require(seconds.has_value(), "a decoded file has a length");
  fuzz::require(pcm->channels >= 1 && pcm->channels <= 2 && pcm->rate > 0, "one or two channels at a rate");
  const auto frames = static_cast<long long>(pcm->samples.size() / static_cast<std::size_t>(pcm->channels));
  fuzz::require(pcm->samples.size() % static_cast<std::size_t>(pcm->channels) == 0 &&
                    std::llround(*seconds * pcm->rate) == frames,
                "the samples are exactly as many as the header says");
  return 0;
}
