// The cross-promotion panel: the rotation order, what a tap opens, and how
// the order survives a restart.
#include <gtest/gtest.h>

#include <set>

#include "platform/support/engine_fixture.h"
#include "platform/gfx/image.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/os/services.h"
#include "platform/store/settings.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"
#include "platform/os/platform_systems.h"
#include "rate_panel_shots.h"
#include "shell/custom_ads.h"
#include "shell/custom_ads_panel.h"
#include "shell/preference_keys.h"

using namespace vl;

namespace {

// Each test gets its own in-memory preferences, so visits within one test share a stored order and
// separate tests do not.
class CustomAdsTest : public test::EngineTest {
 protected:
  // The list of opened links is not part of the fixture, so it is emptied here to let a test
  // compare it as a whole.
  CustomAdsTest() { clearOpenedUrls(); }

  // A visit of a scene with the panel: built, started.
  CustomAds& visit() {
    // The counter gives each visit its own canvas name, "canvas0" and then "canvas1", as a test
    // may build the panel twice.
    GameObject& canvas = ui::createCanvas(scene(), "canvas" + std::to_string(visits_++));
    GameObject& root = buildPromotionPanel(canvas);
    frames(1);
    root.getComponent<MoreGamesPanel>()->OpenMoreGames();
    return *root.getComponent<CustomAds>();
  }
  // Holders are numbered from 1, and a holder's object name is the index of the app it shows.
  static std::vector<std::string> shown(const CustomAds& ads) {
    std::vector<std::string> out;
    for (int n = 1; n <= CustomAds::kHolderCount; ++n) out.push_back(ads.holder(n)->name());
    return out;
  }
  // A missing key reads as its own position, so this cannot tell an unsaved order from the
  // identity order.
  std::vector<int> storedOrder(int count) const {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(prefs.getInt(keys::AdsIndex(i), i));
    return out;
  }
  static std::string page(int n) { return settings().promoLinkPrefix + settings().promotedApps[n]; }

  // Declared before the services, which take its address: members are built in this order and
  // destroyed in reverse.
  PreferenceStore prefs = PreferenceStore::inMemory();
  PlatformSystems services{{.preferences = &prefs}};
  int visits_ = 0;
};

}  // namespace

TEST_F(CustomAdsTest, FirstRunShowsTheFirstSixAndStoresTheIdentityOrder) {
  CustomAds& ads = visit();
  EXPECT_EQ(shown(ads), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(prefs.getInt(keys::LatestAds1), 1);
  // The default of -1 makes a key that was never stored fail, where storedOrder() would hide it.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(prefs.getInt(keys::AdsIndex(i), -1), i) << i;
  EXPECT_EQ(CustomAds::currentAdIndex, 6);
  EXPECT_EQ(ads.holder(1)->getComponent<ui::Image>()->sprite->name.empty(), false);
}

TEST_F(CustomAdsTest, SixTapsOnHolderOneRotateTheOrderAndSurviveARestart) {
  CustomAds& ads = visit();
  // A tap opens the app on the holder, sends it to the end of the order and brings in the next
  // one. Holder 1 goes from 0 to 6, then 7, and shows 11 after the sixth tap.
  for (int tap = 0; tap < 6; ++tap) {
    ads.holder(1)->getComponent<ui::Button>()->click();
    EXPECT_EQ(CustomAds::currentAdIndex, 6);
    const std::vector<std::string> now = shown(ads);
    EXPECT_EQ(std::set<std::string>(now.begin(), now.end()).size(), 6u) << "no promotion shows twice";
  }
  EXPECT_EQ(openedUrls(), (std::vector<std::string>{page(0), page(6), page(7), page(8), page(9), page(10)}));
  EXPECT_EQ(ads.holder(1)->name(), "11");
  const std::vector<int> order = storedOrder(32);
  // App 11 is on holder 1 but stored at position 5: taking out a tapped app moves the later ones
  // up a place, so the newcomer ends the first six.
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), (std::vector<int>{1, 2, 3, 4, 5, 11}));
  EXPECT_EQ(std::vector<int>(order.end() - 6, order.end()), (std::vector<int>{0, 6, 7, 8, 9, 10}));

  // A restart: the same store, a fresh scene.
  CustomAds& again = visit();
  // A new visit fills the holders by stored position, so 11 now appears on the sixth holder
  // instead of the first.
  EXPECT_EQ(shown(again), (std::vector<std::string>{"1", "2", "3", "4", "5", "11"}));
}

