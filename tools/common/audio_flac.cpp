/*
 * Encodes interleaved 16-bit samples as a FLAC stream in memory and computes the MD5 digest its
 * header carries. encodeFlac() writes the marker and STREAMINFO, then calls putFrame() for each
 * block of up to 4096 samples per channel. putFrame() splits the channels and hands each to
 * putSubframe(), which tries the fixed predictors, has planRice() price their residuals and writes
 * the cheapest form. Everything is appended to one byte vector, and the checksums cover the bytes
 * already there, so the order of writing matters. Only the smallest and largest frame sizes are
 * patched in afterwards.
 */
#include "common/audio_flac.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "platform/audio/flac_checksums.h"

namespace vl::tools::audio {

namespace {

constexpr int kBlock = 4096;
constexpr int kBits = 16;
constexpr int kMaxOrder = 4;
// A full block splits into at most 256 partitions of 16 samples.
constexpr int kMaxPartitionOrder = 8;
constexpr int kMaxRiceParameter = 14;  // the 4-bit parameter field; 15 is the escape code

// Bits appended most significant first, as FLAC stores everything.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  // Up to 32 bits at a time.
  void put(std::uint32_t value, int bits) {
    if (bits == 0) return;
    // The mask cuts sign bits and unwanted high bits off value. 32 has its own case because
    // shifting a 32-bit 1 by 32 is undefined. At most 7 + 32 bits are waiting here, so the 64-bit
    // accumulator never loses an unwritten one.
    acc_ = (acc_ << bits) | (value & (bits == 32 ? 0xffffffffu : (1u << bits) - 1));
    pending_ += bits;
    while (pending_ >= 8) {
      pending_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(acc_ >> pending_));
    }
  }
  // The mask in put() leaves the two's complement form: -1 in 16 bits becomes 0xffff.
  void putSigned(std::int32_t value, int bits) { put(static_cast<std::uint32_t>(value), bits); }
  // `zeros` zero bits, then a one: the unary part of a Rice code.
  void putUnary(std::uint32_t zeros) {
    // Splits long runs to stay within put()'s limit. For 40 zeros it writes 31, then the value 1
    // in 10 bits, which is nine zeros and the one.
    for (; zeros >= 31; zeros -= 31) put(0, 31);
    put(1, static_cast<int>(zeros) + 1);
  }
  void alignToByte() {
    // Fills up with zero bits, and does nothing on a byte boundary. No destructor does this, so a
    // caller whose bits don't end on a whole byte must call it or lose the last ones.
    if (pending_ > 0) put(0, 8 - pending_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  // How many low bits of acc_ are still unwritten: 0 to 7 between calls.
  int pending_ = 0;
};

using flac::crc8;
using flac::crc16;

// The frame number in the header's UTF-8-like code.
void putFrameNumber(std::vector<std::uint8_t>& out, std::uint32_t n) {
  if (n < 0x80) {
    out.push_back(static_cast<std::uint8_t>(n));
    return;
  }
  // Counts the continuation bytes. With tail of them the code holds 5 * tail + 6 bits, so one is
  // enough below 2048.
  int tail = 1;
  while (tail < 6 && n >= (1u << (5 * tail + 6))) ++tail;
  // The first byte has tail + 1 leading ones, then the top bits of n; each later byte carries six
  // more. For n = 300, tail is 1 and the bytes are 0xc4 0xac.
  out.push_back(static_cast<std::uint8_t>((0xff00u >> (tail + 1)) | (n >> (6 * tail))));
  for (int i = tail - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(0x80 | ((n >> (6 * i)) & 0x3f)));
}

// The header's sample-rate code, with the extra bytes it needs at the end.
struct RateCode {
  unsigned code = 0;
  std::uint32_t extra = 0;
  int extraBits = 0;
};
RateCode rateCode(int rate) {
  constexpr std::pair<int, unsigned> kCommon[] = {
      {88200, 1}, {176400, 2}, {192000, 3}, {8000, 4},  {16000, 5},  {22050, 6},
      {24000, 7}, {32000, 8},  {44100, 9},  {48000, 10}, {96000, 11}};
  for (const auto& [r, code] : kCommon)
    if (r == rate) return {code, 0, 0};
  // Code 13 stores the rate in Hz and 14 in tens of Hz, both in 16 bits: 11025 goes out as it is,
  // 352800 as 35280.
  const auto u = static_cast<std::uint32_t>(rate);
  if (u < 65536) return {13, u, 16};
  if (u % 10 == 0 && u / 10 < 65536) return {14, u / 10, 16};
  return {0, 0, 0};  // the decoder takes STREAMINFO's
}

std::uint32_t zigzag(std::int32_t r) {
  // Folds the sign into the lowest bit so small values of either sign stay small: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  return (static_cast<std::uint32_t>(r) << 1) ^ static_cast<std::uint32_t>(r >> 31);
}

// Residual of the fixed predictor of `order` at sample i (i >= order).
std::int32_t fixedResidual(std::span<const std::int32_t> x, std::size_t i, int order) {
  // Each order takes the difference of the one below it once more, so order 2 turns the ramp 10,
  // 20, 30 into 30 - 40 + 10 = 0. From 16-bit samples even order 4 stays within 16 * 32768, far
  // inside 32 bits.
  switch (order) {
    case 0: return x[i];
    case 1: return x[i] - x[i - 1];
    case 2: return x[i] - 2 * x[i - 1] + x[i - 2];
    case 3: return x[i] - 3 * x[i - 1] + 3 * x[i - 2] - x[i - 3];
    default: return x[i] - 4 * x[i - 1] + 6 * x[i - 2] - 4 * x[i - 3] + x[i - 4];
  }
}

// The cheapest Rice coding of one predictor's residual: the partition order
// and each partition's parameter.
struct RicePlan {
  std::uint64_t bits = std::numeric_limits<std::uint64_t>::max();
  int partitionOrder = 0;
  std::vector<int> parameters;
};

// Prices every split from the finest to the whole block and keeps the cheapest. u holds the
// zigzagged residuals and starts at sample order, hence u[i - order]. The samples are scanned only
// once: coarser splits add up the sums of the fine partitions they join.
RicePlan planRice(std::span<const std::uint32_t> u, std::size_t n, int order) {
  // The finest split: every partition a whole part of the block, the first
  // one holding at least the warm-up samples' place.
  int finest = 0;
  // Goes one level finer while the block still divides evenly and the first partition keeps at
  // least one residual. 4096 samples reach level 8; 1000 stop at level 3, as 1000 is no multiple
  // of 16.
  while (finest < kMaxPartitionOrder && n % (std::size_t{2} << finest) == 0 &&
         (n >> (finest + 1)) > static_cast<std::size_t>(order))
    ++finest;
  const std::size_t parts = std::size_t{1} << finest, size = n >> finest;
  // sums[p][k]: what the samples of fine partition p cost beyond k + 1 bits each.
  std::vector<std::array<std::uint64_t, kMaxRiceParameter + 1>> sums(parts);
  std::vector<std::uint64_t> counts(parts, 0);
  for (std::size_t i = static_cast<std::size_t>(order); i < n; ++i) {
    const std::size_t p = i / size;
    ++counts[p];
    // A value u costs u >> k zeros, a stop bit and k low bits: 19 with k = 3 takes 2 + 1 + 3 = 6.
    // Only the zeros depend on the value, so the k + 1 part is added later from the count.
    for (int k = 0; k <= kMaxRiceParameter; ++k) sums[p][static_cast<std::size_t>(k)] += u[i - order] >> k;
  }
  RicePlan best;
  for (int level = finest; level >= 0; --level) {
    const std::size_t merged = std::size_t{1} << (finest - level);
    RicePlan plan;
    plan.partitionOrder = level;
    plan.bits = 2 + 4;  // coding method and partition order
    for (std::size_t first = 0; first < parts; first += merged) {
      std::array<std::uint64_t, kMaxRiceParameter + 1> sum{};
      std::uint64_t count = 0;
      for (std::size_t p = first; p < first + merged; ++p) {
        count += counts[p];
        for (std::size_t k = 0; k < sum.size(); ++k) sum[k] += sums[p][k];
      }
      std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
      int parameter = 0;
      for (int k = 0; k <= kMaxRiceParameter; ++k) {
        const std::uint64_t bits = count * static_cast<std::uint64_t>(k + 1) + sum[static_cast<std::size_t>(k)];
        // On a tie the smaller parameter stays.
        if (bits < cheapest) {
          cheapest = bits;
          parameter = k;
        }
      }
      // Each partition also pays for its 4-bit parameter field, which is what makes fine splits
      // lose when their parameters hardly differ.
      plan.bits += 4 + cheapest;
      plan.parameters.push_back(parameter);
    }
    if (plan.bits < best.bits) best = std::move(plan);
  }
  return best;
}

void putSubframe(BitWriter& w, std::span<const std::int32_t> x) {
  const std::size_t n = x.size();
  // Also catches a block of one sample. x must not be empty, since x[0] is written next.
  if (std::all_of(x.begin(), x.end(), [&](std::int32_t v) { return v == x[0]; })) {
    w.put(0b00000000, 8);  // CONSTANT, no wasted bits
    w.putSigned(x[0], kBits);
    return;
  }
  const std::uint64_t verbatimBits = static_cast<std::uint64_t>(n) * kBits;
  int bestOrder = -1;
  RicePlan best;
  std::vector<std::uint32_t> bestResidual, residual;
  // The order stays below n, so at least one residual is left to code.
  for (int order = 0; order <= kMaxOrder && static_cast<std::size_t>(order) < n; ++order) {
    residual.clear();
    for (std::size_t i = static_cast<std::size_t>(order); i < n; ++i) residual.push_back(zigzag(fixedResidual(x, i, order)));
    RicePlan plan = planRice(residual, n, order);
    // The warm-up samples are stored raw and count towards the price, so a higher order has to
    // earn them back.
    plan.bits += static_cast<std::uint64_t>(order) * kBits;
    if (plan.bits < best.bits) {
      best = std::move(plan);
      bestOrder = order;
      // best refers to these residuals, so the two must change together. The swap also hands the
      // old storage to the next round.
      bestResidual.swap(residual);
    }
  }
  // Bounds the subframe at 16 bits a sample plus its header byte, even for noise. Neither price
  // includes that byte, so the comparison is fair.
  if (bestOrder < 0 || best.bits >= verbatimBits) {
    w.put(0b00000010, 8);  // VERBATIM
    for (std::int32_t v : x) w.putSigned(v, kBits);
    return;
  }
  // The order sits above the wasted-bits flag in bit 0: order 2 gives 0b00010100.
  w.put(static_cast<std::uint32_t>(0b00010000 | (bestOrder << 1)), 8);  // FIXED of the order
  for (int i = 0; i < bestOrder; ++i) w.putSigned(x[static_cast<std::size_t>(i)], kBits);
  w.put(0, 2);  // Rice with 4-bit parameters
  w.put(static_cast<std::uint32_t>(best.partitionOrder), 4);
  const std::size_t size = n >> best.partitionOrder;
  std::size_t at = 0;
  for (std::size_t p = 0; p < best.parameters.size(); ++p) {
    const int k = best.parameters[p];
    w.put(static_cast<std::uint32_t>(k), 4);
    // The warm-up samples take their places in the first partition, which therefore holds fewer
    // residuals: with size 16 and order 2 it codes 14. This must match how planRice() counted.
    const std::size_t count = p == 0 ? size - static_cast<std::size_t>(bestOrder) : size;
    for (std::size_t i = 0; i < count; ++i, ++at) {
      const std::uint32_t u = bestResidual[at];
      // The quotient goes out in unary, then put() masks u down to its k low bits. With k = 0 the
      // second call writes nothing.
      w.putUnary(u >> k);
      w.put(u, k);
    }
  }
}

void putFrame(std::vector<std::uint8_t>& out, std::span<const std::int16_t> interleaved, int channels,
              std::uint32_t number, RateCode rate) {
  const std::size_t start = out.size();
  const std::size_t n = interleaved.size() / static_cast<std::size_t>(channels);
  // Code 12 stands for 4096 itself. 6 and 7 announce n - 1 in one or two bytes after the frame
  // number, so 256 still fits in one byte as 255. Only the last block can be short.
  const unsigned sizeCode = n == kBlock ? 12u : n <= 256 ? 6u : 7u;
  out.push_back(0xff);
  out.push_back(0xf8);  // sync code, fixed block size
  out.push_back(static_cast<std::uint8_t>(sizeCode << 4 | rate.code));
  // Channels stored independently; 16 bits a sample.
  out.push_back(static_cast<std::uint8_t>((channels - 1) << 4 | 0b1000));
  putFrameNumber(out, number);
  if (sizeCode == 6) out.push_back(static_cast<std::uint8_t>(n - 1));
  if (sizeCode == 7) {
    out.push_back(static_cast<std::uint8_t>((n - 1) >> 8));
    out.push_back(static_cast<std::uint8_t>(n - 1));
  }
  if (rate.extraBits == 16) {
    out.push_back(static_cast<std::uint8_t>(rate.extra >> 8));
    out.push_back(static_cast<std::uint8_t>(rate.extra));
  }
  // Covers the header from the sync code on, so it has to come after the last header byte and
  // before any subframe.
  out.push_back(crc8(std::span(out).subspan(start)));

  BitWriter w(out);
  std::vector<std::int32_t> channel(n);
  for (int c = 0; c < channels; ++c) {
    // Picks out one channel: in stereo, sample i of channel 1 sits at 2i + 1.
    for (std::size_t i = 0; i < n; ++i) channel[i] = interleaved[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    putSubframe(w, channel);
  }
  // Subframes follow each other without padding, so only the frame's end is aligned. The CRC below
  // reads whole bytes from out and would miss bits still held in the writer.
  w.alignToByte();
  const std::uint16_t crc = crc16(std::span(out).subspan(start));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> encodeFlac(std::span<const std::int16_t> interleaved, int rate, int channels) {
  assert((channels == 1 || channels == 2) && "the music writer stores mono or stereo");
  assert(rate > 0 && rate <= 655350 && "a FLAC sample rate is 1 to 655350 Hz");
  assert(interleaved.size() % static_cast<std::size_t>(channels) == 0 && "every frame has all its channels");
  const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
  const RateCode code = rateCode(rate);

  std::vector<std::uint8_t> out = {'f', 'L', 'a', 'C'};
  // The only metadata block, STREAMINFO (34 bytes); the frame sizes are
  // filled in once the frames are written.
  out.insert(out.end(), {0x80, 0, 0, 34});
  // An index, not a pointer, because out may move as it grows.
  const std::size_t info = out.size();
  {
    // The fields add up to 144 bits, or 18 bytes, so the writer ends on a byte boundary without
    // aligning. The 16-byte digest completes the 34.
    BitWriter w(out);
    w.put(kBlock, 16);
    w.put(kBlock, 16);
    // Placeholders for the smallest and largest frame size; 0 means unknown in FLAC.
    w.put(0, 24);
    w.put(0, 24);
    w.put(static_cast<std::uint32_t>(rate), 20);
    w.put(static_cast<std::uint32_t>(channels - 1), 3);
    w.put(kBits - 1, 5);
    // The 36-bit sample count goes out as its top 4 bits, then the low 32. Widening first keeps
    // the shift by 32 defined where size_t has only 32 bits.
    w.put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames) >> 32), 4);
    w.put(static_cast<std::uint32_t>(frames), 32);
  }
  std::vector<std::uint8_t> little;  // the samples as MD5 sees them: little-endian, interleaved
  little.reserve(interleaved.size() * 2);
  for (std::int16_t v : interleaved) {
    const auto u = static_cast<std::uint16_t>(v);
    little.push_back(static_cast<std::uint8_t>(u));
    little.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  // Taken over the samples before encoding, so a decoder can check its own output against it.
  const auto digest = md5(little);
  out.insert(out.end(), digest.begin(), digest.end());

  std::size_t smallest = std::numeric_limits<std::size_t>::max(), largest = 0;
  std::uint32_t number = 0;
  for (std::size_t at = 0; at < frames; at += kBlock, ++number) {
    const std::size_t n = std::min<std::size_t>(kBlock, frames - at);
    const std::size_t before = out.size();
    putFrame(out, interleaved.subspan(at * static_cast<std::size_t>(channels), n * static_cast<std::size_t>(channels)),
             channels, number, code);
    smallest = std::min(smallest, out.size() - before);
    largest = std::max(largest, out.size() - before);
  }
  // Without samples no frame is written, largest stays 0 and the fields keep their zeros.
  if (largest > 0) {
    for (int i = 0; i < 3; ++i) {
      // The two block sizes take the first 4 bytes, so these 24-bit fields start at offsets 4 and
      // 7, highest byte first.
      out[info + 4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(smallest >> (16 - 8 * i));
      out[info + 7 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(largest >> (16 - 8 * i));
    }
  }
  return out;
}

std::array<std::uint8_t, 16> md5(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint32_t kShift[64] = {
      7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
      14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
      4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  // floor(abs(sin(i + 1)) * 2^32), written out so no floating point is involved.
  static constexpr std::uint32_t kSine[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  const std::uint64_t bitLength = static_cast<std::uint64_t>(bytes.size()) * 8;
  // Pads to 8 bytes short of a multiple of 64, then adds the length in bits, lowest byte first.
  // Three bytes become 3 + 1 + 52 + 8 = 64; 56 bytes no longer fit in one block and take two.
  data.push_back(0x80);
  while (data.size() % 64 != 56) data.push_back(0);
  for (int i = 0; i < 8; ++i) data.push_back(static_cast<std::uint8_t>(bitLength >> (8 * i)));

  for (std::size_t block = 0; block < data.size(); block += 64) {
    std::uint32_t m[16];
    for (std::size_t i = 0; i < 16; ++i) {
      const std::uint8_t* p = &data[block + 4 * i];
      // Words are put together byte by byte, so the result doesn't depend on the machine's byte
      // order.
      m[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (std::uint32_t i = 0; i < 64; ++i) {
      std::uint32_t f = 0, g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Unsigned sums wrap at 2^32, as MD5 requires. It is taken before the variables move,
      // because it needs the old a.
      const std::uint32_t sum = a + f + kSine[i] + m[g];
      a = d;
      d = c;
      c = b;
      // Rotates left. The shifts lie between 4 and 23, so neither half shifts by 0 or 32. b still
      // has its old value here, which c has just received.
      b += (sum << kShift[i]) | (sum >> (32 - kShift[i]));
    }
    // Each block adds to the running state, so the blocks have to be taken in order.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
  }
  std::array<std::uint8_t, 16> digest{};
  // Every word gives its lowest byte first: h[0] fills digest bytes 0 to 3.
  for (std::size_t i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(h[i / 4] >> (8 * (i % 4)));
  return digest;
}

}  // namespace vl::tools::audio
