// The share sheet's record and the desktop dialog, the URL opener's record,
// and the Pictures folder copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/support/engine_fixture.h"
#include "platform/automation/automation.h"
#include "platform/gfx/picture.h"
#include "platform/os/clipboard.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/os/share_sheet.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"
#include "platform/support/scratch_folder.h"

using namespace vl;

namespace {

// A scene piece whose back key would leave the room.
struct BackListener : Component {
  void update() override { sawBack = sawBack || input().keyPressed("back"); }
  bool sawBack = false;
};

class ShareSheetTest : public test::EngineTest {
 protected:
  ShareSheetTest() : test::EngineTest({.input = true, .shareSheet = true}) {
    clearShareRequests();
    ::setenv("XDG_PICTURES_DIR", (scratch_.path() / "Pictures").c_str(), 1);
    std::ofstream(scratch_.path() / "12-01-2026_10:20:30_shot.png") << "png";
  }
  ~ShareSheetTest() override {
    setShareSheetLive(false);
    ::unsetenv("XDG_PICTURES_DIR");
  }
  std::string file() const { return (scratch_.path() / "12-01-2026_10:20:30_shot.png").string(); }
  GameObject* sheet() const { return scene().find("ShareSheet"); }
  std::string shownSubject() const {
    return sheet()->find("Backdrop/Sheet/Subject")->getComponent<ui::Text>()->text;
  }
  void press(const char* button) {
    sheet()->find(std::string("Backdrop/Sheet/Buttons/") + button)->getComponent<ui::Button>()->click();
  }
  Scene& scene() const { return const_cast<Engine&>(engine).activeScene(); }

  test::ScratchFolder scratch_;
};

}  // namespace

TEST_F(ShareSheetTest, HeadlessRequestsAreOnlyRecorded) {
  share({file(), "First", "one"});
  share({file(), "Second", "two"});
  ASSERT_EQ(shareRequests().size(), 2u);
  EXPECT_EQ(shareRequests()[1].subject, "Second");
  EXPECT_EQ(sheet(), nullptr) << "no dialog without a display";
  EXPECT_FALSE(shareSheetShowing());
}

TEST_F(ShareSheetTest, TheDialogShowsRequestsInTurnAndClosesByButtonOrBackKey) {
  setShareSheetLive(true);
  share({file(), "First", "Color is a power"});
  frames(1);
  frames(90);  // past the moment in which a request joins the open dialog
  share({file(), "Second", "Create"});
  frames(1);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_TRUE(shareSheetShowing());
  EXPECT_EQ(shownSubject(), "First");
  EXPECT_TRUE(sheet()->find("Backdrop/Sheet/Frame/Picture")->getComponent<ui::Image>()->sprite == nullptr)
      << "a file that is not a picture shows no picture";

  press("CopyText");
  EXPECT_EQ(clipboardText(), "First\nColor is a power");
  press("Close");
  EXPECT_EQ(shownSubject(), "Second");
  auto& listener = scene().createObject("BackListener").addComponent<BackListener>();
  input().injectKeyDown("back");
  frames(1);
  EXPECT_FALSE(listener.sawBack) << "the open dialog takes the back key for itself";
  input().injectKeyUp("back");
  frames(1);
  EXPECT_FALSE(shareSheetShowing());
}

// The picture and the text of one press arrive a moment apart; one dialog
// offers both, and a request just after that moment waits for its own.
TEST_F(ShareSheetTest, OnePressOpensOneDialogWithPictureAndText) {
  setShareSheetLive(true);
  share({file(), "Vorlanto", "Color is a power\nhttps://example.org/vorlanto"});
  frames(88);  // 1.47 s later: the same press
  share({file(), "My shoe", "Made in Vorlanto"});
  frames(1);
  EXPECT_EQ(shownSubject(), "Vorlanto");
  press("CopyText");
  EXPECT_EQ(clipboardText(), "Vorlanto\nColor is a power\nhttps://example.org/vorlanto\nMy shoe\nMade in Vorlanto");
  EXPECT_EQ(shareRequests().size(), 2u) << "both requests are still recorded";
  frames(3);  // past 1.5 s
  share({file(), "Later", "another press"});
  frames(1);
  EXPECT_EQ(shownSubject(), "Vorlanto") << "a later request waits behind the open dialog";
  press("Close");
  EXPECT_EQ(shownSubject(), "Later");
  press("Close");
  EXPECT_FALSE(shareSheetShowing());
}

TEST_F(ShareSheetTest, TheDialogsPictureAndSavedCopyArriveFromTheBackground) {
  const std::string picture = (scratch_.path() / "drawn.png").string();
  ASSERT_TRUE(gfx::savePng(gfx::makeImage(6, 4, {20, 120, 220, 255}), picture));
  setShareSheetLive(true);
  share({picture, "Drawn", "body"});
  frames(1);
  ASSERT_NE(sheet(), nullptr);
  const ui::Image& shown = *sheet()->find("Backdrop/Sheet/Frame/Picture")->getComponent<ui::Image>();
  ASSERT_TRUE(framesUntil([&] { return shown.sprite != nullptr; }));
  EXPECT_EQ(shown.sprite->width(), 6);
  EXPECT_EQ(shown.sprite->image.pixel(3, 2), (gfx::Rgba8{20, 120, 220, 255}));

  press("SavePicture");
  const ui::Text& status = *sheet()->find("Backdrop/Sheet/Status")->getComponent<ui::Text>();
  EXPECT_TRUE(status.text.empty()) << "the copy is written in the background";
  ASSERT_TRUE(framesUntil([&] { return !status.text.empty(); }));
  EXPECT_EQ(status.text, "Saved to " + (scratch_.path() / "Pictures" / "drawn.png").string());
  EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "Pictures" / "drawn.png"));
}

