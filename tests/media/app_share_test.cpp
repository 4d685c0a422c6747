// Sharing the screen: two requests per press in their order, the dated copy
// written in the background before they are made, the objects hidden
// meanwhile, leaving the scene before the files are written, and clearing
// the copies.
#include <gtest/gtest.h>

#include <ctime>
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
#include "platform/os/platform_systems.h"
#include "shell/rate_panel_shots.h"

using namespace vl;

namespace {

// One worker, so a test can hold the pool back with a task of its own.
class AppShareTest : public test::EngineTest {
 protected:
  // The list of requests is not part of the fixture, so those of an earlier test would be counted
  // here if they were not cleared.
  AppShareTest() : EngineTest(1), renderer_(engine), folder_(scratch_.path()) { clearShareRequests(); }

  void SetUp() override {
    if (!renderer_.ok()) GTEST_SKIP() << "no headless GL context";
  }

  // Sets up a backdrop of a known color, which a test can find again in the saved picture, and a
  // share component with a fixed clock. Presses get the same dated name until a test replaces now.
  AppShare& sharer() {
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    ui::createElement(canvas, "Backdrop", {0, 0}, {1280, 720}).addComponent<ui::Image>().color = {0.2f, 0.6f, 0.9f, 1};
    GameObject& o = scene().createObject("AppShare");
    auto& share = o.addComponent<AppShare>();
    share.now = [] { return std::chrono::system_clock::from_time_t(1766441703); };  // one fixed second
    return share;
  }
  // Lists the top level only, which the tests rely on: a picture in SavedShoes is not in these
  // counts.
  std::vector<std::string> pngs() const { return folder_.listFiles("", "*.png"); }
  // The number is the total since the test began, so a second press has to wait for 4, not 2.
  bool requestsReach(std::size_t n) {
    return framesUntil([&] { return shareRequests().size() >= n; });
  }
  // Keeps the only worker busy until the returned gate is opened.
  std::shared_ptr<std::promise<void>> holdWorker() {
    // The caller must keep the returned gate, since the task holds only the future. If a failed
    // assertion ends the test early, the promise is destroyed unset, which also ends the wait, so
    // the worker is not stuck.
    auto gate = std::make_shared<std::promise<void>>();
    runAppTask([wait = gate->get_future().share()] { wait.wait(); }, [] {});
    return gate;
  }

  // The order matters: folder_ is built from the path of scratch_, and services_ points to
  // folder_. Destruction runs the other way, so what is pointed to outlives its user.
  test::ShotRenderer renderer_;
  test::ScratchFolder scratch_;
  DataFolder folder_;
  PlatformSystems services_{{.dataFolder = &folder_}};
};

std::string nameOf(const ShareRequest& r) { return std::filesystem::path(r.file).filename().string(); }

}  // namespace

TEST_F(AppShareTest, OnePressMakesTwoRequestsInOrderAndOneDatedFile) {
  AppShare& share = sharer();
  // Taken before the press, so that the task that writes the files has to queue behind it during
  // the three frames below.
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
    // The backdrop's blue is 0.9, and 0.9 * 255 = 229.5; the tolerance of 3 covers rounding.
    EXPECT_NEAR(shot.pixel(shot.width / 2, shot.height / 2).b, 230, 3) << "the picture is the drawn screen";
  }
}

TEST_F(AppShareTest, TwoPressesInOneSecondKeepOneDatedCopy) {
  AppShare& share = sharer();
  share.Screenshot();
  frames(1);
  share.Screenshot();
  frames(1);
  // Each press still makes its own two requests, so four arrive for only two files.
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
  // Letting the pool run dry and then drawing ten more frames gives a late request or file time to
  // appear; without that, the empty lists would prove nothing.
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
  // With the frame above this makes 30, which is half a second at 60 frames a second, and the
  // object is still hidden. Two more frames must bring it back.
  frames(29);
  EXPECT_FALSE(button.activeSelf());
  frames(2);
  EXPECT_TRUE(button.activeSelf());
}

