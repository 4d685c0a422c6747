// The generated sounds as the game's mixer sees them: every clip loads
// through SDL_mixer, stays short and unclipped, and both music loops are long
// enough and join end to start without a jump. The same generator pass copies
// the fonts, checked at the end.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>  // the decoder the platform library carries

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The music loops are Ogg Vorbis.
Decoded decodeOgg(const std::string& path) {
  Decoded d;
  int channels = 0, rate = 0;
  short* out = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &out);
  if (frames > 0 && channels == 1) {
    d.samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) d.samples[i] = out[i] / 32768.0f;
    d.rate = rate;
  }
  std::free(out);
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

// The mixer as the game opens it, on the dummy driver: there is no sound
// card on a test machine.
class AudioContent : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    opened_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    ASSERT_TRUE(opened_) << Mix_GetError();
  }
  void TearDown() override {
    if (opened_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  bool opened_ = false;
};

TEST_F(AudioContent, EveryEffectLoadsAndIsShortCleanAndUnclipped) {
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    const std::string path = kResources + "/Sounds/" + name + ".wav";
    ASSERT_TRUE(std::filesystem::exists(path));
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    EXPECT_GT(chunk->alen, 0u);
    Mix_FreeChunk(chunk);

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

TEST_F(AudioContent, MusicLoopsAreLongUnclippedAndSeamless) {
  for (const char* name : kMusic) {
    SCOPED_TRACE(name);
    const std::string path = kResources + "/Music/" + name + ".ogg";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();

    const Decoded d = decodeOgg(path);
    ASSERT_FALSE(d.samples.empty());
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

    // The same seam after the mixer converted the loop to its own format,
    // which is what plays when the chunk repeats.
    const auto* s = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / 4;
    const Seam mixed = seamOf(frames, [&](std::size_t i) { return s[2 * i] / 32768.0f; });
    EXPECT_LT(mixed.jump, 4.0f * mixed.typicalStep + 0.002f) << "the mixer's copy jumps at its seam";
    Mix_FreeChunk(chunk);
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
