// Pictures handed over at once and decoded or drawn on the workers: empty and
// arriving until they land, then with their own pixels for every holder; a
// load that cannot wait finishes one on the spot; what holders were handed
// still lands after the cache is dropped; a preload takes in pictures still
// arriving; a build lets what it hides arrive after it; textures queued ahead are uploaded once landed, a budget a call,
// and decoded a few at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/tasks.h"
#include "platform/gfx/image.h"
#include "platform/gfx/picture.h"
#include "platform/os/log.h"
#include "platform/support/resource_folder.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/support/scratch_folder.h"

namespace vl {
namespace {

class PictureArrivalTest : public test::EngineTest {
 protected:
  PictureArrivalTest() : dir_(scratch_.path()) {
    std::filesystem::create_directories(dir_ / "UI");
    std::filesystem::create_directories(dir_ / "3D/Meshes/4");
    oldRoot_ = Resources::root();
    Resources::setRoot(dir_);
    releasePictures();
  }
  ~PictureArrivalTest() override {
    releasePictures();
    Resources::setRoot(oldRoot_);
  }
  void write(const std::string& path, int w, int h, gfx::Rgba8 color) {
    ASSERT_TRUE(gfx::savePng(gfx::makeImage(w, h, color), (dir_ / (path + ".png")).string()));
    test::useResourceFolder(dir_);
  }

