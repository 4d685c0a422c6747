// The home screen, the 2D hub and the music player, built by the game's own
// scene builders on a running engine.
#include <gtest/gtest.h>

#include "platform/os/app_info.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/store/settings.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"
#include "shell/global_values.h"
#include "shell/home_scene.h"
#include "shell/music_script.h"
#include "shell/preference_keys.h"
#include "scenes/scene_table.h"
#include "shell/scene_table.h"
#include "platform/support/engine_fixture.h"
#include "platform/os/platform_systems.h"

using namespace vl;

namespace {

// Fixture for tests that drive the home screen through its own buttons. Each test starts with
// cleared cross-scene values, an empty list of played sounds and empty in-memory preferences, and
// the scenes come from the game's own table. Presses name a button's operation and checks look
// objects up by path, so both depend on the names the scene builders give.
class HomeTest : public test::EngineTest {
 protected:
  HomeTest() {
    // The values shared between scenes and the list of played sounds outlive an engine, so what an
    // earlier test left is cleared before a scene is built.
    resetCrossSceneState();
    audio::clearPlayed();
    registerGameScenes(engine);
  }

  // The frame counts in the tests start after these two frames. A test that wants another stored
  // setting has to write it before calling this.
  void openHome() {
    engine.loadScene(scenes::kHome);
    frames(2);
  }
  // Clicks the first button bound to the operation and argument, then runs one frame so that the
  // scene change or slide it asks for is under way when the caller checks. The assertion ends this
  // helper, not the test that called it.
  void press(std::string_view operation, std::string_view arg = {}) {
    auto buttons = ui::findButtons(operation, arg);
    ASSERT_FALSE(buttons.empty()) << "no active button for " << operation;
    buttons.front()->click();
    frames(1);
  }
  GameObject& at(std::string_view path) {
    GameObject* o = engine.activeScene().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Takes the parents into account, so an object inside a hidden view counts as inactive even if
  // its own flag is set.
  bool active(std::string_view path) { return at(path).activeInHierarchy(); }
  float x(std::string_view path) { return at(path).transform().localPosition().x; }
  // Goes through the shared instance instead of a path, because the player moves to the persistent
  // scene and is no longer found in the active one. Null while no player exists.
  AudioSource* musicSource() {
    return MusicScript::Instance ? MusicScript::Instance->gameObject().getComponent<AudioSource>() : nullptr;
  }
  // Looks in both scenes: the surviving player is in the persistent one, while a copy built by a
  // later home visit would be in the active one. A copy already marked for destruction is not
  // counted.
  int musicPlayers() {
    int n = 0;
    for (Scene* s : {&engine.persistentScene(), &engine.activeScene()})
      s->forEachObject([&](GameObject& o) { n += o.getComponent<MusicScript>() && !o.destroyPending(); });
    return n;
  }

  // Declared before the services, which keep a pointer to it. Members are destroyed in reverse
  // order, so the store outlives them.
  PreferenceStore store = PreferenceStore::inMemory();
  PlatformSystems services{{.preferences = &store}};
};

// With no stored key the home screen writes 1 itself. The switch changes the stored value, the
// icon and the music source together.
TEST_F(HomeTest, FreshInstallStoresSoundOnAndSoundButtonClicksOnlyWhenTurnedOn) {
  openHome();
  EXPECT_TRUE(store.hasKey(keys::Sound));
  EXPECT_EQ(store.getInt(keys::Sound), 1);
  EXPECT_FALSE(active("canvas/TopBar/BtnSound/SoundOff"));
  ASSERT_NE(musicSource(), nullptr);
  EXPECT_TRUE(musicSource()->enabled());
  EXPECT_TRUE(GlobalValues::Done) << "the title view's shoe turns";

  // Later counts are compared with this one: switching off must add nothing and switching on
  // exactly one.
  const int before = audio::countPlayed("Sounds/Click");
  press("SoundOnOff");
  EXPECT_EQ(store.getInt(keys::Sound), 0);
  EXPECT_TRUE(active("canvas/TopBar/BtnSound/SoundOff"));
  EXPECT_FALSE(musicSource()->enabled()) << "music and clicks go silent together";
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), before);

  press("SoundOnOff");
  EXPECT_EQ(store.getInt(keys::Sound), 1);
  EXPECT_TRUE(active("canvas/TopBar/BtnSound/SoundOn"));
  EXPECT_FALSE(active("canvas/TopBar/BtnSound/SoundOff"));
  EXPECT_TRUE(musicSource()->enabled());
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), before + 1) << "exactly one click";
}

