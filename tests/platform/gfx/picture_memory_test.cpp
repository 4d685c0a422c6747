// What a picture keeps in memory: a shared picture's pixels go once its
// texture is up, unless a reader asked for them; a scene load drops the
// pictures nobody holds any more and keeps those the next scene shares.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/gfx/image.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/render_components.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"

namespace vl {
namespace {

class PictureMemory : public test::EngineTest {
 protected:
  PictureMemory() : dir_(scratch_.path()) {
    std::filesystem::create_directories(dir_ / "UI");
    oldRoot_ = Resources::root();
    releasePictures();
    for (const char* name : {"A", "B", "C", "D"}) write(std::string("UI/") + name, 6, 4, {10, 20, 30, 255});
    test::useResourceFolder(dir_);
  }
  ~PictureMemory() override {
    releasePictures();
    Resources::setRoot(oldRoot_);
  }
  void write(const std::string& path, int w, int h, gfx::Rgba8 color) {
    ASSERT_TRUE(gfx::savePng(gfx::makeImage(w, h, color), (dir_ / (path + ".png")).string()));
  }
  // A scene whose one object shows each of `paths`.
  void addScene(const std::string& name, std::vector<std::string> paths, std::vector<std::string> prefetched = {}) {
    engine.registerScene({-1, name, [paths, prefetched](Scene& s) {
                            GameObject& o = s.createObject("shown");
                            for (const std::string& p : paths) o.addComponent<SpriteRenderer>().sprite = loadPicture(p);
                            std::vector<std::string_view> later(prefetched.begin(), prefetched.end());
                            preloadPictures(later);
                          }});
  }

