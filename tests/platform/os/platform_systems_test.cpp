#include "platform/os/platform_systems.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace vl;

namespace {

struct Clicks : Component {
  int count = 0;
  void awake() override {
    bind("Tap", [this](const Arg&) { ++count; });
  }
};

}  // namespace

// Everything the app installs, on a real store: each system works while the
// owner lives, and once it has gone no hook runs and the services are the
// stand-ins again.
TEST(PlatformSystems, InstallsInOrderAndTakesEverythingDownWhenItGoes) {
  input().reset();
  screen() = {1280, 720};
  test::ScratchFolder scratch;
  DataFolder folder(scratch.path());
  PreferenceStore store = PreferenceStore::open(scratch / "preferences.db");
  Engine engine;
  GameObject& canvas = ui::createCanvas(engine.activeScene(), "canvas");
  Clicks& clicks = canvas.addComponent<Clicks>();
  GameObject& button = ui::createElement(canvas, "Button", {0, 0}, {200, 100});
  button.addComponent<ui::Image>();
  button.addComponent<ui::Button>().addOnClick(clicks.action("Tap", 0));
  const Vec2 centre = screen().canvasToPixels({0, 0});
  GameObject& walker = engine.activeScene().createObject("Walker");
  Animator* anim = nullptr;
  auto tap = [&] {
    input().injectPointerDown(centre);
    engine.runFrame();
    input().injectPointerUp(centre);
    engine.runFrame();
  };

  {
    const PlatformSystems systems(engine, {.dataFolder = &folder,
                                           .preferences = &store,
                                           .input = true,
                                           .ui = true,
                                           .shareSheet = true,
                                           .animation = true});
    EXPECT_EQ(&preferences(), &store);
    EXPECT_EQ(&dataFolder(), &folder);
    anim = &walker.addComponent<Animator>();
    anim->addState("Walk", AnimationClip{"Walk", 1, true}.position("", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}));

    // The UI reads the input the input hook rolled in the same frame: the
    // release is the click, not a frame later.
    tap();
    EXPECT_EQ(clicks.count, 1) << "clicked in the frame of the release";

    preferences().setInt("Taps", clicks.count);
    const auto handed = store.stats().framesHanded;
    engine.runFrame();
    EXPECT_EQ(store.stats().framesHanded, handed + 1) << "the frame's write went to the writer";
    EXPECT_GT(walker.transform().localPosition().x, 0.0f) << "animation runs";
  }

  EXPECT_NE(&preferences(), &store);
  EXPECT_NE(&dataFolder(), &folder);
  const Vec3 held = walker.transform().localPosition();
  store.setInt("Taps", 9);
  const auto handed = store.stats().framesHanded;
  tap();
  tap();
  EXPECT_EQ(clicks.count, 1) << "no input or UI hook is left";
  EXPECT_FALSE(input().pointerHeld());
  EXPECT_EQ(store.stats().framesHanded, handed) << "no commit hook is left";
  EXPECT_EQ(walker.transform().localPosition(), held) << "no animation hook is left";
}

// A second owner for the services alone (a test's own data folder) leaves
// what the first installed as it found it.
TEST(PlatformSystems, AServicesOwnerTakesDownOnlyWhatItInstalled) {
  PreferenceStore store = PreferenceStore::inMemory();
  test::ScratchFolder scratch;
  DataFolder folder(scratch.path());
  const PlatformSystems outer({.preferences = &store});
  {
    const PlatformSystems inner({.dataFolder = &folder});
    EXPECT_EQ(&dataFolder(), &folder);
    EXPECT_EQ(&preferences(), &store);
  }
  EXPECT_NE(&dataFolder(), &folder);
  EXPECT_EQ(&preferences(), &store);
}