// The setting is stored before the scene opens, so this covers reading it at the start, not the
// switch.
TEST_F(HomeTest, StoredSoundOffKeepsEveryClickSilent) {
  store.setInt(keys::Sound, 0);
  openHome();
  EXPECT_TRUE(active("canvas/TopBar/BtnSound/SoundOff"));
  press("play");
  press("exit");
  press("Rate");
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 0);
  EXPECT_EQ(store.getInt(keys::Rated), 1) << "the rate button still marks the game rated";
}

// The two mode buttons rest at -700 and 700 and slide in to the markers under chooseModePos. The
// back button must put them at the sides whether or not the slide has ended.
TEST_F(HomeTest, ModeChoiceSlidesButtonsInAndBackPutsThemAtTheSides) {
  openHome();
  frames(120);  // the intro has landed
  EXPECT_EQ(at("canvas/Title/Logo").transform().localPosition(),
            at("canvas/AnimationPos/#0").transform().localPosition());
  EXPECT_EQ(x("canvas/ModePanel/D3"), -700);
  EXPECT_EQ(x("canvas/ModePanel/D2"), 700);

  // The first round lets the slide finish in 60 frames and checks the end positions. The second
  // goes back after 10 frames, while the buttons are still moving.
  for (int framesIntoSlide : {60, 10}) {
    press("play");
    EXPECT_FALSE(active("canvas/Title"));
    EXPECT_TRUE(active("canvas/ModePanel"));
    EXPECT_TRUE(active("canvas/#3"));
    EXPECT_FALSE(GlobalValues::Done);
    frames(framesIntoSlide);
    if (framesIntoSlide == 60) {
      EXPECT_EQ(x("canvas/ModePanel/D3"), x("canvas/chooseModePos/#0"));
      EXPECT_EQ(x("canvas/ModePanel/D2"), x("canvas/chooseModePos/#1"));
    }
    press("exit");
    frames(60);  // a slide cut short must not carry on
    // The whole position is compared here, so a slide that left a change in y or z would show as
    // well.
    EXPECT_EQ(at("canvas/ModePanel/D3").transform().localPosition(), Vec3(-700, 0, 0)) << framesIntoSlide;
    EXPECT_EQ(at("canvas/ModePanel/D2").transform().localPosition(), Vec3(700, 0, 0)) << framesIntoSlide;
    EXPECT_TRUE(active("canvas/Title"));
    EXPECT_FALSE(active("canvas/ModePanel"));
    EXPECT_TRUE(GlobalValues::Done);
  }
}

// Two intros overlap here. Opening, waiting and the two presses take 2 + 200 + 1 + 1 = 204 frames,
// about 3.4 s at 60 frames a second, and the splash starts its own intro at about 5 s. The checks
// come at frame 314, after that moment, so they fail if the second start throws the first one
// back.
TEST_F(HomeTest, AnIntroRunningWhenTheSplashEndsStillLandsOnTime) {
  openHome();
  frames(200);
  press("play");
  press("exit");  // the intro starts again about 1.5 s before the splash's second one
  frames(110);    // the row lands 1.75 s after the start
  EXPECT_EQ(at("canvas/Title/LowerButtons").transform().localPosition(),
            at("canvas/AnimationPos/#2").transform().localPosition());
  EXPECT_EQ(at("canvas/Title/Ribbon").transform().localPosition(),
            at("canvas/AnimationPos/#1").transform().localPosition());
}

// The way back from the hub sets a flag that is not cleared by reading it, so later arrivals open
// on the mode choice too.
TEST_F(HomeTest, HubBackOpensTheModeChoiceForTheRestOfTheRun) {
  openHome();
  press("play");
  press("D2");
  EXPECT_EQ(engine.activeScene().buildIndex(), scenes::kHub2D);
  EXPECT_TRUE(active("canvas/Modes"));
  press("BtnBack");
  EXPECT_TRUE(GlobalValues2::D2ToHome);
  ASSERT_EQ(engine.activeScene().name(), scenes::kHomeName);
  EXPECT_TRUE(active("canvas/ModePanel"));
  EXPECT_FALSE(active("canvas/Title"));
  frames(60);
  EXPECT_EQ(x("canvas/ModePanel/D3"), x("canvas/chooseModePos/#0")) << "the buttons slide in";

  // Back on the title view the intro is seen: the logo starts from above.
  press("exit");
  // One frame after the press the logo must still be on its way. Equality here would mean that the
  // intro was skipped.
  EXPECT_NE(at("canvas/Title/Logo").transform().localPosition(),
            at("canvas/AnimationPos/#0").transform().localPosition());
  frames(70);
  EXPECT_EQ(at("canvas/Title/Logo").transform().localPosition(),
            at("canvas/AnimationPos/#0").transform().localPosition());

  // Any later arrival, also from the 3D shop, opens on the mode choice.
  press("play");
  press("D3");
  EXPECT_EQ(engine.activeScene().buildIndex(), scenes::kShop);
  // Loaded directly, not through the hub's back button, so the mode choice can come only from the
  // flag set earlier in the run.
  engine.loadScene(scenes::kHome);
  frames(2);
  EXPECT_TRUE(active("canvas/ModePanel"));
  EXPECT_FALSE(active("canvas/Title"));
}

