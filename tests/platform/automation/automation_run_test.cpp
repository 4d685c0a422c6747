/*
 * Runs whole scripts against a real engine stepped at a fixed 60 frames a second and checks
 * failures, printed output, frame counts and the input that components saw. The fixture builds a
 * home scene; runScript parses a text, then lets the driver act before each engine frame until it
 * is finished. A touch thus travels from a script line through input and the UI to a button's
 * action, whose effects later expect lines read back. Tests arrange scene objects before calling
 * runScript and read the driver's failures after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/automation/automation.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/image.h"
#if __has_include("platform/ui/color_picker.h")
#include "platform/ui/color_picker.h"
#endif
#include "platform/store/data_folder.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/core/resources.h"
#include "platform/ui/screen.h"
#include "platform/os/services.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"
#include "platform/support/tiny_wav.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "platform/os/platform_systems.h"

using namespace vl;

namespace {

// The home screen of the test: a label, a "Go" button, a button that leaves
// for the store, and an overlay that can be switched on over everything.
struct Counter : Component {
  int count = 0;
  // Set by buildHome after the component is added. The "Go" action reads label and click when it
  // is pressed, not when it is bound, so that order works.
  ui::Text* label = nullptr;
  AudioClipPtr click;
  void awake() override {
    // One press leaves a trace for three kinds of check: the label for expect-text, the preference
    // for expect-pref, the sound for expect-played. The argument is ignored, so "Go Store" counts
    // like a plain "Go".
    bind("Go", [this](const Arg&) {
      ++count;
      label->text = "pressed " + std::to_string(count);
      preferences().setInt("Taps", count);
      // Needs an AudioSource on the same object as Counter; buildHome adds one to the canvas.
      gameObject().getComponent<AudioSource>()->playOneShot(click);
    });
    bind("LoadScene", [](const Arg& a) { engine().loadScene(argText(a)); });
  }
};

// Input as each frame's components see it.
struct FrameSeen {
  // Probe::update fills this with a brace list, so the order of the fields here must match the
  // order of the values there.
  int frame;
  bool pressed, released, held;
  Vec2 position;
  int touches;
  bool back;
};
struct Probe : Component {
  // Points at the fixture's vector, which is declared before the engine and so outlives the scene
  // that holds this component.
  std::vector<FrameSeen>* seen = nullptr;
  void update() override {
    const Input& in = input();
    seen->push_back({static_cast<int>(time().frame) - 1, in.pointerPressed(), in.pointerReleased(),
                     in.pointerHeld(), in.pointerPosition(), in.touchCount(), in.keyHeld("back")});
  }
};

struct Shoe : Component, PointerListener3D {
  int clicks = 0;
  void onPointerUpAsButton() override { ++clicks; }
};

class AutomationRun : public ::testing::Test {
 protected:
  // The order matters: the sound file is written and the resource folder set before scene 0 is
  // loaded, because buildHome asks for the clip. oldRoot is read in the initializer list, before
  // the body changes the root.
  AutomationRun() : oldRoot(Resources::root()), engine(FrameClock::fixed(1.0 / 60.0)) {
    shutdownAudio();
    test::writeBytes(resources / "Sounds/Click.wav", test::pcmWav(0.05));
    test::useResourceFolder(resources.path());
    input().reset();
    // The pixel positions in the tests rest on this size. The canvas centre is at (640, 360), so
    // Play, placed at x -300, has its centre at (340, 360).
    screen() = {1280, 720};
    engine.registerScene({0, "home", [this](Scene& s) { buildHome(s); }});
    engine.registerScene({1, "store", [](Scene& s) { ui::createCanvas(s, "canvas"); }});
    engine.loadScene(0);
  }
  // Puts back state shared by the whole process, so the next test doesn't meet this one's
  // cross-scene hooks and values, audio or resource root. It runs before the members are
  // destroyed, so the engine still exists here.
  ~AutomationRun() override {
    installCrossSceneAccess({});
    resetCrossSceneState();
    shutdownAudio();
    Resources::setRoot(oldRoot);
  }

  // Creation order is part of the contract: the dump test finds label, Play, Leave and overlay as
  // children 0 to 3 of the canvas, and the canvas as the first object of the scene. The overlay
  // comes last so that it lies over the buttons.
  void buildHome(Scene& s) {
    GameObject& canvas = ui::createCanvas(s, "canvas");
    canvas.addComponent<AudioSource>();
    Counter& counter = canvas.addComponent<Counter>();
    counter.click = audio::clip("Sounds/Click");
    GameObject& label = ui::createElement(canvas, "label", {0, 200}, {400, 60});
    counter.label = &label.addComponent<ui::Text>();
    counter.label->text = "not yet";
    GameObject& play = ui::createElement(canvas, "Play", {-300, 0}, {200, 80});
    play.addComponent<ui::Image>();
    // A script reaches this button with "press Go Store" or just "press Go"; "press Go Nowhere"
    // finds no button because the argument differs.
    play.addComponent<ui::Button>().addOnClick(counter.action("Go", std::string("Store")));
    GameObject& leave = ui::createElement(canvas, "Leave", {300, 0}, {200, 80});
    leave.addComponent<ui::Image>();
    leave.addComponent<ui::Button>().addOnClick(counter.action("LoadScene", std::string("store")));
    GameObject& overlay = ui::createElement(canvas, "overlay", {0, 0}, {1280, 720});
    overlay.addComponent<ui::Image>();
    // At 1280x720 the overlay covers the whole screen and would take the taps meant for the
    // buttons, so it starts switched off.
    overlay.setActive(false);
    s.createObject("probe").addComponent<Probe>().seen = &seen;
  }
  // Looks the component up anew on each call. It must be called while the home scene is active:
  // the store's canvas has no Counter, and the result would be a null dereference.
  Counter& counter() { return *engine.activeScene().find("canvas")->getComponent<Counter>(); }

  // Runs a script as the app does; the frames it took.
  int runScript(const std::string& text, AutomationDriver*& out) {
    std::string error;
    driver = AutomationDriver::parse(text, "test.vls", error);
    // An expectation rather than an assertion, since gtest's ASSERT macros return without a value
    // and cannot be used in a function that returns int.
    EXPECT_TRUE(driver) << error;
    out = driver ? &*driver : nullptr;
    if (!driver) return 0;
    int frames = 0;
    ::testing::internal::CaptureStdout();
    // The limit ends a script that would never finish; 2000 frames are about 33 seconds of game
    // time. Breaking out before runFrame means that the last beforeFrame call, which finds the
    // script finished, is not counted as a frame.
    for (; frames < 2000; ++frames) {
      // The driver goes first so that the input it issues is seen by the components in the very
      // frame that follows.
      driver->beforeFrame();
      if (driver->finished()) break;
      engine.runFrame();
    }
    // Holds what the script printed, such as the dump and the closing summary. The early return
    // above comes before the capture begins, so each capture is ended here; gtest allows just one
    // at a time.
    printed = ::testing::internal::GetCapturedStdout();
    return frames;
  }

  test::ScratchFolder resources;
  std::filesystem::path oldRoot;
  // Declaration order matters from here on. Members are destroyed in reverse, so the driver and
  // the systems go before the engine, and the engine before seen and store, to which its parts
  // hold pointers.
  PreferenceStore store = PreferenceStore::inMemory();
  std::vector<FrameSeen> seen;
  Engine engine;
  PlatformSystems systems{engine, {.preferences = &store, .input = true, .ui = true}};
  std::optional<AutomationDriver> driver;
  std::string printed;
};

}  // namespace

TEST_F(AutomationRun, ButtonsTextsPrefsAndSoundsHoldAndFailuresCarryTheirLine) {
  AutomationDriver* d = nullptr;
  runScript(
      "expect-scene home\n"
      "expect-scene 0\n"
      "expect-text canvas/label \"not yet\"\n"
      "press Go Store\n"
      "expect-text canvas/label \"pressed 1\"\n"
      "tap canvas/Play\n"
      "expect-pref Taps 2\n"
      "expect-played Click\n"
      "expect-played Sounds/Click   # line 9: nothing played since line 8\n"
      "press Go Nowhere\n"
      "set-pref Name \"Ann\"\n"
      "expect-pref Name \"Ann\"\n"
      "expect-pref Name 3\n"
      "expect-pref Missing absent\n"
      "expect-active canvas/overlay true\n"
      "expect-active canvas/nothing false\n"
      "tap canvas/overlay\n"
      "color 1 0 0 1\n"
      "press LoadScene store\n"
      "expect-scene store\n"
      "expect-scene 0\n",
      d);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->finished());
  EXPECT_EQ(d->exitCode(), 1);
  const std::vector<std::string> want = {
      "line 9: expected 'Sounds/Click' played, got nothing played",
      "line 10: no active button for 'Go Nowhere'",
      "line 13: expected pref 'Name' 3, got \"Ann\"",
      "line 15: expected 'canvas/overlay' active, got inactive",
      "line 16: expected 'canvas/nothing' inactive, got no object at that path",
      "line 17: expected 'canvas/overlay' active to touch it, got inactive",
      "line 18: no color picker in this scene",
      "line 21: expected scene '0', got '1' (store)",
  };
  EXPECT_EQ(d->failures(), want);
  for (const std::string& f : want) EXPECT_NE(printed.find(f + "\n"), std::string::npos) << f;
  EXPECT_NE(printed.find("test.vls: 14 expectations, 8 failures"), std::string::npos) << printed;
}

TEST_F(AutomationRun, PressGoesThroughRealInputSoWhatLiesOverTheButtonTakesIt) {
  engine.activeScene().find("canvas/overlay")->setActive(true);
  AutomationDriver* d = nullptr;
  runScript("press Go\nexpect-text canvas/label \"pressed 1\"\n", d);
  ASSERT_TRUE(d);
  EXPECT_EQ(counter().count, 0);
  EXPECT_EQ(d->failures(), std::vector<std::string>{"line 2: expected text of 'canvas/label' \"pressed 1\", got \"not yet\""});

  // Without the overlay the same script holds and exits 0.
  engine.activeScene().find("canvas/overlay")->setActive(false);
  // The scene carries over from the first run. "pressed 1" can hold here because the blocked press
  // left count at 0.
  runScript("press Go\nexpect-text canvas/label \"pressed 1\"\n", d);
  EXPECT_EQ(d->exitCode(), 0);
  EXPECT_TRUE(d->failures().empty());
}

TEST_F(AutomationRun, EachCommandTakesItsFramesAndIssuesItsInputInThem) {
  AutomationDriver* d = nullptr;
  // Seconds turn into frames at 60 a second: wait 0.5 takes 30, hold 0.1 takes 6 and a release,
  // and the drag's 0.05 gives 3 moves between its down and up. fingers takes no frame; it changes
  // how many touches the tap after it uses.
  const int frames = runScript(
      "frames 3\n"                  // frames 0-2
      "tap-px 100 200\n"            // 3 down, 4 up
      "wait 0.5\n"                  // 5-34
      "drag-px 0 0 60 0 0.05\n"     // 35 down, 36-38 moves, 39 up
      "hold back 0.1\n"             // 40-45 held, 46 up
      "fingers 2\n"
      "tap-px 300 300\n"            // 47 two fingers down, 48 up
      "key back\n",                 // 49 down, 50 up
      d);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->exitCode(), 0);
  // 3 + 2 + 30 + 5 + 7 + 2 + 2 = 51. Both sizes are asserted, because at() below indexes seen
  // without a range check.
  ASSERT_EQ(frames, 51);
  ASSERT_EQ(seen.size(), 51u);
  auto at = [&](int f) { return seen[static_cast<std::size_t>(f)]; };
  for (int f = 0; f < 3; ++f) EXPECT_FALSE(at(f).held || at(f).pressed) << f;
  EXPECT_TRUE(at(3).pressed && at(3).held);
  EXPECT_EQ(at(3).position, Vec2(100, 200));
  EXPECT_TRUE(at(4).released && !at(4).held);
  for (int f = 5; f < 35; ++f) EXPECT_FALSE(at(f).held || at(f).released) << f;
  EXPECT_TRUE(at(35).pressed);
  EXPECT_EQ(at(35).position, Vec2(0, 0));
  // Three moves over 60 pixels step by 20, so the pointer is at 20, 40 and 60. The middle steps
  // are compared with a tolerance, the end exactly.
  EXPECT_NEAR(at(36).position.x, 20, 1e-3);
  EXPECT_NEAR(at(37).position.x, 40, 1e-3);
  EXPECT_EQ(at(38).position, Vec2(60, 0)) << "the last move lands on the end";
  EXPECT_TRUE(at(38).held);
  EXPECT_TRUE(at(39).released);
  EXPECT_EQ(at(39).position, Vec2(60, 0));
  for (int f = 40; f < 46; ++f) EXPECT_TRUE(at(f).back) << f;
  EXPECT_FALSE(at(46).back);
  EXPECT_EQ(at(47).touches, 2);
  EXPECT_TRUE(at(47).pressed);
  EXPECT_EQ(at(47).position, Vec2(300, 300)) << "the first finger is on the point";
  EXPECT_TRUE(at(48).released);
  EXPECT_TRUE(at(49).back);
  EXPECT_FALSE(at(50).back);
}

TEST_F(AutomationRun, ObjectsInTheWorldAreTappedWhereTheMainCameraSeesThem) {
  Scene& s = engine.activeScene();
  GameObject& cam = s.createObject("cam");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  GameObject& shoe = s.createObject("shoe");
  // With the collider's centre at 4, its middle is at x = -2 + 4 = 2 in the world, four units from
  // the object's own position.
  shoe.transform().setPosition({-2, 0, 8});
  // The collider's centre is what a player aims at, not the object's origin.
  shoe.addComponent<BoxCollider>().center = {4, 0, 0};
  Shoe& listener = shoe.addComponent<Shoe>();
  s.createObject("behind").transform().setPosition({0, 0, -5});

  AutomationDriver* d = nullptr;
  runScript("tap shoe\ntap behind\n", d);
  ASSERT_TRUE(d);
  EXPECT_EQ(listener.clicks, 1);
  EXPECT_EQ(d->failures(), std::vector<std::string>{
                               "line 2: expected it in front of the main camera, got it behind for 'behind'"});
}

TEST_F(AutomationRun, TappableHoldsOnlyWhereARealTapReachesTheObject) {
  Scene& s = engine.activeScene();
  GameObject& canvas = *s.find("canvas");
  // A clear picture laid over the Play button, as an overlay left on would be.
  GameObject& blocker = ui::createElement(canvas, "Blocker", {-300, 0}, {60, 60});
  blocker.addComponent<ui::Image>().color = Color::clear();
  // The Leave button's label is its child: a tap on the label is a tap on the button.
  ui::createElement(*s.find("canvas/Leave"), "Label", {0, 0}, {100, 40}).addComponent<ui::Image>();
  GameObject& cam = s.createObject("cam");
  cam.setTag("MainCamera");
  cam.addComponent<Camera>();
  GameObject& shoe = s.createObject("shoe");
  shoe.transform().setPosition({0, -2, 8});
  shoe.addComponent<BoxCollider>();
  // The pixel is worked out with the same camera the driver uses, so the test needs no hand-made
  // projection.
  const Vec3 shoeAt = cam.getComponent<Camera>()->worldToScreenPoint({0, -2, 8});
  char overShoe[64], shownAt[64];
  // Rounded to one decimal in both strings: the first goes into the script as the point to test,
  // the second is how the failure message must show it.
  std::snprintf(overShoe, sizeof overShoe, "%.1f %.1f", shoeAt.x, shoeAt.y);
  std::snprintf(shownAt, sizeof shownAt, "(%.1f, %.1f)", shoeAt.x, shoeAt.y);

  AutomationDriver* d = nullptr;
  runScript(
      "expect-tappable canvas/Play\n"            // line 1: the blocker takes it
      "expect-tappable canvas/Play 260 360\n"    // beside the blocker, still on Play
      "expect-tappable canvas/Leave\n"           // its own child takes it
      "expect-tappable canvas/Leave/Label\n"
      "expect-tappable shoe\n"                   // the 3D shape under the finger
      "expect-tappable canvas/Leave " + std::string(overShoe) + "\n"  // line 6: the shoe, not the button
      "expect-tappable canvas/Play 5 5\n"        // line 7: nothing there
      "expect-tappable canvas/overlay\n"         // line 8: hidden
      "expect-tappable canvas/none\n",           // line 9
      d);
  ASSERT_TRUE(d);
  const std::vector<std::string> want = {
      "line 1: expected 'canvas/Play' tappable at (340.0, 360.0), got the tap taken by 'canvas/Blocker'",
      "line 6: expected 'canvas/Leave' tappable at " + std::string(shownAt) + ", got the tap taken by 'shoe'",
      "line 7: expected 'canvas/Play' tappable at (5.0, 5.0), got the tap taken by nothing",
      "line 8: expected 'canvas/overlay' tappable, got inactive",
      "line 9: expected 'canvas/none' tappable, got no object at that path",
  };
  EXPECT_EQ(d->failures(), want);
  // All nine lines ask where a tap would land. Had one of them sent real input, Play's action
  // would have raised the count.
  EXPECT_EQ(counter().count, 0) << "checking taps nothing";

  // The blocker as a backdrop whose panel is hidden lets the tap through to
  // the button; once its panel shows, the backdrop takes it again.
  GameObject& panel = ui::createElement(blocker, "Panel", {0, 200}, {10, 10});
  panel.setActive(false);
  blocker.addComponent<ui::Backdrop>().panel = &panel;
  // The check and a real tap run one after the other, so the test proves that they agree on who
  // takes the touch.
  runScript("expect-tappable canvas/Play\ntap canvas/Play\n", d);
  EXPECT_EQ(d->failures(), std::vector<std::string>{});
  EXPECT_EQ(counter().count, 1) << "the tap itself reached the button";
  panel.setActive(true);
  runScript("expect-tappable canvas/Play\ntap canvas/Play\n", d);
  EXPECT_EQ(d->failures(), std::vector<std::string>{want[0]});
  EXPECT_EQ(counter().count, 1) << "the backdrop took the tap";
}

TEST_F(AutomationRun, StateAndFilesAreCheckedThroughTheGameAndTheDataFolder) {
  // The driver reads game state through this hook. An empty optional means that the name is
  // unknown, which the script reports as "no such field" and not as a wrong value.
  installCrossSceneAccess({[](const std::string& n) -> std::optional<std::string> {
                             const StateField* f = findStateField(n);
                             return f ? std::optional(f->read()) : std::nullopt;
                           },
                           {}});
  GlobalValues::Price = 12.5f;
  GlobalValues::DesignToShop = true;
  test::ScratchFolder data;
  DataFolder folder(data.path());
  ASSERT_TRUE(folder.writeFile("SavedShoes/1.png", "x"));

  AutomationDriver* d = nullptr;
  {
    // Offers the data folder to expect-file for as long as this object lives, so the script has to
    // run inside the block. The driver is a fixture member and can still be read after it.
    const PlatformSystems withFolder({.dataFolder = &folder});
    runScript(
        "expect-state GlobalValues.Price 12.50\n"
        "expect-state GlobalValues.DesignToShop true\n"
        "expect-state GlobalValues.Proceed true\n"
        "expect-state GlobalValues.Nothing 1\n"
        "expect-file SavedShoes/1.png exists\n"
        "expect-file SavedShoes/2.png absent\n"
        "expect-file SavedShoes/2.png exists\n",
        d);
  }
  ASSERT_TRUE(d);
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // several macro arguments.
  EXPECT_EQ(d->failures(), (std::vector<std::string>{
                               "line 3: expected GlobalValues.Proceed true, got false",
                               "line 4: expected GlobalValues.Nothing 1, got no such field",
                               "line 7: expected file 'SavedShoes/2.png' exists, got absent",
                           }));
}

TEST_F(AutomationRun, DumpIsOneJsonObjectOfSceneObjectsPreferencesAndState) {
  installCrossSceneAccess({{}, [] {
                             return std::vector<std::pair<std::string, std::string>>{{"Global.shoesMask", "03"}};
                           }});
  counter().label->text = "say \"hi\"\nnext line";
  // Written straight to the store, past the script, so that the dump has a preference it must
  // leave out.
  store.setString("Name", "Ann");
  AutomationDriver* d = nullptr;
  runScript("set-pref Sound 1\nframes 1\ndump\n", d);
  ASSERT_TRUE(d);
  // The dump has to be a single line. The label's text contains a newline, and had it been written
  // unescaped, the cut here would leave broken JSON and the parse would fail.
  const std::string line = printed.substr(0, printed.find('\n'));
  const nlohmann::json j = nlohmann::json::parse(line);
  EXPECT_EQ(j["scene"], "home");
  EXPECT_EQ(j["frame"], 1);
  // nlohmann reads a list of pairs that begin with a string as an object, so this is {"Sound": 1}
  // and not a nested array.
  EXPECT_EQ(j["preferences"], nlohmann::json({{"Sound", 1}})) << "only the keys the script named";
  EXPECT_EQ(j["state"]["Global.shoesMask"], "03");
  const nlohmann::json& canvas = j["objects"][0];
  EXPECT_EQ(canvas["name"], "canvas");
  EXPECT_EQ(canvas["children"][0]["text"], "say \"hi\"\nnext line");
  const nlohmann::json& play = canvas["children"][1];
  EXPECT_EQ(play["actions"], nlohmann::json({"Go Store"}));
  // Canvas centre (640, 360) plus Play's offset (-300, 0).
  EXPECT_EQ(play["screen"], nlohmann::json({340, 360}));
  EXPECT_EQ(canvas["children"][3]["active"], false);
  EXPECT_TRUE(j["persistent"].is_array());
}

#if __has_include("platform/ui/color_picker.h")
TEST_F(AutomationRun, ColorAssignsTheFirstActivePicker) {
  GameObject& canvas = *engine.activeScene().find("canvas");
  // Created first, so a search that didn't skip inactive pickers would pick this one.
  ColorPicker& hidden = createColorPicker(canvas, "hidden", {0, 0}, 200);
  hidden.gameObject().setActive(false);
  ColorPicker& shown = createColorPicker(canvas, "shown", {0, 0}, 200);
  AutomationDriver* d = nullptr;
  runScript("color 1 0.5 0 0.25\n", d);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->exitCode(), 0);
  // 0.5 and 0.25 are exact in float, so the colours can be compared without a tolerance.
  EXPECT_EQ(shown.color(), (Color{1, 0.5f, 0, 0.25f}));
  EXPECT_NE(hidden.color(), shown.color());
}
#endif

TEST_F(AutomationRun, ACarouselFollowsAPlayersDragAndItsArrowButtons) {
  // Five items 300 units apart in a view that shows three; arrows below step
  // through them, and a label names the centred one.
  struct Arrows : Component {
    ui::ScrollRect* scroll = nullptr;
    void awake() override {
      // The index is passed on unchecked. At the last item, 4, this asks for 5, and the script
      // expects the label to stay at "item 4".
      bind("Next", [this] { scroll->setItemIndex(scroll->itemIndex() + 1); });
      bind("Prev", [this] { scroll->setItemIndex(scroll->itemIndex() - 1); });
    }
  };
  engine.registerScene({2, "carousel", [](Scene& s) {
                          GameObject& canvas = ui::createCanvas(s, "canvas");
                          GameObject& view = ui::createElement(canvas, "view", {0, 100}, {1000, 300});
                          view.addComponent<ui::Image>();
                          auto& scroll = view.addComponent<ui::ScrollRect>();
                          scroll.vertical = false;
                          scroll.snapToItems = true;
                          GameObject& content = ui::createElement(view, "content", {0, 0}, {1500, 280});
                          // Item i sits at 300 * i - 600, so the five stand at -600, -300, 0, 300
                          // and 600. Item i is centred when the content is at 600 - 300 * i; the
                          // content starts at 0, which centres item 2.
                          for (int i = 0; i < 5; ++i)
                            ui::createElement(content, "item" + std::to_string(i), {300.0f * i - 600, 0}, {280, 280})
                                .addComponent<ui::Image>();
                          scroll.content = &content;
                          auto& label = ui::createElement(canvas, "label", {0, -150}, {400, 60}).addComponent<ui::Text>();
                          label.text = "item 2";
                          // label refers to the component in the scene, not to a local object, so
                          // the handler can still use it after this builder has returned.
                          scroll.onItemChanged = [&label](int i) { label.text = "item " + std::to_string(i); };
                          auto& arrows = canvas.addComponent<Arrows>();
                          arrows.scroll = &scroll;
                          for (const char* name : {"Prev", "Next"}) {
                            GameObject& b = ui::createElement(canvas, name, {name[0] == 'P' ? -200.0f : 200.0f, -250},
                                                              {120, 80});
                            b.addComponent<ui::Image>();
                            b.addComponent<ui::Button>().addOnClick(arrows.action(name));
                          }
                        }});
  engine.loadScene("carousel");
  ui::ScrollRect& scroll = *engine.activeScene().find("canvas/view")->getComponent<ui::ScrollRect>();
  GameObject& content = *engine.activeScene().find("canvas/view/content");

  AutomationDriver* d = nullptr;
  // The slow drag moves one item's width and must advance by one, from 2 to 3. The three Prev taps
  // follow each other without a wait and must still count 4, 3, 2, 1. The last drag covers the
  // same 300 units in 0.1 seconds, or 6 frames, so it lets go at speed.
  runScript(
      "drag canvas/view/content/item3 canvas/view/content/item2 2   # one item to the left, slowly\n"
      "wait 1\n"
      "expect-text canvas/label \"item 3\"\n"
      "tap canvas/Next\n"
      "wait 1\n"
      "expect-text canvas/label \"item 4\"\n"
      "tap canvas/Next\n"
      "expect-text canvas/label \"item 4\"\n"
      "tap canvas/Prev\n"
      "tap canvas/Prev\n"
      "tap canvas/Prev\n"
      "wait 1\n"
      "expect-text canvas/label \"item 1\"\n"
      "drag canvas/view/content/item1 canvas/view/content/item0 0.1   # a flick\n"
      "wait 2\n",
      d);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->failures().empty()) << printed;
  EXPECT_GE(scroll.itemIndex(), 3) << "a flick over one item's width carries on past the next";
  // The formula holds for whichever item the flick ends on: at index 3 the content must stand at
  // 600 - 900 = -300.
  EXPECT_NEAR(content.transform().anchoredPosition().x, 600 - 300.0f * scroll.itemIndex(), 1e-3)
      << "and lands with an item centred";
}

namespace vl {
namespace {

TEST_F(AutomationRun, SamePictureHoldsWithinItsToleranceAndSaysWhatDiffers) {
  test::ScratchFolder dir;
  const std::string folder = dir.path().string();
  const std::string a = folder + "/a.png", b = folder + "/b.png", c = folder + "/c.png";
  gfx::Image picture = gfx::makeImage(4, 3, {10, 20, 30, 255});
  ASSERT_TRUE(gfx::savePng(picture, a));
  picture.setPixel(2, 1, {10, 25, 30, 255});  // one pixel, one channel 5 off
  ASSERT_TRUE(gfx::savePng(picture, b));
  // 3x4 has as many pixels as 4x3, so comparing pixel counts would not tell the two apart; width
  // and height have to be compared.
  ASSERT_TRUE(gfx::savePng(gfx::makeImage(3, 4), c));

  AutomationDriver* d = nullptr;
  // The optional last number is the difference allowed per channel. Green goes from 20 to 25, so a
  // tolerance of 5 holds and the default fails. The paths are unquoted, which works as long as the
  // scratch folder's path has no blank.
  runScript("expect-same-picture " + a + " " + a + "\n" +  //
                "expect-same-picture " + a + " " + b + " 5\n" +  //
                "expect-same-picture " + a + " " + b + "\n" +  //
                "expect-same-picture " + a + " " + c + "\n" +  //
                "expect-same-picture " + a + " " + folder + "/none.png\n",
            d);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->failures().size(), 3u);
  // "at most 5" is the largest difference found, not the tolerance, which is left at its default
  // on this line.
  EXPECT_NE(d->failures()[0].find("1 of 12 pixels differ, at most 5, first at (2, 1)"), std::string::npos)
      << d->failures()[0];
  EXPECT_NE(d->failures()[1].find("4x3 against 3x4"), std::string::npos) << d->failures()[1];
  EXPECT_NE(d->failures()[2].find("none.png' cannot be read"), std::string::npos) << d->failures()[2];
}

// The opposite check, over the same pictures: only a real difference beyond
// the tolerance holds, and an unreadable file never passes as "different".
TEST_F(AutomationRun, DifferentPictureNeedsTwoReadablePicturesThatDiffer) {
  test::ScratchFolder dir;
  const std::string folder = dir.path().string();
  const std::string a = folder + "/a.png", b = folder + "/b.png", c = folder + "/c.png";
  gfx::Image picture = gfx::makeImage(4, 3, {10, 20, 30, 255});
  ASSERT_TRUE(gfx::savePng(picture, a));
  picture.setPixel(2, 1, {10, 25, 30, 255});
  ASSERT_TRUE(gfx::savePng(picture, b));
  ASSERT_TRUE(gfx::savePng(gfx::makeImage(3, 4), c));

  AutomationDriver* d = nullptr;
  runScript("expect-different-picture " + a + " " + b + "\n" +        // holds
                "expect-different-picture " + a + " " + c + "\n" +    // holds: sizes differ
                "expect-different-picture " + a + " " + b + " 5\n" +  // fails: within the tolerance
                "expect-different-picture " + a + " " + a + "\n" +    // fails
                "expect-different-picture " + a + " " + folder + "/none.png\n",  // fails
            d);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->failures().size(), 3u);
  EXPECT_NE(d->failures()[0].find("line 3"), std::string::npos) << d->failures()[0];
  EXPECT_NE(d->failures()[1].find("line 4"), std::string::npos) << d->failures()[1];
  EXPECT_NE(d->failures()[2].find("line 5"), std::string::npos) << d->failures()[2];
}

TEST_F(AutomationRun, SavedPicturesAreCheckedForSizeAndAClearFrame) {
  // Stands in for the user's pictures folder through the environment variable set below. That
  // variable belongs to the whole process, so it is removed right after the script has run.
  test::ScratchFolder dir;
  ::setenv("XDG_PICTURES_DIR", dir.path().c_str(), 1);
  // A design on a clear background, one filled to its corners, a text file.
  gfx::Image design = gfx::makeImage(8, 8);
  design.setPixel(4, 4, {200, 10, 10, 255});
  // An opaque pixel away from the middle, for the line that names its own point, "framed 1 6". The
  // point (2, 2) stays clear, so "framed 2 2" must fail.
  design.setPixel(1, 6, {200, 10, 10, 255});
  ASSERT_TRUE(gfx::savePng(design, (dir.path() / "Vorlanto 1.png").string()));
  ASSERT_TRUE(gfx::savePng(gfx::makeImage(8, 8, {1, 2, 3, 255}), (dir.path() / "Full.png").string()));
  std::ofstream(dir.path() / "Broken.png") << "not a picture";

  AutomationDriver* d = nullptr;
  // The pattern is quoted because of the blank in it. Broken.png and "Other*.png" fail in
  // different ways: the first finds a file that is no picture, the second matches no file.
  runScript("expect-saved-picture \"Vorlanto *.png\" 8 8 framed\n"
            "expect-saved-picture \"Vorlanto *.png\" 8 8 framed 1 6\n"
            "expect-saved-picture \"Vorlanto *.png\" 8 8\n"
            "expect-saved-picture \"Vorlanto *.png\" 16 8\n"
            "expect-saved-picture \"Vorlanto *.png\" 8 8 framed 2 2\n"
            "expect-saved-picture Full.png 8 8 framed\n"
            "expect-saved-picture Broken.png 8 8\n"
            "expect-saved-picture \"Other*.png\" 8 8\n",
            d);
  ::unsetenv("XDG_PICTURES_DIR");
  ASSERT_TRUE(d);
  ASSERT_EQ(d->failures().size(), 5u);
  // One fragment for each failing line, 4 to 8, in script order. The size assertion above keeps
  // the loop's index within the failures.
  const char* said[] = {"is 8x8", "alpha 0 at (2, 2)", "alpha 255 at corner (0, 0)", "cannot be read", "no picture in"};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_NE(d->failures()[i].find(said[i]), std::string::npos) << d->failures()[i];
}

}  // namespace
}  // namespace vl
