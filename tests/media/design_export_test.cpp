// Exports: the names they are saved under, and a saved picture exported
// through the background from start to the Pictures folder, one at a time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "media/design_export.h"
#include "platform/gfx/image.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/scratch_folder.h"

using namespace vl;

namespace {

// Runs picture exports end to end against a scratch Pictures folder and checks the saved file, the
// reported status and the name format. An export is started with a file path, then frames are run
// until exportStatus() stops running; only then are its stage, path and failure text read. The
// fixture's constructor points XDG_PICTURES_DIR into scratch_, which as a member already exists
// when the constructor body runs.
class DesignExportTest : public test::EngineTest {
 protected:
  DesignExportTest() { ::setenv("XDG_PICTURES_DIR", (scratch_.path() / "Pictures").c_str(), 1); }
  ~DesignExportTest() override { ::unsetenv("XDG_PICTURES_DIR"); }
  bool finished() {
    return framesUntil([] { return !exportStatus().running(); });
  }
  test::ScratchFolder scratch_;
};

}  // namespace

TEST(ExportFileName, IsTheLocalTimeInAFileSystemSafeForm) {
  std::tm local{};
  local.tm_year = 2027 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 1;
  local.tm_hour = 21;
  local.tm_min = 30;
  local.tm_sec = 5;
  // A negative value lets mktime decide whether daylight saving applies, so the local time comes
  // back as 21:30:05 in whatever zone the test runs.
  local.tm_isdst = -1;
  const auto time = std::chrono::system_clock::from_time_t(std::mktime(&local));
  EXPECT_EQ(exportFileName(time), "Vorlanto 2027-01-01 21.30.05.png");
}

TEST_F(DesignExportTest, ASavedPictureIsExportedLargeWithItsClearBackground) {
  // A 2D design as the designer saves it: a shoe on a clear background.
  gfx::Image design = gfx::makeImage(64, 64);
  // The block covers x 16 to 47 and y 24 to 39, so the picture's centre (32, 32) lies 8 rows
  // inside it and the corners stay clear. The pixel checks on the enlarged export rely on both.
  for (int y = 24; y < 40; ++y)
    for (int x = 16; x < 48; ++x) design.setPixel(x, y, {230, 90, 140, 255});
  const std::string file = (scratch_.path() / "0.png").string();
  ASSERT_TRUE(gfx::savePng(design, file));

  ASSERT_TRUE(exportPictureFile(file));
  EXPECT_TRUE(exportStatus().running());
  EXPECT_FALSE(exportPictureFile(file)) << "one export at a time";
  ASSERT_TRUE(finished());
  ASSERT_EQ(exportStatus().stage, ExportStage::saved) << exportStatus().failure;
  EXPECT_EQ(exportStatus().progress, 1.0f);
  // Copied out because the second export below reports its own path through the same status.
  const std::filesystem::path saved = exportStatus().path;
  EXPECT_EQ(saved.parent_path(), scratch_.path() / "Pictures");
  EXPECT_TRUE(saved.filename().string().starts_with("Vorlanto "));
  const gfx::Image out = gfx::loadImage(saved.string());
  ASSERT_EQ(out.width, kExportSide);
  ASSERT_EQ(out.height, kExportSide);
  EXPECT_EQ(out.pixel(0, 0).a, 0);
  EXPECT_EQ(out.pixel(kExportSide / 2, kExportSide / 2), (gfx::Rgba8{230, 90, 140, 255}));

  // The next one gets a name of its own even within the same second.
  ASSERT_TRUE(exportPictureFile(file));
  ASSERT_TRUE(finished());
  ASSERT_EQ(exportStatus().stage, ExportStage::saved);
  EXPECT_NE(std::filesystem::path(exportStatus().path), saved);
  EXPECT_TRUE(std::filesystem::exists(saved));
}

TEST_F(DesignExportTest, APictureThatCannotBeReadFailsWithALineForThePlayer) {
  // Starting succeeds even though the file is missing; the failure only shows in the status once
  // the export has ended.
  ASSERT_TRUE(exportPictureFile((scratch_.path() / "missing.png").string()));
  ASSERT_TRUE(finished());
  EXPECT_EQ(exportStatus().stage, ExportStage::failed);
  EXPECT_EQ(exportStatus().failure, "The picture could not be made");
  EXPECT_TRUE(exportStatus().path.empty());
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "Pictures"));
}