// The pointer taken at the first visit is compared after each change of scene. The same address
// shows that one player was carried along and given other clips.
TEST_F(HomeTest, OneMusicPlayerPlaysOnAcrossVisitsAndFallsSilentInTheStore) {
  openHome();
  AudioSource* music = musicSource();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->hasClip("Music/Home"));

  press("play");
  press("D2");
  EXPECT_EQ(musicSource(), music);
  EXPECT_TRUE(music->hasClip("Music/Studio2D")) << "the 2D side has its own music";
  press("LoadScene", scenes::kStore2DName);
  frames(1);
  EXPECT_EQ(engine.activeScene().name(), scenes::kStore2DName);
  EXPECT_TRUE(music->mute());
  // Taken while the player is muted in the store, so that a restart on the way back to the hub
  // would raise the count.
  const int plays = audio::countPlayed("Music/Studio2D");
  engine.loadScene(scenes::kHub2D);
  frames(2);
  EXPECT_FALSE(music->mute());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(audio::countPlayed("Music/Studio2D"), plays) << "unmuted, not restarted";

  press("BtnBack");
  frames(1);
  EXPECT_EQ(musicSource(), music);
  EXPECT_TRUE(music->hasClip("Music/Home"));
  EXPECT_EQ(musicPlayers(), 1) << "the second home visit's copy removed itself";
  // The player has to live in the persistent scene, since objects of the active scene go when
  // another scene is loaded.
  EXPECT_EQ(&music->gameObject().scene(), &engine.persistentScene());
}

// Two cases: coming home from the 2D side changes the clip and starts it once, while coming from
// the 3D shop finds the home clip already playing and leaves it alone.
TEST_F(HomeTest, EveryArrivalHomePlaysTheHomeMusicAndTheShopKeepsIt) {
  openHome();
  AudioSource* music = musicSource();
  ASSERT_NE(music, nullptr);
  press("play");
  press("D2");
  ASSERT_TRUE(music->hasClip("Music/Studio2D"));
  press("LoadScene", scenes::kDesigner2DName);
  // Counted while the 2D clip is loaded, so the first start at home is not in the difference
  // checked below.
  const int homePlays = audio::countPlayed("Music/Home");
  engine.loadScene(scenes::kHomeName);  // where the phone's back key leads
  frames(1);
  EXPECT_TRUE(music->hasClip("Music/Home"));
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(audio::countPlayed("Music/Home"), homePlays + 1);
  press("play");
  press("D3");
  ASSERT_EQ(engine.activeScene().buildIndex(), scenes::kShop);
  EXPECT_TRUE(music->hasClip("Music/Home"));
  engine.loadScene(scenes::kHome);
  frames(1);
  EXPECT_EQ(audio::countPlayed("Music/Home"), homePlays + 1) << "the home music carries on, not restarted";
}

TEST_F(HomeTest, StoredSoundOffStartsNoMusicFromTheFirstFrame) {
  store.setInt(keys::Sound, 0);
  // Lists the clip and source of each sound played, so a failure shows what started and where. An
  // empty text means silence.
  auto nothingPlayed = [] {
    std::string all;
    for (const audio::PlayRecord& r : audio::played()) all += r.clip + " on " + r.source + "; ";
    return all;
  };
  engine.loadScene(scenes::kHome);
  // A single frame instead of openHome(), because a sound started and stopped within the first
  // frame would still be in the list.
  engine.runFrame();
  EXPECT_EQ(nothingPlayed(), "");
  press("play");
  press("D2");
  press("BtnBack");
  EXPECT_EQ(nothingPlayed(), "") << "neither the 2D music nor the home music starts";
  ASSERT_NE(musicSource(), nullptr);
  EXPECT_FALSE(musicSource()->isPlaying());
}

// Starts at the hub with no home visit before it, so the hub has to provide the music player
// itself.
TEST_F(HomeTest, HubStartedWithSoundOffPlaysItsMusicOnlyOnceSwitchedOn) {
  store.setInt(keys::Sound, 0);
  engine.loadScene(scenes::kHub2D);
  engine.runFrame();
  EXPECT_TRUE(audio::played().empty());
  press("SoundOnOff");
  EXPECT_EQ(audio::countPlayed("Music/Studio2D"), 1);
  EXPECT_EQ(audio::countPlayed("Sounds/Click"), 0) << "the hub's switch plays no click";
}

