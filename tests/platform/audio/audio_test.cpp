#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_internal.h"
#include "platform/audio/audio_mix.h"
#include "platform/core/engine.h"
#include "platform/core/tasks.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "platform/core/resources.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"
#include "platform/support/tiny_wav.h"
#include "platform/support/scoped_env.h"

using namespace vl;

namespace {

// A resources folder with a short click, a half-second loop, the opening of a
// FLAC loop, and files that are not sounds (or not whole), and an engine at 60
// frames a second. Audio starts in the headless backend, as every unit test
// does, with no SDL audio at all.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : oldRoot(Resources::root()), engine(FrameClock::fixed(1.0 / 60)) {
    shutdownAudio();
    test::writeBytes(dir / "Sounds/Click.wav", test::pcmWav(0.1));
    test::writeBytes(dir / "Sounds/Loop.wav", test::pcmWav(0.5));
    test::writeBytes(dir / "Sounds/Long.wav", test::adpcmWav(44100, 22050));
    std::ofstream(dir / "Sounds/Broken.wav") << "not a sound";
    test::writeBytes(dir / "Music/Loop.flac", test::flacStreamInfo(30000, 20000));
    test::writeBytes(dir / "Music/Unsized.flac", test::flacStreamInfo(0, 20000));
    test::writeBytes(dir / "Music/Cut.flac", test::flacStreamInfo(30000, 20000, 30));
    test::useResourceFolder(dir.path());
    click = audio::clip("Sounds/Click");
    loop = audio::clip("Sounds/Loop");
  }
  ~AudioTest() override {
    shutdownAudio();
    Resources::setRoot(oldRoot);
  }
  AudioSource& source(const std::string& name = "Sfx") {
    return engine.activeScene().createObject(name).addComponent<AudioSource>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame();
  }

  test::ScratchFolder dir;
  std::filesystem::path oldRoot;
  Engine engine;
  AudioClipPtr click, loop;
};

TEST_F(AudioTest, ClipsLoadOnceByResourcePathAndBadFilesGiveEmptyClips) {
  struct Case {
    const char* path;
    bool valid;
    float seconds;
    const char* logged;
  };
  const Case cases[] = {
      {"Sounds/Click", true, 0.1f, nullptr},
      {"Sounds/Long", true, 2.0f, nullptr},  // ADPCM: the length comes from the header
      {"Music/Loop", true, 1.5f, nullptr},   // FLAC: from STREAMINFO
      {"Music/Unsized", false, 0, "[Audio] not a sound"},
      {"Music/Cut", false, 0, "[Audio] not a sound"},
      {"Sounds/Missing", false, 0, "[Resources] missing Sounds/Missing"},
      {"Sounds/Broken", false, 0, "[Audio] not a sound"},
  };
  // Loaded when asked, and loaded on the workers ahead (as home's music is
  // while the window opens) and asked for while still on their way.
  for (const bool ahead : {false, true}) {
    audio::clearClips();
    if (ahead) {
      std::vector<std::string_view> paths;
      for (const Case& c : cases) paths.push_back(c.path);
      audio::prefetchClips(paths);
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (ahead ? ", loaded ahead" : ""));
      log::clearRecent();
      const AudioClipPtr clip = audio::clip(c.path);
      ASSERT_TRUE(clip);
      EXPECT_EQ(clip->isValid(), c.valid);
      EXPECT_NEAR(clip->duration(), c.seconds, 1e-3);
      if (c.valid) {
        EXPECT_EQ(clip->name(), c.path);
      }
      // A bad file loaded ahead said so on its worker, before this case
      // began; a missing one is still reported by the request.
      if (c.logged && (!ahead || std::string_view(c.logged).starts_with("[Resources]"))) {
        EXPECT_TRUE(log::contains(c.logged));
      }
      EXPECT_EQ(audio::clip(c.path), clip) << "the second request shares the first load";
    }
    if (!ahead) continue;
    // A load a worker was still running is left to finish and dropped: the
    // request's own load stays the one every holder shares.
    std::vector<AudioClipPtr> asked;
    for (const Case& c : cases) asked.push_back(audio::clip(c.path));
    for (int i = 0; i < 2000 && pendingTaskCount() > 0; ++i) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(pendingTaskCount(), 0u);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(audio::clip(cases[i].path), asked[i]) << cases[i].path;
  }
}

