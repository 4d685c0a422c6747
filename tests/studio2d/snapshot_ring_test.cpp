// The ring of nine saved pictures: which file each save writes, counters that
// move only once the picture is in place, and pictures that are whole even
// when the writing process dies.
#include "studio2d/snapshot_ring.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/physics.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/rate_panel_shots.h"
#include "shell/scene_table.h"
#include "studio2d/shoe_design_manager.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/scratch_folder.h"

namespace vl {
namespace {

TEST(SaveRing, NineFilesThenTheRingStartsAgain) {
  struct Case {
    SaveRing now;
    const char* file;
    int record;
    SaveRing after;
  };
  // A save writes the number it finds and moves both counters on by one, with 8 going back to 0.
  // If either counter lies outside 0 to 8 both are dropped: {9, 2} writes file 0 and record 0 and
  // ignores the 2.
  const Case cases[] = {
      {{0, 0}, "SavedShoes/0.png", 0, {1, 1}},   // a fresh install
      {{4, 4}, "SavedShoes/4.png", 4, {5, 5}},
      {{7, 7}, "SavedShoes/7.png", 7, {8, 8}},
      {{8, 8}, "SavedShoes/8.png", 8, {0, 0}},   // the ninth resets both
      {{9, 2}, "SavedShoes/0.png", 0, {1, 1}},   // an edited store never leaves the ring
      {{-3, 1}, "SavedShoes/0.png", 0, {1, 1}},
      {{3, 40}, "SavedShoes/0.png", 0, {1, 1}},
  };
  for (const Case& c : cases) {
    const SavePlan p = planSave(c.now);
    EXPECT_EQ(p.file, c.file) << c.now.fileName;
    EXPECT_EQ(p.record, c.record) << c.now.fileName;
    EXPECT_EQ(p.after.fileName, c.after.fileName) << c.now.fileName;
    EXPECT_EQ(p.after.model2D, c.after.model2D) << c.now.fileName;
  }
}

gfx::Image noisy(int side, uint8_t base) {
  gfx::Image img = gfx::makeImage(side, side);
  uint32_t x = 12345u + base;
  for (size_t i = 0; i < img.rgba.size(); ++i) {
    x = x * 1664525u + 1013904223u;
    // The top four bits add 0 to 15 to the base, so base 0 gives colors of 0 to 15 and base 100
    // gives 100 to 115: the two pictures share no color value. Each fourth byte is alpha and stays
    // opaque. The sequence is fixed by the base, so runs repeat.
    img.rgba[i] = (i % 4 == 3) ? 255 : uint8_t(base + (x >> 28));
  }
  return img;
}

TEST(SnapshotFile, AFailedWriteKeepsTheOldPicture) {
  test::ScratchFolder dir;
  const gfx::Image old = noisy(16, 10);
  ASSERT_TRUE(writeSnapshotFile(dir.path().string(), "SavedShoes/1.png", old));
  // A folder where the picture should go: the rename cannot replace it.
  std::filesystem::create_directories(dir / "SavedShoes/2.png");
  EXPECT_FALSE(writeSnapshotFile(dir.path().string(), "SavedShoes/2.png", old));
  EXPECT_FALSE(writeSnapshotFile(dir.path().string(), "SavedShoes/1.png", gfx::Image{})) << "nothing to encode";
  // Compared after both failures: the empty image was aimed at this very file and must not have
  // touched it.
  EXPECT_EQ(gfx::loadImage((dir / "SavedShoes/1.png").string()).rgba, old.rgba);
  DataFolder folder(dir.path());
  EXPECT_EQ(folder.listFiles("SavedShoes", "*.png"), std::vector<std::string>{"1.png"});
}

TEST(SnapshotFile, AProcessKilledMidSaveLeavesTheOldOrTheNewPictureNeverAHalfOne) {
  test::ScratchFolder dir;
  const std::string root = dir.path().string();
  const gfx::Image a = noisy(384, 0), b = noisy(384, 100);
  // A whole picture is in place before the first kill, so even a child stopped before finishing
  // one write leaves something valid to load.
  ASSERT_TRUE(writeSnapshotFile(root, "SavedShoes/0.png", a));
  for (int round = 0; round < 6; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child writes b, then a, and so on until it is killed; it never returns into the test
      // runner.
      for (int i = 0;; ++i) writeSnapshotFile(root, "SavedShoes/0.png", i % 2 ? a : b);
      _exit(0);
    }
    // The rounds wait 15, 38, 61, 84, 107 and 130 ms, so the kills fall at different points of a
    // write.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 + 23 * round));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is still writing when the picture is read.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const gfx::Image left = gfx::loadImage(root + "/SavedShoes/0.png");
    ASSERT_TRUE(left.isValid()) << "round " << round;
    EXPECT_TRUE(left.rgba == a.rgba || left.rgba == b.rgba) << "round " << round;
    // The folder is opened anew, and whatever the killed write had begun must not show up beside
    // the picture.
    EXPECT_EQ(DataFolder(dir.path()).listFiles("SavedShoes", "*"), std::vector<std::string>{"0.png"});
  }
}

// The designer's save through its buttons, with a real renderer.
class DesignerSave : public test::EngineTest {
 protected:
  void SetUp() override {
    // Preferences and data folder are put in before the scene loads, so the room works on this
    // test's own stores from its first frame.
    installPreferences(&prefs);
    installDataFolder(&folder);
    // These globals outlive a scene, so values left by an earlier test would otherwise carry over.
    resetCrossSceneState();
    installInputAndPhysics(engine);
    ui::install(engine);
    engine.registerScene({scenes::kDesigner2D, std::string(scenes::kDesigner2DName), buildDesigner2DScene});
    engine.loadScene(scenes::kDesigner2D);
    frames(2);
    m = scene().find("ShoeDesignManager")->getComponent<ShoeDesignManager>();
  }
  void TearDown() override {
    // Both stores are members of the fixture and die with it, so the installed pointers have to be
    // cleared first.
    installPreferences(nullptr);
    installDataFolder(nullptr);
  }
  void press(const std::string& path) {
    GameObject* b = scene().find(path);
    ASSERT_NE(b, nullptr) << path;
    ui::setSelected(b);
    b->getComponent<ui::Button>()->click();
  }
  void finishAndSave() {
    press("canvas/BtnDone");
    // Outlasts the 72 frames of the slide to the finished view before the save is pressed.
    frames(80);
    press("canvas/BtnSaveShoes");
    // The picture is encoded and written on a worker: on a busy machine that
    // takes more frames than a quiet one, so wait on the save itself.
    EXPECT_TRUE(framesUntil([&] { return !m->saving(); })) << "the save never finished";
    frames(1);
  }

