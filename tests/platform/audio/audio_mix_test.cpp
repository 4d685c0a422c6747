// The game's mixer on plain buffers, with no device: what it writes is
// checked against SDL's own mixing of the same samples (what SDL_mixer played
// through), at the limits, across a loop's end and through stops and holds.
#include "platform/audio/audio_mix.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

using vl::audio::DeviceSamples;
using vl::audio::VoiceMixer;

namespace {

DeviceSamples clipOf(std::vector<std::int16_t> samples) { return {std::move(samples)}; }

// A stereo ramp whose every sample differs: left 1, 2, 3 ... right -1, -2 ...
DeviceSamples ramp(int frames) {
  DeviceSamples c;
  for (int i = 1; i <= frames; ++i) {
    c.samples.push_back(static_cast<std::int16_t>(i));
    c.samples.push_back(static_cast<std::int16_t>(-i));
  }
  return c;
}

std::vector<std::int16_t> mixed(VoiceMixer& m, std::size_t frames) {
  std::vector<std::int16_t> out(frames * 2, 12345);  // stale bytes the mix must overwrite
  m.mix(out);
  return out;
}

TEST(VoiceMixer, VolumesRunOnTheSameScaleAsBefore) {
  const std::pair<float, int> cases[] = {{0, 0}, {0.3f, 38}, {0.5f, 64}, {1, 128}, {-1, 0}, {3, 128}};
  for (const auto& [volume, scaled] : cases) EXPECT_EQ(vl::audio::mixVolume(volume), scaled) << volume;
}

TEST(VoiceMixer, TwoClipsMixAsSdlMixesThemAndHoldAtTheLimits) {
  struct Case {
    const char* what;
    std::vector<std::int16_t> a, b;
    int volumeA, volumeB;
  };
  const Case cases[] = {
      {"quiet clips at odd volumes", {100, -100, 7, -7, 1, -1}, {33, -33, 5, 5, -3, 3}, 127, 37},
      {"full volume, both limits", {30000, -30000, 32767, -32768, 20000, -20000}, {30000, -30000, 1, -1, 20000, -20000},
       128, 128},
      {"one voice silent", {1000, -1000, 1000, -1000, 1000, -1000}, {32767, 32767, -32768, -32768, 5, 5}, 64, 0},
      {"half volume truncates toward zero", {3, -3, 1, -1, 255, -255}, {0, 0, 0, 0, 0, 0}, 64, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DeviceSamples a = clipOf(c.a), b = clipOf(c.b);
    VoiceMixer m;
    m.start(0, a, c.volumeA, false);
    m.start(3, b, c.volumeB, false);
    const std::vector<std::int16_t> ours = mixed(m, a.frames());

    // SDL_mixer added its channels in turn with SDL_MixAudioFormat onto silence.
    std::vector<std::int16_t> theirs(a.samples.size(), 0);
    const auto bytes = static_cast<Uint32>(theirs.size() * 2);
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(theirs.data()), reinterpret_cast<const Uint8*>(a.samples.data()),
                       AUDIO_S16SYS, bytes, c.volumeA);
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(theirs.data()), reinterpret_cast<const Uint8*>(b.samples.data()),
                       AUDIO_S16SYS, bytes, c.volumeB);
    EXPECT_EQ(ours, theirs);
  }
  // The limits themselves, whatever SDL does.
  const DeviceSamples loud = clipOf({32000, -32000});
  VoiceMixer m;
  m.start(1, loud, 128, false);
  m.start(2, loud, 128, false);
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{32767, -32768}));
}

TEST(VoiceMixer, ALoopWrapsWithoutAGapOrARepeatedSample) {
  const DeviceSamples clip = ramp(7);
  // Buffers shorter, longer and many times longer than the clip.
  for (const std::size_t frames : {3u, 5u, 7u, 16u, 50u}) {
    SCOPED_TRACE(frames);
    VoiceMixer m;
    m.start(0, clip, 128, true);
    std::vector<std::int16_t> all;
    for (int i = 0; i < 6; ++i) {
      const std::vector<std::int16_t> out = mixed(m, frames);
      all.insert(all.end(), out.begin(), out.end());
    }
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], clip.samples[i % clip.samples.size()]) << i;
    EXPECT_TRUE(m.playing(0));
  }
  // Played once, a clip ends in silence and frees its voice.
  VoiceMixer m;
  m.start(5, clip, 128, false);
  const std::vector<std::int16_t> out = mixed(m, 10);
  EXPECT_EQ(std::vector<std::int16_t>(out.begin(), out.begin() + 14), clip.samples);
  EXPECT_EQ(std::vector<std::int16_t>(out.begin() + 14, out.end()), std::vector<std::int16_t>(6, 0));
  EXPECT_FALSE(m.playing(5));
}

TEST(VoiceMixer, StopsAndHoldsTakeEffectAtTheNextBuffer) {
  const DeviceSamples music = ramp(20), click = clipOf({1000, 1000, 1000, 1000});
  VoiceMixer m;
  m.start(0, music, 128, true);
  m.start(1, click, 128, true);
  mixed(m, 2);  // music at frame 2

  // A hold keeps each voice where it is; a voice started meanwhile plays.
  m.pauseAll(true);
  EXPECT_TRUE(m.playing(0) && m.held(0) && m.held(1)) << "held voices are still playing";
  EXPECT_EQ(mixed(m, 4), std::vector<std::int16_t>(8, 0));
  const DeviceSamples tick = clipOf({7, 7});
  m.start(2, tick, 128, false);
  EXPECT_FALSE(m.held(2));
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{7, 7}));
  m.pauseAll(false);
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{3 + 1000, -3 + 1000})) << "the music goes on from frame 3";

  // Stopping one voice, and every voice of one clip, leaves the rest playing.
  m.stop(1);
  EXPECT_FALSE(m.playing(1));
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{4, -4}));
  m.start(1, music, 128, false);
  m.start(4, click, 64, true);
  m.stopClip(music);
  EXPECT_FALSE(m.playing(0) || m.playing(1));
  EXPECT_TRUE(m.playing(4));
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{500, 500}));
  m.setVolume(4, 0);
  EXPECT_EQ(mixed(m, 1), (std::vector<std::int16_t>{0, 0})) << "volume 0 is silent, not stopped";
  EXPECT_TRUE(m.playing(4));
  m.stopAll();
  EXPECT_FALSE(m.playing(4));

  // An empty clip never plays.
  const DeviceSamples empty;
  m.start(6, empty, 128, true);
  EXPECT_FALSE(m.playing(6));
  EXPECT_EQ(mixed(m, 2), std::vector<std::int16_t>(4, 0));
}

}  // namespace