TEST_F(ShareSheetTest, SavedPicturesGetSafeNamesAndNeverReplaceOneAnother) {
  const auto first = savePictureCopy(file());
  const auto second = savePictureCopy(file());
  EXPECT_EQ(first, scratch_.path() / "Pictures" / "12-01-2026_10-20-30_shot.png");
  EXPECT_EQ(second, scratch_.path() / "Pictures" / "12-01-2026_10-20-30_shot (2).png");
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_TRUE(savePictureCopy(scratch_.path() / "missing.png").empty());

  // Bytes saved as a new picture follow the same names, beside the copies.
  const std::uint8_t png[] = {0x89, 'P', 'N', 'G'};
  const auto bytes = savePictureBytes("12-01-2026_10:20:30_shot.png", png);
  EXPECT_EQ(bytes, scratch_.path() / "Pictures" / "12-01-2026_10-20-30_shot (3).png");
  std::ifstream in(bytes, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, std::string("\x89PNG", 4));
}

TEST_F(ShareSheetTest, APictureThatCannotBeWrittenLeavesNothing) {
  // The Pictures folder is a file: nothing can go into it.
  std::ofstream(scratch_.path() / "Blocked") << "not a folder";
  ::setenv("XDG_PICTURES_DIR", (scratch_.path() / "Blocked").c_str(), 1);
  const std::uint8_t png[] = {1, 2, 3};
  EXPECT_TRUE(savePictureBytes("Vorlanto.png", png).empty());
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "Blocked" / "Vorlanto.png"));
}

TEST(PicturesFolder, FollowsTheUserDirsFileAndFallsBackToHome) {
  test::ScratchFolder home;
  ::unsetenv("XDG_PICTURES_DIR");
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keepConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(picturesFolder(), home.path() / "Pictures");
  std::filesystem::create_directories(home.path() / ".config");
  std::ofstream(home.path() / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                              << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(picturesFolder(), home.path() / "Bilder");
  ::setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig) ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
}

TEST(UrlOpener, RecordsWellFormedAddressesAndRefusesOthers) {
  clearOpenedUrls();
  ASSERT_FALSE(urlOpenerLive()) << "tests never start a browser";
  EXPECT_TRUE(openUrl("https://play.google.com/store/apps/details?id=org.vorlanto.shoestudio"));
  EXPECT_TRUE(openUrl("fb://page/vorlanto.example"));
  for (const char* bad : {"", "no scheme", "://x", "https://a b", "https://x\n--flag", "1http://x"})
    EXPECT_FALSE(openUrl(bad)) << bad;
  EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.vorlanto.shoestudio",
                                                    "fb://page/vorlanto.example"}));
}

// The driver's expect-shared and expect-opened: each line matches the first
// fitting record after the one the previous line matched, so lines in a row
// check the order.
TEST_F(ShareSheetTest, DriverChecksSharesAndAddressesInOrder) {
  clearOpenedUrls();
  share({"/data/screenshot.png", "Vorlanto", "quote"});
  share({"/data/01-02-2026_03:04:05_screenshot.png", "Vorlanto", "Create"});
  openUrl("https://a.example/1");
  openUrl("https://a.example/2");
  const struct {
    const char* script;
    int failures;
  } cases[] = {
      {"expect-shared \"Vorlanto\" \"screenshot.png\"\n"
       "expect-shared \"Vorlanto\" \"??-??-????_??:??:??_screenshot.png\"\n"
       "expect-opened \"https://a.example/1\"\nexpect-opened \"https://a.example/2\"\n",
       0},
      {"expect-shared \"Vorlanto\" \"*_screenshot.png\"\nexpect-shared \"Vorlanto\" \"screenshot.png\"\n", 1},
      {"expect-shared \"Vorlanto\"\nexpect-shared \"Vorlanto\"\nexpect-shared \"Vorlanto\"\n", 1},
      {"expect-shared \"Someone else\"\nexpect-opened \"https://a.example/2\"\nexpect-opened \"https://a.example/1\"\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    auto driver = AutomationDriver::parse(c.script, "case.vls", error);
    ASSERT_TRUE(driver) << error;
    driver->beforeFrame();
    EXPECT_TRUE(driver->finished());
    EXPECT_EQ(static_cast<int>(driver->failures().size()), c.failures);
  }
  std::string error;
  EXPECT_FALSE(AutomationDriver::parse("expect-shared\n", "bad.vls", error));
  EXPECT_FALSE(AutomationDriver::parse("expect-opened a b\n", "bad.vls", error));
}