TEST_F(CustomAdsTest, TapsOnDifferentHoldersKeepPositionsZeroToFiveOnShow) {
  CustomAds& ads = visit();
  const std::size_t before = openedUrls().size();
  for (int n : {3, 6, 1, 3, 2, 5, 4, 6}) {
    ads.holder(n)->getComponent<ui::Button>()->click();
    EXPECT_EQ(CustomAds::currentAdIndex, 6);
    const std::vector<int> order = storedOrder(6);
    const std::vector<std::string> now = shown(ads);
    // Compared as sets, because after a tap the holders show the same six apps as the first six
    // positions but not in the same sequence.
    EXPECT_EQ(std::set<std::string>(now.begin(), now.end()),
              [&] {
                std::set<std::string> want;
                for (int v : order) want.insert(std::to_string(v));
                return want;
              }());
  }
  EXPECT_EQ(openedUrls().size(), before + 8);
}

TEST_F(CustomAdsTest, ADamagedStoredOrderStartsAgainFromTheFirstApp) {
  // Marks an order as already stored, so that the damaged entries below are read and not simply
  // taken for a first run.
  prefs.setInt(keys::LatestAds1, 1);
  prefs.setInt(keys::AdsIndex(0), 99);  // no such app
  prefs.setInt(keys::AdsIndex(1), 0);   // and 0 twice
  CustomAds& ads = visit();
  EXPECT_EQ(shown(ads), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  // The repaired order is written back as well, replacing the 99.
  EXPECT_EQ(prefs.getInt(keys::AdsIndex(0)), 0);
}

TEST_F(CustomAdsTest, OpenCloseAndBackKey) {
  const PlatformSystems withInput(engine, {.input = true});
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& root = buildPromotionPanel(canvas);
  frames(1);
  auto& panel = *root.getComponent<MoreGamesPanel>();
  EXPECT_FALSE(panel.isOpen());
  panel.call("OpenMoreGames");
  EXPECT_TRUE(panel.isOpen());
  root.find("PromoOverlay/PromoPanel/Close")->getComponent<ui::Button>()->click();
  EXPECT_FALSE(panel.isOpen());
  panel.call("OpenMoreGames");
  // The press and the release each get a frame, so the panel can see the key go down and the key
  // is not left held.
  input().injectKeyDown("back");
  frames(1);
  input().injectKeyUp("back");
  frames(1);
  EXPECT_FALSE(panel.isOpen());
}

TEST_F(CustomAdsTest, ScreenshotOfTheOpenPanel) {
  test::ShotRenderer renderer(engine);
  if (!renderer.ok()) GTEST_SKIP() << "no headless GL context";
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  // Created before the panel, so it is the earlier sibling and lies behind it.
  ui::createElement(canvas, "Backdrop", {0, 0}, {1280, 720}).addComponent<ui::Image>().setSprite("UI/Home/Background");
  GameObject& root = buildPromotionPanel(canvas);
  frames(1);
  root.getComponent<MoreGamesPanel>()->OpenMoreGames();
  frames(30);
  const std::string file = test::shotPath("promotion_panel.png").string();
  requestScreenshot(file);
  // The screenshot is only requested above; this frame draws and saves it, so the file must not be
  // loaded earlier. The test checks that it loads as an image, not what it shows.
  frames(1);
  const gfx::Image img = gfx::loadImage(file);
  ASSERT_TRUE(img.isValid());
}