TEST_F(AudioTest, OneShotsOverlapAndEachStartIsRecorded) {
  GameObject& canvas = engine.activeScene().createObject("Canvas");
  auto& sfx = canvas.createChild("Sfx").addComponent<AudioSource>();
  // Moves engine time off 0, so that the check on the recorded time means something.
  frames(3);
  sfx.playOneShot(click);
  sfx.playOneShot(click);

  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 2);
  EXPECT_EQ(sfx.oneShotsPlaying(), 2);
  EXPECT_FALSE(sfx.isPlaying()) << "one-shots are not the source's clip";
  const audio::PlayRecord& r = audio::played().back();
  EXPECT_EQ(r.source, "Canvas/Sfx");
  EXPECT_EQ(r.kind, audio::PlayKind::oneShot);
  EXPECT_DOUBLE_EQ(r.time, engine.time().time);
  EXPECT_TRUE(r.audible);

  // 6 frames would end right on 0.1 s; the seventh puts the time clear of rounding.
  frames(7);  // past the click's 0.1 s
  EXPECT_EQ(sfx.oneShotsPlaying(), 0);
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 2);
}

TEST_F(AudioTest, ClipPlaysForItsLengthOrLoopsUntilStopped) {
  AudioSource& s = source();
  s.setClip(loop);
  s.play();
  // 29 frames are 0.483 s and 31 are 0.517 s, which keeps both checks off the exact end at frame
  // 30.
  frames(29);
  EXPECT_TRUE(s.isPlaying());
  frames(2);
  EXPECT_FALSE(s.isPlaying()) << "a 0.5 s clip has ended after 31 frames";

  s.setLoop(true);
  s.play();
  frames(120);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());

  s.play();
  s.setClip(click);
  EXPECT_FALSE(s.isPlaying()) << "a new clip stops the old one";
  // One for each call of play(); the passes of the looping clip add none.
  EXPECT_EQ(audio::countPlayed("Sounds/Loop"), 3);
}

TEST_F(AudioTest, SwitchedOffSourcePlaysNothingAndSwitchingOffStopsIt) {
  AudioSource& s = source();
  s.setClip(loop);
  s.setLoop(true);
  s.playOnEnable = true;
  frames(1);
  s.play();
  s.playOneShot(click);
  ASSERT_TRUE(s.isPlaying());
  ASSERT_EQ(s.oneShotsPlaying(), 1);

  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.oneShotsPlaying(), 0);
  audio::clearPlayed();
  s.play();
  s.playOneShot(click);
  // Due after 6 frames, so 20 frames would show a delayed start that got through.
  s.playDelayed(0.1f);
  frames(20);
  EXPECT_TRUE(audio::played().empty());

  s.gameObject().setActive(false);
  s.setEnabled(true);
  s.playOneShot(click);
  EXPECT_TRUE(audio::played().empty()) << "a source on an inactive object is off too";

  // playOnEnable starts the clip here, and the count of 1 shows that none of the calls refused
  // while it was off were kept for later.
  s.gameObject().setActive(true);
  EXPECT_TRUE(s.isPlaying()) << "switched back on, a music source starts again";
  EXPECT_EQ(audio::countPlayed("Sounds/Loop"), 1);
}

TEST_F(AudioTest, EmptyClipsPlayNothing) {
  AudioSource& s = source();
  s.setClip(audio::clip("Sounds/Missing"));
  s.play();
  s.playOneShot(audio::clip("Sounds/Broken"));
  // Null and an empty clip are treated alike: nothing starts and nothing is recorded.
  s.playOneShot(nullptr);
  Music::play(audio::clip("Sounds/Missing"));
  Music::play(nullptr);
  frames(2);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(Music::isPlaying());
  EXPECT_TRUE(audio::played().empty());
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
  AudioSource& s = source();
  s.setClip(click);
  s.playDelayed(0.2f);  // replaced by the next call
  s.playDelayed(0.5f);
  // The first delay would have run out at frame 12, so a count of 0 at frame 29 shows that it was
  // replaced.
  frames(29);
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 0);
  frames(2);
  ASSERT_EQ(audio::countPlayed("Sounds/Click"), 1);
  EXPECT_NEAR(audio::played()[0].time, 0.5, 1.0 / 60);
  EXPECT_TRUE(s.isPlaying());

  s.playDelayed(0.1f);
  s.stop();
  frames(20);
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 1) << "stop cancels a pending delayed play";
}

TEST_F(AudioTest, MuteSilencesWithoutStopping) {
  AudioSource& s = source();
  s.setClip(loop);
  s.setLoop(true);
  s.play();
  s.setMute(true);
  s.playOneShot(click);
  frames(60);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FALSE(audio::played().back().audible);
  s.setMute(false);
  s.setVolume(3);
  EXPECT_EQ(s.volume(), 1.0f);
  s.setVolume(0);
  s.playOneShot(click);
  EXPECT_FALSE(audio::played().back().audible) << "volume 0 is as silent as mute";
}