  // Members are built in this order and destroyed in reverse: folder takes its path from dir, so
  // dir has to come first and go last.
  test::ScratchFolder dir;
  DataFolder folder{dir.path()};
  PreferenceStore prefs = PreferenceStore::inMemory();
  test::ShotRenderer renderer{engine};
  ShoeDesignManager* m = nullptr;
};

TEST_F(DesignerSave, AFreshInstallWritesTheFirstPictureAndMovesBothCounters) {
  if (!renderer.ok()) GTEST_SKIP() << "no GL context";
  finishAndSave();
  const gfx::Image saved = gfx::loadImage((dir / "SavedShoes/0.png").string());
  ASSERT_TRUE(saved.isValid());
  EXPECT_EQ(saved.width, 1024);
  EXPECT_EQ(saved.height, 1024);
  // A corner must be transparent and a point on the shoe opaque, which together show that the shoe
  // was drawn without its background.
  EXPECT_EQ(saved.pixel(0, 0).a, 0) << "the background stays clear";
  EXPECT_EQ(saved.pixel(512, 700).a, 255) << "the shoe is in the picture";
  EXPECT_EQ(prefs.getInt(keys::fileName), 1);
  EXPECT_EQ(prefs.getInt(keys::Model2D), 1);
  // The preference holds the full path, with the data folder's root in front, while the plan names
  // the file relative to it.
  EXPECT_EQ(prefs.getString(keys::SavedShoes(0)), folder.root() + "/SavedShoes/0.png");
  EXPECT_EQ(prefs.getInt(keys::firstTime), 1);
  EXPECT_TRUE(m->Modes->activeSelf());
  EXPECT_FALSE(m->SaveFailed->activeSelf());
}

TEST_F(DesignerSave, AFailedWriteKeepsTheCountersAndSaysNothingWasLost) {
  if (!renderer.ok()) GTEST_SKIP() << "no GL context";
  // Counters at 2 make the save aim at SavedShoes/2.png, where the folder created below stands in
  // the way of the write.
  prefs.setInt(keys::fileName, 2);
  prefs.setInt(keys::Model2D, 2);
  std::filesystem::create_directories(dir / "SavedShoes/2.png");
  finishAndSave();
  // Unmoved counters mean that another try aims at the same file, and no record points at a
  // picture that was never written.
  EXPECT_EQ(prefs.getInt(keys::fileName), 2);
  EXPECT_EQ(prefs.getInt(keys::Model2D), 2);
  EXPECT_FALSE(prefs.hasKey(keys::SavedShoes(2)));
  EXPECT_EQ(prefs.getInt(keys::firstTime), 0) << "the store's hint waits for a real picture";
  EXPECT_TRUE(m->SaveFailed->activeSelf());
  EXPECT_FALSE(m->Modes->activeSelf());
  EXPECT_TRUE(scene().find("canvas/BtnSaveShoes")->activeInHierarchy()) << "the player can try again";
  // The message stays for three seconds, 180 frames, and two more see it gone.
  frames(3 * 60 + 2);
  EXPECT_FALSE(m->SaveFailed->activeSelf());
}

}  // namespace
}  // namespace vl
