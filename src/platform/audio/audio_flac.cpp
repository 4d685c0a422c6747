// The FLAC reader for the music loops. SDL_mixer could decode them itself,
// but its music decoders convert to the device's rate through a stream that
// is not flushed when a whole file becomes a chunk: the last 25 to 30 ms of
// a loop went missing and the seam jumped. So the game decodes its own
// files here and converts the plain PCM to the device's format whole, as it
// does every effect (audio_device.cpp).
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/flac_checksums.h"

namespace vl::audio {
namespace {

constexpr int kBits = 16;
// Longer than any loop the game ships (10 minutes of 48 kHz stereo); a
// header that claims more is not one of our files.
constexpr std::uint64_t kMostSamples = 48000ull * 600 * 2;

// Reads bits most significant first; reading past the end clears `ok` and
// gives zeros, so a damaged file ends in a failed check, never a stray read.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> b, std::size_t byte) : b_(b), bit_(byte * 8) {}
  std::uint32_t read(int n) {
    if (bit_ + static_cast<std::size_t>(n) > b_.size() * 8) {
      ok_ = false;
      bit_ = b_.size() * 8;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++bit_) v = v << 1 | ((b_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
    return v;
  }
  std::int32_t readSigned(int n) {
    const std::uint32_t v = read(n);
    return static_cast<std::int32_t>(v << (32 - n)) >> (32 - n);
  }
  // Zero bits up to the next one (the unary part of a Rice code).
  std::uint32_t readUnary() {
    std::uint32_t zeros = 0;
    while (ok_ && read(1) == 0) ++zeros;
    return zeros;
  }
  void alignToByte() { bit_ = (bit_ + 7) / 8 * 8; }
  std::size_t byte() const { return bit_ / 8; }
  bool ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t bit_;
  bool ok_ = true;
};

using flac::crc8;
using flac::crc16;

struct StreamInfo {
  std::uint32_t rate = 0;
  int channels = 0;
  int bits = 0;
  std::uint64_t frames = 0;
  std::size_t audioStart = 0;  // the first frame's byte
};

std::optional<StreamInfo> readStreamInfo(std::span<const std::uint8_t> b) {
  // "fLaC", then STREAMINFO, which must come first (34 bytes or more).
  if (b.size() < 42 || std::memcmp(b.data(), "fLaC", 4) != 0 || (b[4] & 0x7f) != 0 ||
      (std::size_t{b[5]} << 16 | std::size_t{b[6]} << 8 | b[7]) < 34)
    return std::nullopt;
  StreamInfo info;
  BitReader r(b, 8);
  r.read(16 + 16 + 24 + 24);  // block and frame sizes
  info.rate = r.read(20);
  info.channels = static_cast<int>(r.read(3)) + 1;
  info.bits = static_cast<int>(r.read(5)) + 1;
  info.frames = std::uint64_t{r.read(4)} << 32 | r.read(32);
  // Further metadata blocks (tags, pictures, padding) are skipped.
  std::size_t at = 4;
  for (bool last = false; !last;) {
    if (at + 4 > b.size()) return std::nullopt;
    last = (b[at] & 0x80) != 0;
    at += 4 + (std::size_t{b[at + 1]} << 16 | std::size_t{b[at + 2]} << 8 | b[at + 3]);
  }
  info.audioStart = at;
  if (!r.ok() || info.rate == 0 || info.frames == 0) return std::nullopt;
  return info;
}

std::uint32_t blockSize(std::uint32_t code, BitReader& r) {
  if (code == 1) return 192;
  if (code >= 2 && code <= 5) return 576u << (code - 2);
  if (code == 6) return r.read(8) + 1;
  if (code == 7) return r.read(16) + 1;
  if (code >= 8) return 256u << (code - 8);
  return 0;  // reserved
}

// One channel of one frame into `out`; false when it is not a subframe this
// reader takes (LPC, wasted bits, escaped partitions) or is damaged.
bool readSubframe(BitReader& r, std::span<std::int32_t> out) {
  const std::size_t n = out.size();
  if (r.read(1) != 0) return false;
  const std::uint32_t type = r.read(6);
  if (r.read(1) != 0) return false;  // wasted bits: our writer never uses them
  if (type == 0) {
    const std::int32_t v = r.readSigned(kBits);
    for (std::int32_t& x : out) x = v;
    return r.ok();
  }
  if (type == 1) {
    for (std::int32_t& x : out) x = r.readSigned(kBits);
    return r.ok();
  }
  if (type < 8 || type > 12) return false;
  const std::size_t order = type - 8;
  if (order > n) return false;
  for (std::size_t i = 0; i < order; ++i) out[i] = r.readSigned(kBits);
  const std::uint32_t method = r.read(2);
  if (method > 1) return false;
  const int parameterBits = method == 0 ? 4 : 5;
  const std::uint32_t escape = (1u << parameterBits) - 1;
  const std::uint32_t partitionOrder = r.read(4);
  const std::size_t size = n >> partitionOrder;
  if ((size << partitionOrder) != n || size < order || (partitionOrder > 0 && size == order)) return false;
  std::size_t i = order;
  for (std::size_t p = 0; p < (std::size_t{1} << partitionOrder); ++p) {
    const std::uint32_t k = r.read(parameterBits);
    if (k == escape) return false;
    for (const std::size_t end = (p + 1) * size; i < end; ++i) {
      const std::uint64_t u = std::uint64_t{r.readUnary()} << k | r.read(static_cast<int>(k));
      if (!r.ok() || u >= (1u << 22)) return false;  // 16 bits through an order-4 predictor stay below
      const auto residual = static_cast<std::int64_t>(u >> 1) ^ -static_cast<std::int64_t>(u & 1);
      const std::int64_t x1 = i >= 1 ? out[i - 1] : 0, x2 = i >= 2 ? out[i - 2] : 0;
      const std::int64_t x3 = i >= 3 ? out[i - 3] : 0, x4 = i >= 4 ? out[i - 4] : 0;
      std::int64_t predicted = 0;
      switch (order) {
        case 0: predicted = 0; break;
        case 1: predicted = x1; break;
        case 2: predicted = 2 * x1 - x2; break;
        case 3: predicted = 3 * x1 - 3 * x2 + x3; break;
        default: predicted = 4 * x1 - 6 * x2 + 4 * x3 - x4; break;
      }
      const std::int64_t v = predicted + residual;
      if (v < -32768 || v > 32767) return false;
      out[i] = static_cast<std::int32_t>(v);
    }
  }
  return r.ok();
}

}  // namespace

std::optional<double> flacDuration(std::span<const std::uint8_t> bytes) {
  const std::optional<StreamInfo> info = readStreamInfo(bytes);
  if (!info) return std::nullopt;
  return double(info->frames) / info->rate;
}

std::optional<Pcm16> decodeFlac(std::span<const std::uint8_t> b) {
  const std::optional<StreamInfo> info = readStreamInfo(b);
  if (!info || info->bits != kBits || info->channels > 2 ||
      info->frames * static_cast<std::uint64_t>(info->channels) > kMostSamples)
    return std::nullopt;
  const auto channels = static_cast<std::size_t>(info->channels);
  Pcm16 pcm{static_cast<int>(info->rate), info->channels, {}};
  // Grown frame by frame, not reserved: a damaged header costs only what
  // its frames really hold.
  const std::size_t want = static_cast<std::size_t>(info->frames) * channels;
  std::vector<std::int32_t> channel;
  std::size_t at = info->audioStart;
  while (pcm.samples.size() < want) {
    BitReader r(b, at);
    if (r.read(15) != 0x7ffc) return std::nullopt;  // sync code and its reserved bit
    r.read(1);                                      // fixed or variable block sizes: both read alike
    const std::uint32_t sizeCode = r.read(4), rateCode = r.read(4);
    const std::uint32_t assignment = r.read(4), sampleSize = r.read(3);
    if (r.read(1) != 0 || assignment != channels - 1 || (sampleSize != 0 && sampleSize != 4)) return std::nullopt;
    // The frame number: a UTF-8-like code whose first byte says its length.
    const std::uint32_t lead = r.read(8);
    int tail = 0;
    while (tail < 7 && (lead << tail & 0x80)) ++tail;
    if (tail == 1 || tail == 7) return std::nullopt;
    for (int i = 1; i < tail; ++i)
      if (r.read(8) >> 6 != 2) return std::nullopt;
    const std::uint32_t n = blockSize(sizeCode, r);
    if (rateCode == 12) r.read(8);
    if (rateCode == 13 || rateCode == 14) r.read(16);
    if (n == 0 || rateCode == 15 || !r.ok()) return std::nullopt;
    if (crc8(b.subspan(at, r.byte() - at)) != r.read(8)) return std::nullopt;

    std::vector<std::int16_t> frame(n * channels);
    channel.resize(n);
    for (std::size_t c = 0; c < channels; ++c) {
      if (!readSubframe(r, channel)) return std::nullopt;
      for (std::size_t i = 0; i < n; ++i) frame[i * channels + c] = static_cast<std::int16_t>(channel[i]);
    }
    r.alignToByte();
    const std::size_t end = r.byte();
    if (!r.ok() || crc16(b.subspan(at, end - at)) != r.read(16) || !r.ok()) return std::nullopt;
    at = end + 2;
    const std::size_t room = want - pcm.samples.size();
    pcm.samples.insert(pcm.samples.end(), frame.begin(),
                       frame.begin() + static_cast<std::ptrdiff_t>(std::min(room, frame.size())));
  }
  return pcm;
}

}  // namespace vl::audio