  test::ScratchFolder scratch_;
  std::filesystem::path dir_, oldRoot_;
};

TEST_F(PictureMemory, UploadFreesSharedPixelsUnlessAReaderAskedForThem) {
  ASSERT_TRUE(gfxtest::gpu().context.isValid()) << gfxtest::gpu().context.error();
  const PictureRef drawn = loadPicture("UI/A");
  ASSERT_TRUE(drawn->hasPixels()) << "decoded, not yet uploaded";
  ASSERT_NE(drawn->texture(), nullptr);
  EXPECT_FALSE(drawn->hasPixels()) << "the texture holds them now";
  EXPECT_TRUE(drawn->isValid());
  EXPECT_EQ(drawn->width(), 6);
  EXPECT_EQ(drawn->height(), 4);
  ASSERT_NE(drawn->texture(), nullptr) << "drawing again needs no pixels";
  EXPECT_EQ(drawn->texture()->width(), 6);

  // A reader that comes late gets the pixels back from the file, for good.
  const PictureRef read = loadPicture("UI/A", PixelUse::read);
  EXPECT_EQ(read, drawn) << "still one picture per path";
  ASSERT_TRUE(read->hasPixels());
  EXPECT_EQ(read->image.pixel(5, 3), (gfx::Rgba8{10, 20, 30, 255}));

  // One that comes first keeps them through the upload; so does a picture
  // the game edits.
  const PictureRef early = loadPicture("UI/B", PixelUse::read);
  const EditablePicture edited = makeEditablePicture(gfx::makeImage(3, 3, {1, 2, 3, 255}), "edited");
  for (const Picture* p : {early.get(), static_cast<const Picture*>(edited.get())}) {
    SCOPED_TRACE(p->name);
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_TRUE(p->hasPixels());
  }
  EXPECT_TRUE(read->hasPixels()) << "a second draw frees nothing either";
}

TEST_F(PictureMemory, SceneLoadsDropWhatNobodyHoldsAndKeepWhatTheNextSceneShares) {
  const auto sweep = installPictureSweep(engine);
  addScene("first", {"UI/A", "UI/B"});
  addScene("second", {"UI/B"}, {"UI/C"});
  engine.loadScene("first");
  frames(1);
  const std::weak_ptr<const Picture> a = loadPicture("UI/A"), b = loadPicture("UI/B");
  GameObject& kept = scene().createObject("kept");  // the app's own, across loads
  kept.addComponent<SpriteRenderer>().sprite = loadPicture("UI/D");
  engine.keepAcrossLoads(kept);

  engine.loadScene("second");
  frames(1);
  EXPECT_TRUE(a.expired()) << "only the first scene showed it";
  EXPECT_FALSE(b.expired()) << "the second scene shares it";
  EXPECT_EQ(loadPicture("UI/B"), b.lock()) << "neither decoded nor uploaded again";
  EXPECT_EQ(cachedPictureCount(), 3u) << "B, D, and C which the second scene asked for ahead";
  const std::weak_ptr<const Picture> c = loadPicture("UI/C");
  EXPECT_TRUE(loadPicture("UI/D")->isValid());

  // Back and forth: the cache holds what the scene showing shows, no more.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    engine.loadScene("first");
    frames(1);
    EXPECT_TRUE(c.expired()) << "asked for ahead, never shown, and the second scene is gone";
    EXPECT_EQ(cachedPictureCount(), 3u) << "A, B, D";
    engine.loadScene("second");
    frames(1);
    EXPECT_EQ(cachedPictureCount(), 3u) << "B, D, C";
  }
  for (HookId id : sweep) engine.removeHook(id);
}

// What a scene prepared for its own later menus goes before the next scene
// is built, queued upload or not; what it prepared for the next scene, and
// what it showed, wait for the usual sweep after that build, unless the next
// scene drops what it does not want early in its build.
TEST_F(PictureMemory, WhatASceneKeptForItselfGoesBeforeTheNextBuild) {
  write("UI/E", 2, 2, {1, 2, 3, 255});
  const auto sweep = installPictureSweep(engine);
  std::weak_ptr<const Picture> own, ownUploaded, forNext, shown, forNextUnwanted;
  engine.registerScene({-1, "room", [](Scene& s) {
                          s.createObject("shown").addComponent<SpriteRenderer>().sprite = loadPicture("UI/A");
                          const std::string_view later[] = {"UI/B"};
                          prefetchPictures(later, AheadFor::thisScene);
                          const std::string queued[] = {"UI/C"};
                          uploadAhead(queued, AheadFor::thisScene);
                          const std::string next[] = {"UI/D", "UI/E"};
                          uploadAhead(next, AheadFor::nextScene);
                        }});
  struct Seen {
    bool own = false, ownUploaded = false, forNext = false, shown = false;
    bool unwantedAfterDrop = false, wantedAfterDrop = false;
    std::size_t queuedAfterDrop = 9;
  } seen;
  engine.registerScene({-1, "after", [&](Scene& s) {
                          seen = {own.expired(), ownUploaded.expired(), forNext.expired(), shown.expired()};
                          s.createObject("shown").addComponent<SpriteRenderer>().sprite = loadPicture("UI/D");
                          dropUploadsAhead();
                          seen.unwantedAfterDrop = forNextUnwanted.expired();
                          seen.wantedAfterDrop = forNext.expired();
                          seen.queuedAfterDrop = texturesQueued();
                        }});
  engine.loadScene("room");
  frames(1);
  own = loadPicture("UI/B");
  ownUploaded = loadPicture("UI/C");
  forNext = loadPicture("UI/D");
  forNextUnwanted = loadPicture("UI/E");
  shown = loadPicture("UI/A");
  ASSERT_EQ(texturesQueued(), 3u) << "C, D and E wait for a renderer";

  engine.loadScene("after");
  frames(1);
  EXPECT_TRUE(seen.own);
  EXPECT_TRUE(seen.ownUploaded) << "its queued upload went with it";
  EXPECT_FALSE(seen.forNext);
  EXPECT_FALSE(seen.shown) << "a scene may share it: it waits for the sweep after the build";
  EXPECT_TRUE(seen.unwantedAfterDrop) << "prepared for a scene not entered";
  EXPECT_FALSE(seen.wantedAfterDrop);
  EXPECT_EQ(seen.queuedAfterDrop, 1u) << "D, which it shows, still waits for its texture; E is forgotten";
  EXPECT_TRUE(shown.expired()) << "the new scene did not ask for it";
  for (HookId id : sweep) engine.removeHook(id);
}

}  // namespace
}  // namespace vl
