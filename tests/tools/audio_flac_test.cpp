// The music writer's FLAC as players decode it: libFLAC, the reference
// decoder, and the game's own reader (platform/audio) must give
// back every sample exactly, and STREAMINFO's length and MD5 must describe
// those samples. The game's reader refuses damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/audio_flac.h"
#include "platform/audio/audio_internal.h"
#include "tools/flac_decoding.h"

namespace {

using vl::tools::audio::encodeFlac;
using vl::tools::audio::md5;

// Two digits a byte, high half first, so 0x0a gives "0a" and no leading zero is lost.
std::string hex(std::span<const std::uint8_t> bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

TEST(Md5, MatchesTheStandardsTestSuite) {
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      // 80 bytes: the length spills into a second padding block.
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [text, digest] : cases) {
    SCOPED_TRACE(text);
    // The length comes from the string's size, so the terminating zero is not hashed.
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    EXPECT_EQ(hex(md5({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})), digest);
  }
}

// What a test signal holds, per channel.
enum class Signal { silence, fullScaleSquare, fullScaleAlternating, noise, tone, constant };

// Returns interleaved samples. The generator's sequence is fixed by the C++ standard, so the same
// arguments give the same signal on every run and platform.
std::vector<std::int16_t> makeSignal(Signal kind, std::size_t frames, int channels, unsigned seed) {
  std::vector<std::int16_t> x(frames * static_cast<std::size_t>(channels));
  std::mt19937 rng(seed);
  for (std::size_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      std::int16_t v = 0;
      switch (kind) {
        case Signal::silence: v = 0; break;
        // Holds each level for 37 frames, and the second channel is always at the opposite one: at
        // frame 0 the first is at -32768 and the second at 32767, and at frame 37 they swap.
        case Signal::fullScaleSquare: v = (i / 37 + static_cast<std::size_t>(c)) % 2 ? 32767 : -32768; break;
        // Neighbouring samples differ by 65535, which no longer fits in 16 bits, and a second
        // difference reaches 131070. Residuals therefore need more room than the samples do.
        case Signal::fullScaleAlternating: v = (i + static_cast<std::size_t>(c)) % 2 ? 32767 : -32768; break;
        case Signal::noise: v = static_cast<std::int16_t>(rng() & 0xffff); break;
        case Signal::tone: {
          // A slow integer triangle with a little noise: what the predictors are for.
          const auto phase = static_cast<int>((i * static_cast<std::size_t>(3 + c)) % 2000);
          // The phase runs from 0 to 1999. It gives -10000 at 0, 0 at 500 and 10000 at 1000, then
          // falls again, and the noise adds -3 to 3. The first channel moves 3 phases a frame, so
          // 60 in value, and the second moves 4, so 80.
          v = static_cast<std::int16_t>((phase < 1000 ? phase : 2000 - phase) * 20 - 10000 +
                                        static_cast<int>(rng() % 7) - 3);
          break;
        }
        case Signal::constant: v = static_cast<std::int16_t>(c ? -1234 : 4321); break;
      }
      x[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
  }
  return x;
}

TEST(FlacWriter, DecodersGiveBackEverySampleExactly) {
  struct Case {
    const char* what;
    Signal signal;
    std::size_t frames;
    int channels;
    int rate;
  };
  // The lengths are set around blocks of 4096 frames: 4096 * 2 + 77 leaves a last block of 77, and
  // 4096 * 3 leaves no short one.
  const Case cases[] = {
      {"one sample", Signal::tone, 1, 1, 20000},
      {"shorter than the warm-up of the top predictor", Signal::tone, 3, 2, 20000},
      {"odd length, short last frame", Signal::tone, 4096 * 2 + 77, 1, 20000},
      {"last frame over 256 samples", Signal::tone, 4096 + 1001, 2, 22050},
      {"whole frames", Signal::tone, 4096 * 3, 1, 44100},
      {"silence", Signal::silence, 5000, 1, 20000},
      {"constant, different per channel", Signal::constant, 4100, 2, 16000},
      {"full-scale square", Signal::fullScaleSquare, 9000, 1, 20000},
      {"full-scale alternation (the largest residuals)", Signal::fullScaleAlternating, 4999, 2, 20000},
      {"white noise (stored verbatim)", Signal::noise, 6001, 1, 48000},
      {"a rate in tens of hertz", Signal::tone, 3000, 1, 96010},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::int16_t> x = makeSignal(c.signal, c.frames, c.channels, static_cast<unsigned>(c.frames));
    const std::vector<std::uint8_t> flac = encodeFlac(x, c.rate, c.channels);
    const vl::test::FlacInfo info = vl::test::readFlacInfo(flac);
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.rate, c.rate);
    EXPECT_EQ(info.channels, c.channels);
    EXPECT_EQ(info.frames, c.frames);
    // STREAMINFO's MD5 is of the samples, little-endian, interleaved.
    std::vector<std::uint8_t> little(x.size() * 2);
    // Copies the samples as they lie in memory, which is the order the MD5 needs on a
    // little-endian machine.
    std::memcpy(little.data(), x.data(), little.size());
    EXPECT_EQ(hex(info.md5), hex(md5(little)));

    // The reference decoder goes first. If it agrees and the game's reader below does not, the
    // fault lies with the reader and not with the writer.
    const vl::test::Decoded d = vl::test::decodeWithLibFlac(flac);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.rate, c.rate);
    EXPECT_EQ(d.channels, c.channels);
    EXPECT_EQ(d.samples, x) << "libFLAC's decoding";
    const std::optional<vl::audio::Pcm16> ours = vl::audio::decodeFlac(flac);
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->rate, c.rate);
    EXPECT_EQ(ours->channels, c.channels);
    EXPECT_EQ(ours->samples, x) << "the game's decoding";
    // A missing duration becomes 0 and fails, since the shortest case, one sample at 20000 Hz,
    // already lasts 0.00005 s.
    EXPECT_NEAR(vl::audio::flacDuration(flac).value_or(0), double(c.frames) / c.rate, 1e-9);
  }
}

