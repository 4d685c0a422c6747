// Pictures of the data folder decoded in the background: handed over in list
// order whatever order they finish in, failures in their turn, nothing after
// the scene ended.
#include <gtest/gtest.h>

#include "platform/core/tasks.h"
#include "platform/gfx/data_pictures.h"
#include "platform/os/services.h"
#include "platform/store/data_folder.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/support/scratch_folder.h"

using namespace vl;

namespace {

// Each test gets its own data folder in a scratch directory, installed as the program's data
// folder for as long as the fixture lives. Decoding runs on workers, so the tests step frames
// until the results are in.
class DataPicturesTest : public test::EngineTest {
 protected:
  DataPicturesTest() : folder_(scratch_.path()) { installDataFolder(&folder_); }
  // This body runs before folder_ is destroyed, so the installed pointer never outlives the folder
  // it points to.
  ~DataPicturesTest() override { installDataFolder(nullptr); }

  // PNG keeps pixels exactly, which lets the tests compare colours for equality. A failed ASSERT
  // here leaves only this helper; the test itself goes on and fails as a whole.
  void writePicture(const std::string& rel, int w, int h, gfx::Rgba8 color) {
    const auto png = gfx::encodePng(gfx::makeImage(w, h, color));
    ASSERT_TRUE(folder_.writeFile(rel, std::as_bytes(std::span(png))));
  }

  // One call of the arrival callback, kept so that the order, the picture and the stamp can be
  // checked after the frames have run.
  struct Arrival {
    std::size_t index;
    EditablePicture picture;
    FileStamp stamp;
  };

  // Must stay declared before folder_, which is built from its path and has to be destroyed first.
  test::ScratchFolder scratch_;
  DataFolder folder_;
};

}  // namespace

TEST_F(DataPicturesTest, PicturesArriveInListOrderWithFailuresInTheirTurn) {
  // The first is by far the slowest to decode, so later ones finish first.
  writePicture("SavedShoes/0.png", 2048, 2048, {200, 10, 10, 255});
  writePicture("SavedShoes/1.png", 4, 3, {10, 200, 10, 255});
  ASSERT_TRUE(folder_.writeFile("SavedShoes/2.png", std::string_view("not a picture")));
  writePicture("SavedShoes/10.png", 5, 6, {10, 10, 200, 128});
  writePicture("outside.png", 2, 2, {1, 2, 3, 255});
  const std::vector<std::string> paths = {"SavedShoes/0.png", "SavedShoes/1.png", "SavedShoes/2.png",
                                          "SavedShoes/missing.png", "SavedShoes/../../outside.png",
                                          "SavedShoes/10.png"};
  auto& owner = scene().createObject("store").addComponent<test::Journal>(journal, "store");
  std::vector<Arrival> got;
  decodeDataPictures(owner, paths, [&](std::size_t i, const EditablePicture& p, const FileStamp& st) { got.push_back({i, p, st}); });
  EXPECT_TRUE(got.empty()) << "nothing is decoded in the call";
  // Stops the test if an entry is left out, since the checks below index all six arrivals.
  ASSERT_TRUE(framesUntil([&] { return got.size() == paths.size(); }));
  // The position in got is the order of arrival, so this fails on a swapped, repeated or skipped
  // entry, failures included.
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].index, i);
  EXPECT_EQ(got[0].picture->width(), 2048);
  EXPECT_EQ(got[0].picture->image.pixel(7, 7), (gfx::Rgba8{200, 10, 10, 255}));
  EXPECT_EQ(got[1].picture->width(), 4);
  EXPECT_EQ(got[1].picture->height(), 3);
  EXPECT_FALSE(got[2].picture->isValid()) << "a file that is no picture";
  EXPECT_FALSE(got[3].picture->isValid()) << "a missing file";
  EXPECT_FALSE(got[4].picture->isValid()) << "a path out of the data folder is refused";
  // The last pixel of the 5 by 6 picture; its alpha of 128 also shows that half-transparent
  // colours come back unchanged.
  EXPECT_EQ(got[5].picture->image.pixel(4, 5), (gfx::Rgba8{10, 10, 200, 128}));
  // The name is the file's own, without folder and extension.
  EXPECT_EQ(got[5].picture->name, "10");
  // Each picture comes with the stamp of the version it was decoded from.
  EXPECT_EQ(got[1].stamp, folder_.stampOf("SavedShoes/1.png"));
  EXPECT_EQ(got[3].stamp, FileStamp{}) << "a missing file has no stamp";
}

