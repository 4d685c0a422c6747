/*
 * Turns a resource file into a clip that can be played and finds how long it lasts. While a device
 * is open, the file is decoded at once and the length comes from the converted samples. With none
 * open only the header is read, through the WAV chunk walk here or the FLAC reader. A load that
 * fails logs a warning and gives back a default clip.
 */
#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/resource_reader.h"
#include "platform/os/log.h"

namespace vl {
namespace {

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
  return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

bool endsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

namespace audio {

std::optional<double> wavDuration(std::span<const std::uint8_t> b) {
  if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "WAVE")) return std::nullopt;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, samplesPerBlock = 0;
  std::uint32_t rate = 0, factFrames = 0;
  std::optional<std::uint64_t> dataBytes;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    // Cut to the bytes really there: a chunk claiming 1000 bytes with 200 left gives 200, so the
    // field reads below stay inside the buffer.
    const std::size_t have = std::min<std::size_t>(size, b.size() - body);
    if (tagIs(b, at, "fmt ") && have >= 16) {
      format = le16(b, body);
      channels = le16(b, body + 2);
      rate = le32(b, body + 4);
      blockAlign = le16(b, body + 12);
      // ADPCM formats keep their samples per block after the extension size.
      if (have >= 22) samplesPerBlock = le16(b, body + 18);
    } else if (tagIs(b, at, "fact") && have >= 4) {
      factFrames = le32(b, body);
    } else if (tagIs(b, at, "data")) {
      dataBytes = have;  // writers that stream may leave the size too large
    }
    // Chunks are padded to an even length, so a size of 5 moves on by 6.
    at = body + size + (size & 1u);
  }
  if (!dataBytes || rate == 0 || channels == 0 || blockAlign == 0) return std::nullopt;
  double frames = 0;
  const bool adpcm = format == 0x02 || format == 0x11;
  // The stated frame count wins because the block estimate below also counts any padding in the
  // last block.
  if (adpcm && factFrames > 0) {
    frames = factFrames;
  } else if (adpcm) {
    if (samplesPerBlock == 0) return std::nullopt;
    // 4096 bytes in blocks of 1024 with 505 samples each give 4 * 505 = 2020 frames.
    frames = double(*dataBytes) / blockAlign * samplesPerBlock;
  } else if (format == 1 || format == 3 || format == 0xFFFE) {
    // Integer division drops a partial last frame: 10 bytes at 4 per frame count as 2.
    frames = double(*dataBytes / blockAlign);
  } else {
    return std::nullopt;
  }
  return frames / rate;
}

}  // namespace audio

AudioClip AudioClip::load(const std::string& file, std::string name) {
  AudioClip clip;
  const std::vector<std::uint8_t> bytes = readResourceFile(file);
  if (bytes.empty()) {
    log::warn("Audio", "cannot read " + file);
    return clip;
  }
  const bool flac = endsWith(file, ".flac");
  auto samples = std::make_shared<audio::ClipSamples>();
  // Kept so the device backend can decode the file again at first play or after a reopening.
  samples->file = file;
  std::optional<double> seconds;
  if (audio::deviceGeneration() >= 0) {
    samples->device = audio::decodeForDevice(bytes);
    if (samples->device) {
      samples->deviceGeneration = audio::deviceGeneration();
      seconds = samples->device->seconds();
    }
  } else {
    seconds = flac ? audio::flacDuration(bytes) : audio::wavDuration(bytes);
  }
  if (!seconds) {
    log::warn("Audio", "not a sound this game plays: " + file);
    return clip;
  }
  clip.name_ = std::move(name);
  clip.duration_ = static_cast<float>(*seconds);
  clip.samples_ = std::move(samples);
  return clip;
}

// Once no other owner holds the samples, their destructor stops the voices still playing them.
void AudioClip::unload() {
  samples_.reset();
  duration_ = 0;
}

}  // namespace vl
