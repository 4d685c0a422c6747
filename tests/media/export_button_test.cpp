// The studios' Export pill: a press while an export started elsewhere is
// still running starts nothing and says so; a press on its own running
// export only keeps the pill counting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "media/design_export.h"
#include "media/export_button.h"
#include "platform/gfx/image.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/ui.h"

using namespace vl;

namespace {

class ExportButtonTest : public test::EngineTest {
 protected:
  ExportButtonTest() : EngineTest(PlatformOptions{.input = true, .ui = true}) {
    ::setenv("XDG_PICTURES_DIR", (scratch_.path() / "Pictures").c_str(), 1);
    EXPECT_TRUE(gfx::savePng(gfx::makeImage(16, 16, {200, 40, 90, 255}), picture_));
  }
  ~ExportButtonTest() override {
    framesUntil([] { return !exportStatus().running(); });
    ::unsetenv("XDG_PICTURES_DIR");
  }
  ExportButton& button() {
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    return addExportButton(canvas, {0, 0}, {200, 60}, [this] { return exportPictureFile(picture_); });
  }
  test::ScratchFolder scratch_;
  std::string picture_ = (scratch_.path() / "0.png").string();
};

}  // namespace

TEST_F(ExportButtonTest, APressWhileAnotherExportRunsSaysSoAndStartsNothing) {
  ExportButton& e = button();
  ASSERT_TRUE(exportPictureFile(picture_));  // started elsewhere
  e.Export();
  frames(1);
  ASSERT_TRUE(e.statusLine->activeSelf());
  EXPECT_EQ(e.statusText->text, kExportBusyLine);
  EXPECT_EQ(e.label->text, "Export") << "the pill counts only its own export";
  ASSERT_TRUE(framesUntil([] { return !exportStatus().running(); }));
  frames(1);
  EXPECT_EQ(e.statusText->text, kExportBusyLine) << "another's outcome is not this pill's to tell";
  // Its own export, pressed twice: the second press changes nothing.
  e.Export();
  ASSERT_TRUE(exportStatus().running());
  frames(1);
  EXPECT_FALSE(e.statusLine->activeSelf());
  e.Export();
  frames(1);
  EXPECT_FALSE(e.statusLine->activeSelf());
  ASSERT_TRUE(framesUntil([] { return !exportStatus().running(); }));
  frames(1);
  EXPECT_EQ(e.statusText->text, "Saved to Pictures");
}
