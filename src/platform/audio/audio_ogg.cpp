// The one translation unit that holds stb_vorbis: the headless backend reads
// an Ogg clip's length with it (the device decodes Ogg through SDL_mixer).
#include <cstdint>
#include <optional>
#include <span>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wtype-limits"
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#include "platform/audio/audio_internal.h"

namespace vl::audio {

std::optional<double> oggDuration(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return std::nullopt;
  const double seconds = stb_vorbis_stream_length_in_seconds(v);
  stb_vorbis_close(v);
  if (seconds <= 0) return std::nullopt;
  return seconds;
}

}  // namespace vl::audio