TEST_F(DataPicturesTest, NothingArrivesOnceTheSceneHasEnded) {
  engine.registerScene({-1, "next", [](Scene&) {}});
  for (int i = 0; i < 4; ++i) writePicture("SavedShoes/" + std::to_string(i) + ".png", 512, 512, {9, 9, 9, 255});
  const std::vector<std::string> paths = {"SavedShoes/0.png", "SavedShoes/1.png", "SavedShoes/2.png",
                                          "SavedShoes/3.png"};
  auto& owner = scene().createObject("store").addComponent<test::Journal>(journal, "store");
  int arrived = 0;
  decodeDataPictures(owner, paths, [&](std::size_t, const EditablePicture&, const FileStamp&) { ++arrived; });
  // No frame has run since the request, so any arrival counted below would have come after the
  // owner's scene ended.
  engine.loadScene("next");
  // Without waiting for the workers, a count of zero could just mean that decoding had not
  // finished. The two frames after it give a late hand-over its chance to show.
  ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
  frames(2);
  EXPECT_EQ(arrived, 0);
}

// Pictures go on one a frame, each with its texture upload: pictures that
// finish together reach the scene over as many frames. Each is read at no
// more than the size asked for.
TEST_F(DataPicturesTest, OneUploadAFrameAtTheSizeAskedFor) {
  gfxtest::gpu();  // a current context
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back("SavedShoes/" + std::to_string(i) + ".png");
    writePicture(paths.back(), 600, 300, {10, 20, 30, 255});
  }
  auto& owner = scene().createObject("store").addComponent<test::Journal>(journal, "store");
  // Hides the fixture's frames() within this test; framesUntil does the stepping.
  std::vector<std::uint64_t> frames;
  std::vector<EditablePicture> got;
  decodeDataPictures(
      owner, paths,
      [&](std::size_t, const EditablePicture& p, const FileStamp&) {
        frames.push_back(engine.time().frame);
        got.push_back(p);
      },
      256);
  ASSERT_TRUE(framesUntil([&] { return got.size() == paths.size(); }));
  // Strictly less, because two pictures handed over in one frame would record the same number.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i - 1], frames[i]) << i;
  for (const auto& p : got) {
    // 600 by 300 comes back at a quarter, not at 256 by 128: half would still be 300 wide, over
    // the 256 asked for.
    EXPECT_EQ(p->width(), 150);
    EXPECT_EQ(p->height(), 75);
  }
}

TEST_F(DataPicturesTest, PrepareShapesEachPictureOnTheWorkerAndSkipsFailures) {
  writePicture("SavedShoes/0.png", 6, 4, {50, 60, 70, 255});
  ASSERT_TRUE(folder_.writeFile("SavedShoes/1.png", std::string_view("not a picture")));
  const std::vector<std::string> paths = {"SavedShoes/0.png", "SavedShoes/1.png"};
  auto& owner = scene().createObject("store").addComponent<test::Journal>(journal, "store");
  std::vector<Arrival> got;
  int prepared = 0;  // touched by a worker, read once every task is done
  decodeDataPictures(
      owner, paths, [&](std::size_t i, const EditablePicture& p, const FileStamp&) { got.push_back({i, p}); }, 0,
      [&prepared](gfx::Image image) {
        ++prepared;
        // The result is 2 wide where the file is 6, so the width checked below tells the returned
        // image from the decoded one.
        return gfx::cropImage(image, 1, 1, 2, 2);
      });
  ASSERT_TRUE(framesUntil([&] { return got.size() == paths.size(); }));
  EXPECT_EQ(prepared, 1) << "a file that is no picture is not prepared";
  EXPECT_EQ(got[0].picture->width(), 2);
  EXPECT_EQ(got[0].picture->image.pixel(1, 1), (gfx::Rgba8{50, 60, 70, 255}));
  // The failed file still takes its turn, arriving as an empty picture although prepare never ran
  // for it.
  EXPECT_FALSE(got[1].picture->isValid());
}
