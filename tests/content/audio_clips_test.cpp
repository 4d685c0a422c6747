// The generated sounds as the game's mixer sees them: every clip decodes
// for the device, stays short and unclipped, and both music loops are long
// enough, join end to start without a jump, and read as standard FLAC. The
// same generator pass copies the fonts, checked at the end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/resources.h"
#include "platform/support/scratch_folder.h"
#include "tools/flac_decoding.h"
#include "platform/support/scoped_env.h"

namespace {

const std::string kResources = std::string(VORLANTO_TEST_BINARY_DIR) + "/resources";

const char* const kEffects[] = {
    "Click",   "MenuOpen",   "PanelClose",   "PaletteOpen", "CardInsert",
    "KeyBeep", "GiftPickup", "ShoeTap",      "ItemSelect",  "OptionSelect",
    "BoxPack", "DigitEnter", "CardSlide",    "Sparkle"};
const char* const kMusic[] = {"Home", "Studio2D"};

// The samples of a mono WAV as SDL itself decodes them (PCM or IMA ADPCM),
// in [-1, 1].
struct Decoded {
  std::vector<float> samples;
  int rate = 0;
  std::uint64_t headerFrames = 0;  // FLAC only
  double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
};

Decoded decode(const std::string& path) {
  SDL_AudioSpec format;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  Decoded d;
  if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) return d;
  if (format.format == AUDIO_S16SYS && format.channels == 1) {
    const auto* s = reinterpret_cast<const std::int16_t*>(buf);
    d.samples.resize(len / 2);
    for (std::size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = s[i] / 32768.0f;
    d.rate = format.freq;
  }
  SDL_FreeWAV(buf);
  return d;
}

std::vector<std::uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The music loops are FLAC: their own samples, at their own rate, as libFLAC
// decodes them.
Decoded decodeFlac(const std::string& path) {
  const vl::test::Decoded pcm = vl::test::decodeWithLibFlac(bytesOf(path));
  Decoded d;
  if (!pcm.ok || pcm.channels != 1) return d;
  for (std::int16_t v : pcm.samples) d.samples.push_back(v / 32768.0f);
  d.rate = pcm.rate;
  d.headerFrames = pcm.headerFrames;
  return d;
}

float peakOf(const std::vector<float>& x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

float rmsOf(const float* x, std::size_t n) {
  double s = 0;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<double>(x[i]) * x[i];
  return static_cast<float>(std::sqrt(s / static_cast<double>(n)));
}

// The loop's jump from its last sample to its first, against the steps
// between neighbours everywhere else: a seamless loop's jump is an ordinary
// step.
struct Seam {
  float jump = 0;
  float typicalStep = 0;  // RMS of neighbour differences
};
template <class Get>
Seam seamOf(std::size_t n, Get sample) {
  double s = 0;
  for (std::size_t i = 1; i < n; ++i) {
    const double d = sample(i) - sample(i - 1);
    s += d * d;
  }
  return {std::fabs(sample(0) - sample(n - 1)), static_cast<float>(std::sqrt(s / static_cast<double>(n)))};
}

using vl::test::ScopedEnv;

// The device as the game opens it, on SDL's dummy driver: there is no sound
// card on a test machine.
struct GameDevice {
  GameDevice() : driver("SDL_AUDIODRIVER", "dummy"), device(vl::audio::makeDeviceBackend()) {}
  ScopedEnv driver;
  std::unique_ptr<vl::audio::Backend> device;
};

TEST(AudioContent, EveryEffectLoadsAndIsShortCleanAndUnclipped) {
  const GameDevice game;
  ASSERT_TRUE(game.device) << SDL_GetError();
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const std::string path = kResources + "/Sounds/" + name + ".wav";
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::unique_ptr<vl::audio::DeviceSamples> copy = vl::audio::decodeForDevice(bytesOf(path));
    ASSERT_NE(copy, nullptr) << SDL_GetError();
    EXPECT_GT(copy->frames(), 0u);

    const Decoded d = decode(path);
    ASSERT_FALSE(d.samples.empty());
    EXPECT_GE(d.seconds(), 0.05);
    EXPECT_LE(d.seconds(), 1.0);
    const float p = peakOf(d.samples);
    EXPECT_LT(p, 0.99f) << "clips at full scale";
    EXPECT_GT(p, 0.1f) << "too quiet to hear over the music";
    // A clip that starts or stops on a step clicks by itself.
    EXPECT_LT(std::fabs(d.samples.front()), 0.02f);
    EXPECT_LT(std::fabs(d.samples.back()), 0.02f);
  }
}

TEST(AudioContent, MusicLoopsAreLongUnclippedAndSeamless) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const std::string path = kResources + "/Music/" + name + ".flac";
    const Decoded d = decodeFlac(path);
    ASSERT_FALSE(d.samples.empty());
    EXPECT_EQ(d.headerFrames, d.samples.size()) << "a player that streams the file reads another length";
    EXPECT_GE(d.seconds(), 60.0);
    EXPECT_LT(peakOf(d.samples), 0.95f);