TEST_F(AudioTest, OneShotsBeyondTheChannelsAreDropped) {
  AudioSource& s = source();
  // 16 one-shots get a channel; the other 4 are dropped, not queued, and are not recorded.
  for (int i = 0; i < 20; ++i) s.playOneShot(loop);
  EXPECT_EQ(s.oneShotsPlaying(), 16);
  EXPECT_EQ(audio::countPlayed("Sounds/Loop"), 16);
  frames(31);
  s.playOneShot(click);
  EXPECT_EQ(s.oneShotsPlaying(), 1) << "channels free up when their sounds end";
}

TEST_F(AudioTest, MusicAndKeptSourcesPlayOnAcrossSceneLoads) {
  engine.registerScene({0, "a", [](Scene& scene) {
                          scene.createObject("Music player").addComponent<AudioSource>().setLoop(true);
                          scene.createObject("Local").addComponent<AudioSource>().setLoop(true);
                        }});
  engine.registerScene({1, "b", [](Scene&) {}});
  engine.loadScene(0);
  GameObject& player = *engine.activeScene().find("Music player");
  // Must come before the next load: the pointer kept is used after scene b has replaced scene a.
  engine.keepAcrossLoads(player);
  auto* kept = player.getComponent<AudioSource>();
  kept->setClip(loop);
  kept->play();
  Music::play(loop);
  frames(5);

  engine.loadScene("b");
  frames(60);
  EXPECT_EQ(engine.activeScene().name(), "b");
  EXPECT_TRUE(Music::isPlaying());
  EXPECT_TRUE(kept->isPlaying());

  // One start is from kept and one from the first Music::play; this repeated call with the same
  // clip adds none.
  Music::play(loop);
  EXPECT_EQ(audio::countPlayed("Sounds/Loop"), 2) << "the clip already playing is not restarted";
  Music::setMuted(true);
  frames(30);
  EXPECT_TRUE(Music::isPlaying()) << "muted music keeps running";
  Music::setMuted(false);
  Music::play(click);
  EXPECT_EQ(Music::clip(), click);
  EXPECT_EQ(audio::played().back().source, "music");
  frames(60);
  EXPECT_TRUE(Music::isPlaying()) << "music loops";
  Music::stop();
  EXPECT_FALSE(Music::isPlaying());
}

using vl::test::ScopedEnv;

TEST(AudioDevice, NoDeviceMeansSilenceNotFailure) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  log::clearRecent();
  initAudio(false);
  EXPECT_TRUE(audio::headless());
  EXPECT_TRUE(log::contains("[Audio] no sound device"));
  shutdownAudio();
}

TEST(AudioDevice, DummyDriverSelectsTheHeadlessBackend) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  initAudio(false);
  EXPECT_TRUE(audio::headless());
  shutdownAudio();
}

// Waits up to `seconds` of real time for `done`; the device mixes on its own
// thread, in real time.
template <class Done>
bool within(double seconds, Done done) {
  for (int waited = 0; waited < seconds * 1000; waited += 5) {
    if (done()) return true;
    SDL_Delay(5);
  }
  return done();
}