TEST(FlacReader, RefusesDamagedFiles) {
  const std::vector<std::uint8_t> good =
      encodeFlac(makeSignal(Signal::tone, 4096 * 2 + 500, 2, 3), 20000, 2);
  // The undamaged file has to decode, or the refusals below could come from something other than
  // the damage.
  ASSERT_TRUE(vl::audio::decodeFlac(good));
  struct Case {
    const char* what;
    std::size_t at;  // a byte to flip (of the file's size: none), or the length to keep
    bool cut;
  };
  // The first frame starts at byte 42: 4 bytes of magic, 4 of block header and 34 of STREAMINFO.
  // The file holds 8692 frames of sound in blocks of 4096, 4096 and 500, so its middle falls a
  // little way into the second block.
  const Case cases[] = {
      {"the magic", 0, false},
      {"a frame header (its CRC-8)", 42 + 3, false},
      {"the first frame's samples (its CRC-16)", 42 + 200, false},
      {"the last frame's samples", good.size() - 10, false},
      {"cut inside STREAMINFO", 30, true},
      {"cut after the metadata", 42, true},
      {"cut inside the second frame", good.size() / 2 + 100, true},
      {"cut before the last CRC", good.size() - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one case's damage never hides another's.
    std::vector<std::uint8_t> bad = good;
    if (c.cut)
      bad.resize(c.at);
    else
      bad[c.at] ^= 0x10;
    EXPECT_FALSE(vl::audio::decodeFlac(bad));
  }
}

TEST(FlacWriter, PredictableSignalsShrinkAndNoiseCostsLittleMoreThanPcm) {
  const auto pcmBytes = [](std::size_t samples) { return samples * 2; };
  // Four full blocks of one channel, so 32768 bytes as PCM; the tone has to fit in 10922.
  const std::size_t frames = 4096 * 4;
  const auto tone = encodeFlac(makeSignal(Signal::tone, frames, 1, 1), 20000, 1);
  const auto silence = encodeFlac(makeSignal(Signal::silence, frames, 1, 1), 20000, 1);
  const auto noise = encodeFlac(makeSignal(Signal::noise, frames, 1, 1), 20000, 1);
  EXPECT_LT(tone.size(), pcmBytes(frames) / 3);
  // With 42 bytes gone on the magic and STREAMINFO, under 58 are left for four frames, about 14
  // apiece.
  EXPECT_LT(silence.size(), 100u) << "a silent frame is one constant";
  // Noise falls back to verbatim: a frame's header and CRCs on top of PCM.
  EXPECT_LT(noise.size(), pcmBytes(frames) + 100);
}

}  // namespace