    const std::size_t n = d.samples.size();
    const Seam seam = seamOf(n, [&](std::size_t i) { return d.samples[i]; });
    EXPECT_LT(seam.jump, 4.0f * seam.typicalStep + 0.002f) << "the loop jumps at its seam";
    // The level carries on across the seam: no fade at either end.
    const auto window = static_cast<std::size_t>(d.rate / 4);
    const float end = rmsOf(d.samples.data() + n - window, window);
    const float start = rmsOf(d.samples.data(), window);
    EXPECT_GT(end, 0.01f);
    EXPECT_GT(start, 0.01f);
    EXPECT_LT(std::fabs(20.0f * std::log10(end / start)), 6.0f);

    // The same seam after the game loaded the loop on a device (SDL's disk
    // driver, which mixes into a file), converted to the mixer's format:
    // what plays when the copy repeats.
    {
      const vl::test::ScratchFolder dir;
      const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      const ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "mix.raw").string());
      const auto oldRoot = vl::Resources::root();
      vl::Resources::setRoot(kResources);
      vl::initAudio(false);
      vl::AudioClipPtr clip = vl::audio::clip(std::string("Music/") + name);
      const bool onDevice = !vl::audio::headless();
      vl::Resources::setRoot(oldRoot);
      if (!onDevice) {
        clip.reset();
        vl::shutdownAudio();
        GTEST_SKIP() << "SDL has no disk audio driver here";
      }
      ASSERT_TRUE(clip->isValid());
      EXPECT_NEAR(clip->duration(), d.seconds(), 1e-6);
      const vl::audio::DeviceSamples* copy = clip->samples()->device.get();
      ASSERT_NE(copy, nullptr);
      const std::size_t frames = copy->frames();
      EXPECT_NEAR(double(frames), d.seconds() * 44100, 1.0) << "the device's copy is the whole loop";
      const std::int16_t* s = copy->samples.data();
      const Seam mixed = seamOf(frames, [&](std::size_t i) { return s[2 * i] / 32768.0f; });
      EXPECT_LT(mixed.jump, 4.0f * mixed.typicalStep + 0.002f) << "the mixer's copy jumps at its seam";
      clip.reset();
      vl::shutdownAudio();
    }

  }
}

TEST(GeneratedFonts, AreWholeTrueTypeCopiesOfTheDebianFaces) {
  const std::pair<const char*, const char*> faces[] = {
      {"Comfortaa-Bold.ttf", VORLANTO_FONT_HEADING},
      {"Quicksand-Bold.ttf", VORLANTO_FONT_BODY}};
  for (const auto& [name, source] : faces) {
    SCOPED_TRACE(name);
    const std::string path = kResources + "/fonts/" + name;
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f.good());
    char magic[4] = {};
    f.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), std::string("\0\1\0\0", 4)) << "not a TrueType file";
    if (std::filesystem::exists(source)) {
      EXPECT_EQ(std::filesystem::file_size(path), std::filesystem::file_size(source));
    }
  }
}

}  // namespace