// The device backend on SDL's disk driver, which mixes into a file: what
// reaches the device is the clip at the source's volume, looping seamlessly.
TEST(AudioDevice, DeviceBackendPlaysOnADevice) {
  test::ScratchFolder dir;
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "mix.raw").string());
  const auto oldRoot = Resources::root();
  test::writeBytes(dir / "Sounds/Click.wav", test::pcmWav(0.1));
  test::writeBytes(dir / "Sounds/Loop.wav", test::pcmWav(0.5));
  test::useResourceFolder(dir.path());
  initAudio(false);
  if (audio::headless()) {
    Resources::setRoot(oldRoot);
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  {
    Engine engine(FrameClock::fixed(1.0 / 60));
    const AudioClipPtr loop = audio::clip("Sounds/Loop");
    ASSERT_TRUE(loop->isValid());
    EXPECT_NEAR(loop->duration(), 0.5, 1e-3);
    auto& s = engine.activeScene().createObject("Sfx").addComponent<AudioSource>(loop);
    s.setLoop(true);
    s.setVolume(0.5f);
    const std::uintmax_t before = std::filesystem::exists(dir / "mix.raw") ? std::filesystem::file_size(dir / "mix.raw") : 0;
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio::played().size(), 1u);

    // One and a half loops reach the file: silence until the first buffer
    // that had the loop, then the loop at half volume (64 of 128), again and
    // again with nothing between.
    const std::vector<std::int16_t>& clip = loop->samples()->device->samples;
    const std::size_t loopLength = clip.size();
    auto written = [&] { return std::filesystem::exists(dir / "mix.raw") ? std::filesystem::file_size(dir / "mix.raw") : 0; };
    // Two loops' worth of bytes after the start: the start is at most a
    // buffer or two past what was written before it.
    ASSERT_TRUE(within(20, [&] { return written() >= before + 4 * loopLength; })) << "the device mixed too little";
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    std::vector<std::int16_t> mix(written() / 2);
    std::ifstream(dir / "mix.raw", std::ios::binary).read(reinterpret_cast<char*>(mix.data()), std::streamsize(mix.size() * 2));
    std::vector<std::int16_t> expected;
    for (std::int16_t v : clip) expected.push_back(static_cast<std::int16_t>(v * 64 / 128));
    const auto firstHeard = std::find_if(mix.begin(), mix.end(), [](std::int16_t v) { return v != 0; });
    const auto firstLoud = std::find_if(expected.begin(), expected.end(), [](std::int16_t v) { return v != 0; });
    ASSERT_NE(firstHeard, mix.end());
    const std::size_t onset = std::size_t(firstHeard - mix.begin()) - std::size_t(firstLoud - expected.begin());
    ASSERT_GE(mix.size(), onset + loopLength * 3 / 2);
    for (std::size_t i = 0; i < loopLength * 3 / 2; ++i)
      ASSERT_EQ(mix[onset + i], expected[i % loopLength]) << "sample " << i << " after the loop began";

    // A minimised game holds its sounds; they carry on afterwards.
    s.setVolume(1);
    s.setLoop(false);
    s.play();
    Music::play(loop);
    EXPECT_TRUE(Music::isPlaying());
    pauseAudio(true);
    SDL_Delay(700);
    EXPECT_TRUE(s.isPlaying()) << "a held 0.5 s clip is still playing after 0.7 s";
    pauseAudio(false);
    EXPECT_TRUE(within(10, [&] { return !s.isPlaying(); })) << "let go, it plays to its end";
    EXPECT_TRUE(Music::isPlaying());
    s.playOneShot(audio::clip("Sounds/Click"));
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
  }
  shutdownAudio();
  Resources::setRoot(oldRoot);
}

// The device backend on SDL's dummy driver, which mixes and drops the sound:
// the same voices, slots and holds as on a sound card.
TEST(AudioDevice, DeviceBackendRunsOnTheDummyDriver) {
  test::ScratchFolder dir;
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  test::writeBytes(dir / "Click.wav", test::pcmWav(0.1));
  test::writeBytes(dir / "Loop.wav", test::pcmWav(0.3));
  std::unique_ptr<audio::Backend> device = audio::makeDeviceBackend();
  ASSERT_TRUE(device) << "SDL's dummy driver always opens";
  ASSERT_GE(audio::deviceGeneration(), 1);
  const AudioClip click = AudioClip::load((dir / "Click.wav").string(), "Click");
  const AudioClip loop = AudioClip::load((dir / "Loop.wav").string(), "Loop");
  ASSERT_TRUE(click.isValid() && loop.isValid());
  EXPECT_EQ(loop.samples()->device->frames(), 13230u) << "0.3 s at 44100 Hz, in stereo";

  const audio::VoiceId music = device->start({&loop, 1, true, true});
  EXPECT_EQ(music.slot, 0) << "the music has its own voice";
  std::vector<audio::VoiceId> shots;
  for (int i = 0; i < 17; ++i) shots.push_back(device->start({&click, 1, false, false}));
  EXPECT_TRUE(shots[15].valid() && shots[15].slot == 16);
  EXPECT_FALSE(shots[16].valid()) << "sixteen voices for sources, then none";

  // Held, nothing ends; let go, the clicks end and the loop plays on.
  device->pauseAll(true);
  SDL_Delay(300);
  EXPECT_TRUE(device->playing(shots[0]));
  device->pauseAll(false);
  EXPECT_TRUE(within(10, [&] { return !device->playing(shots[0]) && !device->playing(shots[15]); }));
  EXPECT_TRUE(device->playing(music));
  const audio::VoiceId again = device->start({&click, 1, false, false});
  EXPECT_EQ(again.slot, shots[0].slot);
  EXPECT_FALSE(device->playing(shots[0])) << "an old handle never reaches a later sound on its slot";
  device->stop(music);
  EXPECT_FALSE(device->playing(music));

  // A device opened again decodes a clip made for the one before anew.
  const int first = audio::deviceGeneration();
  device.reset();
  device = audio::makeDeviceBackend();
  ASSERT_TRUE(device);
  EXPECT_GT(audio::deviceGeneration(), first);
  const audio::VoiceId replay = device->start({&loop, 1, true, false});
  EXPECT_TRUE(device->playing(replay));
  EXPECT_EQ(loop.samples()->deviceGeneration, audio::deviceGeneration());
}

}  // namespace