  test::ScratchFolder scratch_;
  std::filesystem::path dir_, oldRoot_;
};

TEST_F(PictureArrivalTest, RequestedPicturesLandWithTheirPixelsAndAreShared) {
  write("UI/A", 6, 4, {10, 20, 30, 255});
  write("3D/Meshes/4/0", 8, 8, {200, 100, 50, 255});
  const PictureRef a = requestPicture("UI/A");
  const PictureRef pattern = requestPicture("3D/Meshes/4/0");
  EXPECT_TRUE(a->arriving());
  EXPECT_FALSE(a->isValid()) << "nothing is decoded in the call";
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(requestPicture("UI/A"), a) << "a second request shares the first";

  ASSERT_TRUE(framesUntil([&] { return !a->arriving() && !pattern->arriving(); }));
  EXPECT_EQ(a->width(), 6);
  EXPECT_EQ(a->image.pixel(5, 3), (gfx::Rgba8{10, 20, 30, 255}));
  EXPECT_EQ(loadPicture("UI/A"), a) << "the cache holds the landed picture";
  EXPECT_TRUE(pattern->repeat) << "a pattern tiles";
  ASSERT_EQ(pattern->mipLevels.size(), 3u) << "its levels came with the decode (no GL context uploads them here)";
  EXPECT_EQ(pattern->mipLevels.back().pixel(0, 0), (gfx::Rgba8{200, 100, 50, 255}));
}

TEST_F(PictureArrivalTest, ALoadThatCannotWaitFinishesTheArrivingPicture) {
  write("UI/B", 3, 5, {1, 2, 3, 255});
  const PictureRef early = requestPicture("UI/B");
  const PictureRef now = loadPicture("UI/B");
  EXPECT_EQ(now, early);
  EXPECT_FALSE(now->arriving());
  EXPECT_EQ(now->image.pixel(2, 4), (gfx::Rgba8{1, 2, 3, 255}));
  frames(30);
  EXPECT_EQ(now->height(), 5) << "the job's late result changes nothing";

  log::clearRecent();
  const PictureRef missing = requestPicture("UI/Missing");
  EXPECT_FALSE(missing->arriving()) << "a missing file is known at once";
  EXPECT_FALSE(missing->isValid());
  EXPECT_TRUE(log::contains("[Resources] missing UI/Missing"));
}

TEST_F(PictureArrivalTest, DrawnPicturesArriveAndHoldersKeepThemWhenTheCacheIsDropped) {
  std::atomic<bool> release{false};
  const PictureRef drawn = drawPictureLater("ring", [] { return gfx::makeImage(4, 2, {9, 9, 9, 255}); });
  ASSERT_TRUE(framesUntil([&] { return !drawn->arriving(); }));
  EXPECT_EQ(drawn->image.pixel(3, 1), (gfx::Rgba8{9, 9, 9, 255}));
  EXPECT_EQ(drawn->name, "ring");

  // Jobs still running when the cache goes: what they make still reaches the
  // pictures handed out (a picker's art kept for the run must not stay blank).
  const PictureRef late = drawPictureLater("late", [&release] {
    while (!release) std::this_thread::yield();
    return gfx::makeImage(2, 2, {1, 1, 1, 255});
  });
  write("UI/C", 2, 2, {5, 5, 5, 255});
  const PictureRef requested = requestPicture("UI/C");
  releasePictures();
  release = true;
  ASSERT_TRUE(framesUntil([&] { return !late->arriving() && !requested->arriving(); }));
  EXPECT_EQ(late->image.pixel(1, 1), (gfx::Rgba8{1, 1, 1, 255}));
  EXPECT_EQ(requested->image.pixel(1, 1), (gfx::Rgba8{5, 5, 5, 255}));
  const PictureRef fresh = loadPicture("UI/C");
  EXPECT_NE(fresh, requested) << "the dropped cache loads afresh";
  EXPECT_TRUE(fresh->isValid());
}

TEST_F(PictureArrivalTest, APreloadFinishesPicturesStillArrivingInItsBatch) {
  write("UI/D", 4, 4, {7, 8, 9, 255});
  write("UI/E", 2, 3, {4, 5, 6, 255});
  write("UI/F", 5, 1, {1, 1, 2, 255});
  const PictureRef d = requestPicture("UI/D");
  const PictureRef e = requestPicture("UI/E");
  ASSERT_TRUE(d->arriving());
  const std::string_view batch[] = {"UI/D", "UI/E", "UI/F", "UI/D"};
  preloadPictures(batch);
  for (const PictureRef& p : {d, e}) {
    EXPECT_FALSE(p->arriving()) << p->name << " landed in the call, for whoever holds it";
    EXPECT_TRUE(p->isValid()) << p->name;
  }
  EXPECT_EQ(loadPicture("UI/D"), d) << "the cache still hands out the picture requested first";
  EXPECT_EQ(e->image.pixel(1, 2), (gfx::Rgba8{4, 5, 6, 255}));
  EXPECT_EQ(loadPicture("UI/F")->width(), 5);
  frames(30);
  EXPECT_EQ(d->image.pixel(3, 3), (gfx::Rgba8{7, 8, 9, 255})) << "the cancelled jobs change nothing later";

  // Decodes a worker has taken (home's, started before the window opened)
  // are waited for, not decoded again: the batch leaves no task behind to
  // land later. The pause only gives the workers time to take them.
  write("UI/G", 3, 3, {3, 3, 3, 255});
  write("UI/H", 1, 2, {6, 6, 6, 255});
  const PictureRef g = requestPicture("UI/G");
  const PictureRef h = requestPicture("UI/H");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string_view underway[] = {"UI/G", "UI/H"};
  preloadPictures(underway);
  EXPECT_FALSE(g->arriving());
  EXPECT_FALSE(h->arriving());
  EXPECT_EQ(g->image.pixel(2, 2), (gfx::Rgba8{3, 3, 3, 255}));
  EXPECT_EQ(h->image.pixel(0, 1), (gfx::Rgba8{6, 6, 6, 255}));
  EXPECT_EQ(pendingTaskCount(), 0u);
}

// A room's build lets the pictures its first frame hides arrive: loads of
// them in the build hand them out still arriving, and they land a few frames
// later for their holders; what the first frame shows, and pixels asked for
// to be read, are finished in the build. Once built, a load finishes on the
// spot again.
TEST_F(PictureArrivalTest, PicturesHiddenAtFirstArriveAfterTheBuild) {
  write("UI/Shown", 3, 2, {1, 2, 3, 255});
  write("UI/Panel", 4, 4, {40, 50, 60, 255});
  write("UI/Read", 2, 2, {7, 7, 7, 255});
  write("UI/Second", 2, 5, {9, 8, 7, 255});
  write("UI/Late", 5, 5, {3, 3, 3, 255});
  const auto sweep = installPictureSweep(engine);
  PictureRef shown, panel, read, second;
  engine.registerScene({-1, "room", [&](Scene& s) {
                          const std::vector<std::string> hidden = {"UI/Panel", "UI/Read", "UI/Second", "UI/Late"};
                          arriveAfterBuild(hidden);
                          shown = loadPicture("UI/Shown");
                          panel = loadPicture("UI/Panel");
                          read = loadPicture("UI/Read", PixelUse::read);
                          second = loadPicture("UI/Second");
                          s.createObject("holder");
                        }});
  engine.loadScene("room");
  // Built: a load of one it named, still arriving (no frame has run to land
  // it), finishes it there.
  const PictureRef late = loadPicture("UI/Late");
  EXPECT_FALSE(late->arriving());
  EXPECT_EQ(late->width(), 5);

  EXPECT_FALSE(shown->arriving());
  EXPECT_TRUE(panel->arriving()) << "not decoded in the build";
  EXPECT_FALSE(panel->isValid());
  EXPECT_EQ(requestPicture("UI/Panel"), panel) << "one picture for the path";
  EXPECT_FALSE(read->arriving()) << "pixels to read are finished in the build";
  EXPECT_EQ(read->image.pixel(1, 1), (gfx::Rgba8{7, 7, 7, 255}));
  ASSERT_TRUE(framesUntil([&] { return !panel->arriving() && !second->arriving(); }));
  EXPECT_EQ(panel->image.pixel(3, 3), (gfx::Rgba8{40, 50, 60, 255}));
  EXPECT_EQ(second->height(), 5);

  for (HookId id : sweep) engine.removeHook(id);
}

TEST_F(PictureArrivalTest, TexturesQueuedAheadAreUploadedOnceLandedWithinTheBudget) {
  gfxtest::gpu();  // a current context for the uploads
  write("UI/G", 8, 8, {10, 10, 10, 255});
  write("UI/H", 8, 8, {20, 20, 20, 255});
  const std::vector<std::string> paths = {"UI/G", "UI/H", "UI/G", "UI/Gone"};
  uploadAhead(paths);
  EXPECT_EQ(texturesQueued(), 3u) << "each picture once";
  EXPECT_EQ(uploadQueuedTextures(100), 0) << "nothing has landed yet, so nothing uploads";
  EXPECT_EQ(texturesQueued(), 2u) << "a missing picture leaves the queue";
  const PictureRef g = requestPicture("UI/G"), h = requestPicture("UI/H");
  ASSERT_TRUE(framesUntil([&] { return !g->arriving() && !h->arriving(); }));
  EXPECT_EQ(uploadQueuedTextures(0), 1) << "a spent budget still uploads one a call";
  EXPECT_EQ(uploadQueuedTextures(100), 1);
  EXPECT_EQ(texturesQueued(), 0u);
  uploadAhead(paths);
  dropUploadsAhead();
  EXPECT_EQ(uploadQueuedTextures(100), 0) << "a dropped queue uploads nothing";
  releasePictures();
}

// A scene built before its first frame uploads what it shows first at once:
// what has landed goes up, each picture once; one still arriving, one never
// asked for and a missing one are left alone.
TEST_F(PictureArrivalTest, PicturesUploadedAtOnceAreThoseLandedAndNotOnTheGpu) {
  gfxtest::gpu();
  write("UI/G", 8, 8, {10, 10, 10, 255});
  write("UI/H", 4, 4, {20, 20, 20, 255});
  write("UI/I", 4, 4, {30, 30, 30, 255});
  write("UI/Unasked", 4, 4, {40, 40, 40, 255});
  const std::string_view landed[] = {"UI/G", "UI/H"};
  preloadPictures(landed);
  const PictureRef g = loadPicture("UI/G"), h = loadPicture("UI/H");
  const PictureRef i = requestPicture("UI/I");
  ASSERT_TRUE(i->arriving());
  const std::vector<std::string> paths = {"UI/G", "UI/H", "UI/G", "UI/I", "UI/Unasked", "UI/Gone"};
  EXPECT_EQ(uploadPicturesNow(paths), 2);
  EXPECT_TRUE(g->onGpu());
  EXPECT_TRUE(h->onGpu());
  EXPECT_FALSE(i->onGpu()) << "a picture still arriving is uploaded where it is drawn";
  EXPECT_EQ(cachedPictureCount(), 3u) << "nothing is loaded for the upload";
  ASSERT_TRUE(framesUntil([&] { return !i->arriving(); }));
  EXPECT_EQ(uploadPicturesNow(paths), 1) << "what is on the GPU goes up once";
  EXPECT_TRUE(i->onGpu());
  EXPECT_EQ(uploadPicturesNow(paths), 0);
  releasePictures();
}

// A room's worth queued at once starts only as many decodes as keep the
// workers busy; the rest start as the uploads free their places, in order,
// until every texture is up.
TEST_F(PictureArrivalTest, TexturesQueuedAheadDecodeAFewAtATime) {
  gfxtest::gpu();
  std::vector<std::string> paths;
  for (int i = 0; i < 3 * (taskWorkerCount() + 1); ++i) {
    paths.push_back("UI/Q" + std::to_string(i));
    write(paths.back(), 4, 4, {std::uint8_t(i), 9, 9, 255});
  }
  const std::size_t before = cachedPictureCount();
  uploadAhead(paths);
  const std::size_t asked = cachedPictureCount() - before;
  EXPECT_GE(asked, 2u);
  EXPECT_LE(asked, std::size_t(taskWorkerCount()) + 1) << "one decode a worker, and one more landed";
  ASSERT_TRUE(framesUntil([&] {
    uploadQueuedTextures(100);
    EXPECT_LE(cachedPictureCount() - before - (paths.size() - texturesQueued()), asked)
        << "no more decoded ahead of the uploads than at the start";
    return texturesQueued() == 0;
  }));
  for (const std::string& p : paths) {
    const PictureRef picture = requestPicture(p);
    EXPECT_FALSE(picture->hasPixels()) << p << ": uploaded, its pixels freed";
    EXPECT_EQ(picture->width(), 4) << p;
  }
  releasePictures();
}

}  // namespace
}  // namespace vl
