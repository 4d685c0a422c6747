// A script's screenshots are written by workers while the game runs on: the
// picture is still the frame the script asked for, a command that reads the
// file waits for it, and the script ends only once every file is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/automation/automation.h"
#include "platform/core/tasks.h"
#include "platform/gfx/async_readback.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/image.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/screen.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

// Clears each frame to a red of its own: frame f shows red 10 * f.
struct FrameColours : Component {
  Camera* camera = nullptr;
  int frame = 0;
  void update() override {
    camera->clearColor = {float(10 * frame) / 255.0f, 0, 0, 1};
    ++frame;
  }
};

class AutomationScreenshot : public EngineTest {
 protected:
  AutomationScreenshot() : EngineTest({.input = true, .ui = true, .renderer = &gfxtest::gpu().renderer}) {
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
    GameObject& cam = scene().createObject("Main Camera");
    scene().createObject("colours").addComponent<FrameColours>().camera = &cam.addComponent<Camera>();
  }

  // Runs the script as the app does, until it says it is finished.
  const AutomationDriver& run(const std::string& text) {
    std::string error;
    driver = AutomationDriver::parse(text, "test.vls", error);
    EXPECT_TRUE(driver) << error;
    ::testing::internal::CaptureStdout();
    for (int i = 0; driver && i < 20000; ++i) {
      driver->beforeFrame();
      if (driver->finished()) break;
      frames(1);
    }
    printed = ::testing::internal::GetCapturedStdout();
    return *driver;
  }
  std::string file(const char* name) const { return (dir.path() / name).string(); }

  test::ScratchFolder dir;
  std::optional<AutomationDriver> driver;
  std::string printed;
};

}  // namespace

TEST_F(AutomationScreenshot, CommandsThatReadAScreenshotWaitForItsWriterAndTheScriptEndsWithTheFiles) {
  const std::string a = file("a.png"), b = file("b.png"), last = file("last.png");
  // Each read comes straight after the screenshot it reads: the file cannot
  // be there yet unless the command waits for it.
  const AutomationDriver& d = run("frames 5\n"
                                  "screenshot " + a + "\n" +
                                  "expect-same-picture " + a + " " + a + "\n" +
                                  "screenshot " + b + "\n" +
                                  "expect-different-picture " + a + " " + b + "\n" +
                                  "screenshot " + last + "\n");
  EXPECT_TRUE(d.failures().empty()) << printed;
  // The last file is complete the moment the script says it is done.
  const gfx::Image shot = gfx::loadImage(last);
  ASSERT_TRUE(shot.isValid());
  EXPECT_EQ(pendingTaskCount() + pendingReadbackCount(), 0u);
  // Each picture is the frame after the one before the command: frame 5
  // for the first, after five frames.
  const gfx::Image first = gfx::loadImage(a);
  ASSERT_TRUE(first.isValid());
  EXPECT_EQ(first.width, screen().width);
  EXPECT_EQ(first.height, screen().height);
  EXPECT_PIXEL(first, first.width / 2, first.height / 2, (gfx::Rgba8{50, 0, 0, 255}));
}

TEST_F(AutomationScreenshot, AScreenshotThatCannotBeWrittenFailsItsOwnLine) {
  const std::string nowhere = file("no such folder/x.png");
  const AutomationDriver& d = run("frames 1\n"
                                  "screenshot \"" + nowhere + "\"\n" +
                                  "frames 1\n");
  ASSERT_EQ(d.failures().size(), 1u) << printed;
  EXPECT_NE(d.failures()[0].find("line 2: expected screenshot"), std::string::npos) << d.failures()[0];
  EXPECT_NE(d.failures()[0].find("got an error"), std::string::npos) << d.failures()[0];
}