TEST_F(AppShareTest, WithoutAPictureTheCapturedFileIsSharedOnceItExists) {
  AppShare& share = sharer();
  // The call itself makes no request. One comes in a later frame, for the undated file only, where
  // Screenshot() makes two.
  share.ShareScreenshotWithText(nullptr);
  EXPECT_TRUE(shareRequests().empty());
  ASSERT_TRUE(requestsReach(1));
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

namespace {

// A local time, as the dated names are written.
std::chrono::system_clock::time_point localTime(int day, int month, int year, int hour, int minute, int second) {
  std::tm t{};
  t.tm_mday = day, t.tm_mon = month - 1, t.tm_year = year - 1900;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second;
  // With -1, mktime works out itself whether summer time applies. The 0 left by the initializer
  // would move a June time by an hour where it does. Months count from 0 and years from 1900, so
  // January 2026 is month 0 of year 126.
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

}  // namespace

TEST_F(AppShareTest, KeepsTheNewestThreeDatedCopiesByTheTimeInTheirNames) {
  AppShare& share = sharer();
  // This file and the next two must survive: two names without a date, and a dated name inside a
  // subfolder.
  ASSERT_TRUE(folder_.writeFile("notes.png", std::string_view("keep")));
  ASSERT_TRUE(folder_.writeFile("old_screenshot.png", std::string_view("not a dated name")));
  ASSERT_TRUE(folder_.writeFile("SavedShoes/01-01-2020_10:00:00_screenshot.png", std::string_view("design")));
  // This name has dashes in its time and still counts as a dated copy: as the oldest one it is
  // gone from the list expected below.
  ASSERT_TRUE(folder_.writeFile("01-01-2020_10-00-00_screenshot.png", std::string_view("a pile's copy")));

  // Across a month and a year: name order is not time order here.
  const std::chrono::system_clock::time_point times[] = {
      localTime(30, 12, 2025, 10, 0, 0), localTime(31, 12, 2025, 9, 0, 0), localTime(1, 1, 2026, 8, 0, 0),
      localTime(1, 1, 2026, 8, 0, 5),    localTime(2, 1, 2026, 7, 0, 0)};
  auto dated = [&](std::chrono::system_clock::time_point t) { return AppShare::timeStamp(t) + "_screenshot.png"; };
  std::size_t requests = 0;
  for (auto t : times) {
    share.now = [t] { return t; };
    share.Screenshot();
    // Waiting for each share before the clock moves on keeps the five copies apart; the total
    // asked for grows from 2 to 10.
    ASSERT_TRUE(requestsReach(requests += 2));
  }
  // With the year last, the names of December 2025 sort after those of January 2026, so keeping
  // the last three by name would have kept the wrong files.
  EXPECT_EQ(pngs(), (std::vector<std::string>{dated(times[2]), dated(times[3]), dated(times[4]), "notes.png",
                                              "old_screenshot.png", "screenshot.png"}));
  EXPECT_TRUE(folder_.exists("SavedShoes/01-01-2020_10:00:00_screenshot.png"));

  // A clock set back still keeps (and shares) the copy it has just written.
  const auto early = localTime(1, 6, 2024, 12, 0, 0);
  share.now = [early] { return early; };
  share.Screenshot();
  ASSERT_TRUE(requestsReach(requests + 2));
  EXPECT_TRUE(folder_.exists(dated(early)));
  EXPECT_TRUE(folder_.exists(dated(times[4])));
  EXPECT_TRUE(folder_.exists(dated(times[3])));
  // Three dated copies remain: the one just written keeps its place although its time is the
  // oldest, so the oldest of the others goes.
  EXPECT_FALSE(folder_.exists(dated(times[2])));
  ASSERT_FALSE(shareRequests().empty());
  // The dated copy is the second request of a press, so it is the last in the list.
  EXPECT_EQ(nameOf(shareRequests().back()), dated(early));
}
