// Sharing the screen: two requests per press in their order, the dated copy,
// the objects hidden meanwhile, and clearing the copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "media/app_share.h"
#include "platform/os/app_info.h"
#include "platform/support/engine_fixture.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/ui.h"
#include "shell/rate_panel_shots.h"

using namespace vl;

namespace {

class AppShareTest : public test::EngineTest {
 protected:
  AppShareTest() : renderer_(engine), folder_(scratch_.path()) {
    installDataFolder(&folder_);
    clearShareRequests();
  }
  ~AppShareTest() override { installDataFolder(nullptr); }

  void SetUp() override {
    if (!renderer_.ok()) GTEST_SKIP() << "no headless GL context";
  }

  AppShare& sharer() {
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    ui::createElement(canvas, "Backdrop", {0, 0}, {1280, 720}).addComponent<ui::Image>().color = {0.2f, 0.6f, 0.9f, 1};
    GameObject& o = scene().createObject("AppShare");
    auto& share = o.addComponent<AppShare>();
    share.now = [] { return std::chrono::system_clock::from_time_t(1766441703); };  // one fixed second
    return share;
  }
  std::vector<std::string> pngs() const { return folder_.listFiles("", "*.png"); }

  test::ShotRenderer renderer_;
  test::ScratchFolder scratch_;
  DataFolder folder_;
};

std::string nameOf(const ShareRequest& r) { return std::filesystem::path(r.file).filename().string(); }

}  // namespace

TEST_F(AppShareTest, OnePressMakesTwoRequestsInOrderAndOneDatedFile) {
  AppShare& share = sharer();
  share.Screenshot();
  EXPECT_TRUE(shareRequests().empty()) << "the screen is read once the frame is drawn";
  frames(1);
  ASSERT_EQ(shareRequests().size(), 2u);
  const ShareRequest& first = shareRequests()[0];
  EXPECT_EQ(first.file, folder_.pathOf("screenshot.png"));
  EXPECT_EQ(first.subject, productName());
  EXPECT_EQ(first.body, "Color is a power which directly influences the soul.\n" + storeListingUrl() + "\n");
  const ShareRequest& second = shareRequests()[1];
  EXPECT_TRUE(std::regex_match(nameOf(second), std::regex(R"(\d\d-\d\d-\d{4}_\d\d:\d\d:\d\d_screenshot\.png)")))
      << nameOf(second);
  EXPECT_EQ(second.subject, "Vorlanto");
  EXPECT_EQ(second.body, "Create Your Own Vorlanto!");
  EXPECT_EQ(nameOf(second), AppShare::timeStamp(share.now()) + "_screenshot.png");

  const auto files = pngs();
  ASSERT_EQ(files.size(), 2u);
  const gfx::Image shot = gfx::loadImage(first.file);
  ASSERT_TRUE(shot.isValid());
  EXPECT_EQ(shot.width, share.width());
  EXPECT_NEAR(shot.pixel(shot.width / 2, shot.height / 2).b, 230, 3) << "the picture is the drawn screen";
}

TEST_F(AppShareTest, TwoPressesInOneSecondKeepOneDatedCopy) {
  AppShare& share = sharer();
  share.Screenshot();
  frames(1);
  share.Screenshot();
  frames(1);
  EXPECT_EQ(shareRequests().size(), 4u);
  EXPECT_EQ(pngs().size(), 2u) << "the second dated file replaces the first";
}

TEST_F(AppShareTest, HiddenObjectsReturnAfterHalfASecond) {
  AppShare& share = sharer();
  GameObject& button = ui::createElement(*scene().find("canvas"), "ShareButton", {0, 0}, {100, 100});
  share.DeactiveObject = {&button};
  share.Screenshot();
  frames(1);
  EXPECT_FALSE(button.activeSelf());
  frames(29);
  EXPECT_FALSE(button.activeSelf());
  frames(2);
  EXPECT_TRUE(button.activeSelf());
}

TEST_F(AppShareTest, WithoutAPictureTheCapturedFileIsSharedOnceItExists) {
  AppShare& share = sharer();
  ASSERT_TRUE(share.ShareScreenshotWithText(nullptr));
  EXPECT_TRUE(shareRequests().empty());
  frames(4);
  ASSERT_EQ(shareRequests().size(), 1u);
  EXPECT_EQ(nameOf(shareRequests()[0]), "screenshot.png");
  EXPECT_TRUE(folder_.exists("screenshot.png"));
}

TEST_F(AppShareTest, ClearingRemovesTopLevelPicturesOnly) {
  AppShare& share = sharer();
  share.Clear_SavedScreenShots();  // nothing there: nothing happens
  ASSERT_TRUE(folder_.writeFile("SavedShoes/0.png", std::string_view("design")));
  ASSERT_TRUE(folder_.writeFile("notes.txt", std::string_view("keep")));
  share.Screenshot();
  frames(1);
  ASSERT_EQ(pngs().size(), 2u);
  share.Clear_SavedScreenShots();
  EXPECT_TRUE(pngs().empty());
  EXPECT_TRUE(folder_.exists("SavedShoes/0.png"));
  EXPECT_TRUE(folder_.exists("notes.txt"));
}
