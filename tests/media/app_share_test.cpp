// Sharing the screen: two requests per press in their order, the dated copy,
// the objects hidden meanwhile, and clearing the copies.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>

#include "media/app_share.h"
#include "platform/os/app_info.h"
#include "platform/support/engine_fixture.h"
#include "platform/os/services.h"
#include "platform/os/share_sheet.h"
#include "platform/support/scratch_folder.h"
#include "platform/ui/ui.h"
#include "platform/os/platform_systems.h"
#include "shell/rate_panel_shots.h"

using namespace vl;

namespace {

class AppShareTest : public test::EngineTest {
 protected:
  AppShareTest() : renderer_(engine), folder_(scratch_.path()) { clearShareRequests(); }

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
  PlatformSystems services_{{.dataFolder = &folder_}};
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

namespace {

// A local time, as the dated names are written.
std::chrono::system_clock::time_point localTime(int day, int month, int year, int hour, int minute, int second) {
  std::tm t{};
  t.tm_mday = day, t.tm_mon = month - 1, t.tm_year = year - 1900;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace

TEST_F(AppShareTest, KeepsTheNewestThreeDatedCopiesByTheTimeInTheirNames) {
  AppShare& share = sharer();
  ASSERT_TRUE(folder_.writeFile("notes.png", std::string_view("keep")));
  ASSERT_TRUE(folder_.writeFile("old_screenshot.png", std::string_view("not a dated name")));
  ASSERT_TRUE(folder_.writeFile("SavedShoes/01-01-2020_10:00:00_screenshot.png", std::string_view("design")));
  ASSERT_TRUE(folder_.writeFile("01-01-2020_10-00-00_screenshot.png", std::string_view("a pile's copy")));

  // Across a month and a year: name order is not time order here.
  const std::chrono::system_clock::time_point times[] = {
      localTime(30, 12, 2025, 10, 0, 0), localTime(31, 12, 2025, 9, 0, 0), localTime(1, 1, 2026, 8, 0, 0),
      localTime(1, 1, 2026, 8, 0, 5),    localTime(2, 1, 2026, 7, 0, 0)};
  auto dated = [&](std::chrono::system_clock::time_point t) { return AppShare::timeStamp(t) + "_screenshot.png"; };
  for (auto t : times) {
    share.now = [t] { return t; };
    share.Screenshot();
    frames(1);
  }
  EXPECT_EQ(pngs(), (std::vector<std::string>{dated(times[2]), dated(times[3]), dated(times[4]), "notes.png",
                                              "old_screenshot.png", "screenshot.png"}));
  EXPECT_TRUE(folder_.exists("SavedShoes/01-01-2020_10:00:00_screenshot.png"));

  // A clock set back still keeps (and shares) the copy it has just written.
  const auto early = localTime(1, 6, 2024, 12, 0, 0);
  share.now = [early] { return early; };
  share.Screenshot();
  frames(1);
  EXPECT_TRUE(folder_.exists(dated(early)));
  EXPECT_TRUE(folder_.exists(dated(times[4])));
  EXPECT_TRUE(folder_.exists(dated(times[3])));
  EXPECT_FALSE(folder_.exists(dated(times[2])));
  ASSERT_FALSE(shareRequests().empty());
  EXPECT_EQ(nameOf(shareRequests().back()), dated(early));
}
