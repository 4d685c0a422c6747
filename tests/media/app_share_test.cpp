// Sharing the screen: two requests per press in their order, the dated copy
// written in the background before they are made, the objects hidden
// meanwhile, leaving the scene before the files are written, and clearing
// the copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <regex>

#include "media/app_share.h"
#include "platform/core/tasks.h"
#include "platform/os/app_info.h"
#include "platform/support/engine_fixture.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/ui.h"
#include "shell/rate_panel_shots.h"

using namespace vl;

namespace {

// One worker, so a test can hold the pool back with a task of its own.
class AppShareTest : public test::EngineTest {
 protected:
  AppShareTest() : EngineTest(1), renderer_(engine), folder_(scratch_.path()) {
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
  bool requestsReach(std::size_t n) {
    return framesUntil([&] { return shareRequests().size() >= n; });
  }
  // Keeps the only worker busy until the returned gate is opened.
  std::shared_ptr<std::promise<void>> holdWorker() {
    auto gate = std::make_shared<std::promise<void>>();
    runAppTask([wait = gate->get_future().share()] { wait.wait(); }, [] {});
    return gate;
  }

  test::ShotRenderer renderer_;
  test::ScratchFolder scratch_;
  DataFolder folder_;
};

std::string nameOf(const ShareRequest& r) { return std::filesystem::path(r.file).filename().string(); }

}  // namespace

TEST_F(AppShareTest, OnePressMakesTwoRequestsInOrderAndOneDatedFile) {
  AppShare& share = sharer();
  auto gate = holdWorker();
  share.Screenshot();
  EXPECT_TRUE(shareRequests().empty()) << "the screen is read once the frame is drawn";
  frames(3);
  EXPECT_TRUE(shareRequests().empty()) << "no request before the files are written";
  EXPECT_TRUE(pngs().empty()) << "the files are written in the background, not in a frame";
  gate->set_value();
  ASSERT_TRUE(requestsReach(2));
  ASSERT_EQ(shareRequests().size(), 2u) << "both requests come in the same frame";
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
  for (const ShareRequest& r : shareRequests()) {
    const gfx::Image shot = gfx::loadImage(r.file);
    ASSERT_TRUE(shot.isValid()) << r.file << " is written when its request is made";
    EXPECT_EQ(shot.width, share.width());
    EXPECT_NEAR(shot.pixel(shot.width / 2, shot.height / 2).b, 230, 3) << "the picture is the drawn screen";
  }
}

TEST_F(AppShareTest, TwoPressesInOneSecondKeepOneDatedCopy) {
  AppShare& share = sharer();
  share.Screenshot();
  frames(1);
  share.Screenshot();
  frames(1);
  ASSERT_TRUE(requestsReach(4));
  EXPECT_EQ(pngs().size(), 2u) << "the second dated file replaces the first";
}

TEST_F(AppShareTest, LeavingTheSceneBeforeTheFilesAreWrittenSharesNothing) {
  engine.registerScene({-1, "other", [](Scene&) {}});
  AppShare& share = sharer();
  auto gate = holdWorker();
  share.Screenshot();
  frames(1);
  engine.loadScene("other");
  frames(1);
  gate->set_value();
  ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
  frames(10);
  EXPECT_TRUE(shareRequests().empty());
  EXPECT_TRUE(pngs().empty()) << "a share that had not started writing never does";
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
  share.ShareScreenshotWithText(nullptr);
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
  ASSERT_TRUE(requestsReach(2));
  ASSERT_EQ(pngs().size(), 2u);
  share.Clear_SavedScreenShots();
  EXPECT_TRUE(pngs().empty());
  EXPECT_TRUE(folder_.exists("SavedShoes/0.png"));
  EXPECT_TRUE(folder_.exists("notes.txt"));
}