// The three presses must open three addresses in this order: the store listing, the maker's web
// page while the social app is absent, and the app link once it is installed.
TEST_F(HomeTest, RateAndPageButtonsOpenTheirPages) {
  openHome();
  clearOpenedUrls();
  press("Rate");
  EXPECT_EQ(store.getInt(keys::Rated), 1);
  press("OnLikeClick");  // the social app is absent on the desktop
  // The social app comes second in the list, so a check that looked at the first entry alone would
  // fail.
  overrideInstalledPackages(std::vector<std::string>{"org.other.app", settings().socialAppPackage});
  press("OnLikeClick");
  // Taken back before the check, so that the made-up package list does not reach later tests.
  overrideInstalledPackages(std::nullopt);
  EXPECT_EQ(openedUrls(), (std::vector<std::string>{storeListingUrl(), settings().makerPageUrl,
                                                      settings().makerPageAppLink}));
}

// Looks four times, 150 frames apart. Shadow and sparkles hold the first two places, so a child
// count of three leaves room for exactly one shoe. A shoe not removed before the next one arrives
// would make it four.
TEST_F(HomeTest, CarouselShowsOneShoeAtATime) {
  openHome();
  GameObject& carousel = at("MainScene/Carousel");
  for (int i = 0; i < 4; ++i) {
    frames(150);
    ASSERT_EQ(carousel.childCount(), 3);
    EXPECT_EQ(carousel.child(0)->name(), "Shadow");
    EXPECT_EQ(carousel.child(1)->name(), "Sparkles");
  }
}

}  // namespace

namespace {

// The home screen's splash on its real loading picture, at a steady 30
// frames a second: the scene runs it by itself in its first frame.
TEST(HomeSplash, LoadingPictureHoldsClearsAndReturnsAfterFiveSecondsAtThirtyFps) {
  // Needs its own engine, because the frame rate differs from the fixture's. The inner block
  // destroys that engine before the services and the store it uses.
  resetCrossSceneState();
  PreferenceStore store = PreferenceStore::inMemory();
  const PlatformSystems services({.preferences = &store});
  {
    Engine engine(FrameClock::fixed(1.0 / 30.0));
    registerGameScenes(engine);
    engine.loadScene(scenes::kHome);
    engine.runFrame();
    HomeScene* home = engine.activeScene().find("HomeScene")->getComponent<HomeScene>();
    ui::Image& panel = *home->LoadingPanel;
    GameObject& overlay = *panel.gameObject().parent();
    EXPECT_FALSE(overlay.activeSelf()) << "the start step hid the overlay";

    // Runs whole frames until the engine's clock has moved on by the given time. The small
    // allowance keeps rounding in the summed frame times from adding a frame: 2 s is 60 frames.
    auto runFor = [&](double seconds) {
      const double until = engine.time().time + seconds - 1e-9;
      while (engine.time().time < until) engine.runFrame();
    };
    EXPECT_NEAR(panel.color.a, 0.967f, 1e-3) << "the splash's first step ran in the first frame";
    runFor(2.0);
    EXPECT_NEAR(panel.color.a, 0.967f, 1e-3) << "held after the first step";
    runFor(1.0);
    EXPECT_NEAR(panel.color.a, 0.0f, 1e-3) << "clear about 3 s after the start";
    // This brings the clock to about 4.9 s, just before the splash's second step at 5 s.
    runFor(1.9);
    EXPECT_NEAR(panel.color.a, 0.0f, 1e-3);
    overlay.setActive(true);  // shows that homeSceneActive hides it again at 5 s
    GameObject& logo = *engine.activeScene().find("canvas/Title/Logo");
    // Remembered before the second intro begins, to be compared once that intro has had its time.
    const Vec3 landed = logo.transform().localPosition();
    runFor(0.2);
    EXPECT_FLOAT_EQ(panel.color.a, 1.0f) << "opaque again about 5 s after the start";
    EXPECT_FALSE(overlay.activeSelf());
    // Two seconds are longer than the 1.75 s an intro needs to land, so a title set moving again
    // would have been caught on the way or left elsewhere.
    runFor(2.0);
    EXPECT_EQ(logo.transform().localPosition(), landed) << "the second intro leaves the landed title in place";
    // Either call may be the pending one at this moment, so one of the two is enough.
    EXPECT_TRUE(home->isInvoking("sizeOut") || home->isInvoking("LowerButtonsAnimation")) << "the pulse runs on";
  }
}

}  // namespace
