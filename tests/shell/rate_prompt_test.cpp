// The rate prompt: when it opens, what each answer stores and opens, and how
// the panel and its stars come and go.
#include <gtest/gtest.h>

#include "platform/os/app_info.h"
#include "platform/support/engine_fixture.h"
#include "platform/gfx/image.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"
#include "platform/os/url_opener.h"
#include "platform/os/platform_systems.h"
#include "rate_panel_shots.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/rate_panel.h"
#include "shell/rate_prompt.h"

using namespace vl;

namespace {

// Stands for ShoeDesignManager, StoreManager or ShoeRack.
class PromptCarrier : public Component {
 public:
  // The panel reference is declared before the prompt and so exists when it is handed over. It is
  // still empty then; carrier() fills it once the panel has been built.
  explicit PromptCarrier(RatePromptVariant v) : rate(*this, v, panel) {}
  Ref<GameObject> panel;
  RatePrompt rate;
  int clicks = 0;
};

// Fixture that gives a prompt a controller and a panel without loading a game scene. Tests call
// operations by name on the controller, as the buttons do, and read the result from the
// preferences, the opened addresses and the panel's objects. Time is counted in frames, so
// animation edges fall at exact places.
class RatePromptTest : public test::EngineTest {
 protected:
  RatePromptTest() {
    clearOpenedUrls();
    resetCrossSceneState();
  }

  // May be called several times in a test; each call makes its own canvas and a controller with
  // its own number. The component has to exist first because the panel's buttons are bound to it.
  PromptCarrier& carrier(RatePromptVariant v) {
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    GameObject& owner = scene().createObject("Controller" + std::to_string(carriers_++));
    auto& c = owner.addComponent<PromptCarrier>(v);
    c.panel = &buildRatePanel(canvas, c, v);
    // Counts clicks in place of playing them, so a test can tell which variant clicks and how
    // often.
    c.rate.clickSound = [&c] { ++c.clicks; };
    return c;
  }
  // Follows the panel's layout: the fourth child is the star track, its children are the five
  // places, and the first child of a place is the star that grows. A change of order in the panel
  // builder has to be followed here.
  static GameObject& star(PromptCarrier& c, int i) { return *c.panel->child(3)->child(i)->child(0); }
  // Reads the panel's parent, because that is what gets hidden. The panel itself stays active even
  // while the prompt is closed.
  static bool open(PromptCarrier& c) { return c.panel->parent()->activeSelf(); }
  // Sixty frames make a second. Adding a half rounds to the nearest frame, so 0.45 s gives 27
  // frames even if the product falls slightly below that.
  void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

  // Declared before the services that point to it, so it is destroyed after them.
  PreferenceStore prefs = PreferenceStore::inMemory();
  PlatformSystems services{{.preferences = &prefs}};
  int carriers_ = 0;
};

}  // namespace

// The count wraps at three: over seven moments the stored value runs 1, 2, 0, 1, 2, 0, 1 and the
// prompt opens at the third and sixth.
TEST_F(RatePromptTest, OpensOnEveryThirdMomentOfItsOwnCounter) {
  const struct {
    RatePromptVariant variant;
    std::string_view key;
  } cases[] = {{RatePromptVariant::designer2D, keys::RatePanelShown},
               {RatePromptVariant::store2D, keys::ShopRatePanelShown},
               {RatePromptVariant::rack3D, keys::RatePanelShown}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.key) + " " + std::to_string(int(k.variant)));
    // Both counters are removed for each case, because the designer and the rack use the same key
    // and the first case leaves a 1 in it.
    prefs.deleteKey(keys::RatePanelShown);
    prefs.deleteKey(keys::ShopRatePanelShown);
    PromptCarrier& c = carrier(k.variant);
    for (int moment = 1; moment <= 7; ++moment) {
      ASSERT_TRUE(c.call("RateUsPanel"));
      EXPECT_EQ(open(c), moment % 3 == 0) << "moment " << moment;
      EXPECT_EQ(prefs.getInt(k.key), moment % 3);
      if (open(c)) {
        c.call("CloseRateUsPanel");
        // Long enough for the variants that shrink before hiding. The next moment must find the
        // prompt closed, or the check would see the old opening.
        seconds(0.6f);
        EXPECT_FALSE(open(c));
      }
    }
  }
}

// Six moments would open the prompt twice. Once the game is rated, not even the counter's key is
// written.
TEST_F(RatePromptTest, RatedStopsEveryCountAndPrompt) {
  PromptCarrier& c = carrier(RatePromptVariant::designer2D);
  prefs.setInt(keys::Rated, 1);
  for (int i = 0; i < 6; ++i) c.call("RateUsPanel");
  EXPECT_FALSE(open(c));
  EXPECT_FALSE(prefs.hasKey(keys::RatePanelShown));
}

// The calls are interleaved: the designer brings the shared count to 1 and 2, the store brings its
// own to 1 and 2, and the rack's first call is then the third shared moment.
TEST_F(RatePromptTest, DesignerAndRackShareTheirCountTheStoreDoesNot) {
  PromptCarrier& designer = carrier(RatePromptVariant::designer2D);
  PromptCarrier& store = carrier(RatePromptVariant::store2D);
  PromptCarrier& rack = carrier(RatePromptVariant::rack3D);
  designer.call("RateUsPanel");
  store.call("RateUsPanel");
  designer.call("RateUsPanel");
  store.call("RateUsPanel");
  rack.call("RateUsPanel");
  EXPECT_TRUE(open(rack)) << "the third moment of the shared count";
  EXPECT_FALSE(open(store));
  EXPECT_EQ(prefs.getInt(keys::ShopRatePanelShown), 2);
}

TEST_F(RatePromptTest, PanelGrowsAndStarsPopInOneAfterAnother) {
  PromptCarrier& c = carrier(RatePromptVariant::store2D);
  // A stored 2 makes the next moment the third one, so a single call opens the prompt.
  prefs.setInt(keys::ShopRatePanelShown, 2);
  c.call("RateUsPanel");
  seconds(0.45f);
  EXPECT_EQ(star(c, 0).transform().localScale().x, 0.0f) << "the first star waits 0.5 s";
  seconds(0.05f);
  EXPECT_FLOAT_EQ(c.panel->transform().localScale().x, 1.0f);
  seconds(0.1f);
  EXPECT_GT(star(c, 0).transform().localScale().x, 0.0f);
  EXPECT_EQ(star(c, 1).transform().localScale().x, 0.0f) << "the second waits 0.7 s";
  seconds(1.1f);  // the last one ends at 1.3 + 0.3 s
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(star(c, i).transform().localScale().x, 1.0f) << i;
}

// At 0.6 s one star is growing and four are waiting for their turn, so closing has to stop both
// kinds.
TEST_F(RatePromptTest, ClosingWhileStarsPopLeavesThemAtRest) {
  PromptCarrier& c = carrier(RatePromptVariant::store2D);
  prefs.setInt(keys::ShopRatePanelShown, 2);
  c.call("RateUsPanel");
  seconds(0.6f);
  c.call("RateLater");
  seconds(0.5f);
  EXPECT_FALSE(open(c));
  // Runs to 2.6 s after the opening, well past the 1.6 s at which the last star would have
  // finished, so a start that was not cancelled would show.
  seconds(1.5f);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(star(c, i).transform().localScale().x, 0.0f) << i;
  EXPECT_FALSE(prefs.hasKey(keys::Rated)) << "later stores nothing";
}

TEST_F(RatePromptTest, DesignerLaterAndNeverCloseAtOnceAndLaterComesBack) {
  PromptCarrier& c = carrier(RatePromptVariant::designer2D);
  prefs.setInt(keys::RatePanelShown, 2);
  c.call("RateUsPanel");
  seconds(2);
  c.call("RateLater");
  EXPECT_FALSE(open(c)) << "later takes the prompt away in the same step";
  EXPECT_EQ(c.panel->transform().localScale().x, 0.0f);
  EXPECT_TRUE(c.panel->activeSelf()) << "the panel stays ready for the next opening";
  // Opening set the count back to 0, so three more moments are needed before the prompt returns.
  for (int i = 0; i < 3; ++i) c.call("RateUsPanel");
  seconds(2);
  EXPECT_TRUE(open(c));
  EXPECT_FLOAT_EQ(c.panel->transform().localScale().x, 1.0f) << "visible again in the same visit";
  // The last star stands for the row: it starts latest, so at full size it shows that the whole
  // sequence ran again.
  EXPECT_FLOAT_EQ(star(c, 4).transform().localScale().x, 1.0f);

  c.call("RateNever");
  EXPECT_FALSE(open(c));
  EXPECT_EQ(prefs.getInt(keys::Rated), 1);
  EXPECT_TRUE(openedUrls().empty()) << "later and never open nothing";
}

// The yes operation has a different name per variant and is taken from the variant's own table.
// The panel is not opened first; the answer has to work by itself.
TEST_F(RatePromptTest, YesAnswersStoreRatedAndOpenTheListing) {
  for (RatePromptVariant v : {RatePromptVariant::designer2D, RatePromptVariant::store2D, RatePromptVariant::rack3D}) {
    SCOPED_TRACE(int(v));
    prefs.deleteKey(keys::Rated);
    clearOpenedUrls();
    PromptCarrier& c = carrier(v);
    ASSERT_TRUE(c.call(std::string(c.rate.table().yesOperation)));
    EXPECT_EQ(prefs.getInt(keys::Rated), 1);
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(openedUrls()[0], storeListingUrl());
    EXPECT_EQ(c.clicks, v == RatePromptVariant::rack3D ? 2 : 0) << "the rack clicks on the answer and on closing";
  }
}

// The flag blocks taps on the rack's shoes. It must stay set through the closing shrink, which is
// why it is checked at 0.45 s and again at 0.55 s after the answer.
TEST_F(RatePromptTest, RackTapsAreBlockedFromOpeningUntilCloseRate) {
  PromptCarrier& c = carrier(RatePromptVariant::rack3D);
  GlobalValues::InventoryCheck = false;
  prefs.setInt(keys::RatePanelShown, 2);
  c.call("RateUsPanel");
  EXPECT_TRUE(GlobalValues::InventoryCheck);
  seconds(1);
  c.call("Rate");
  seconds(0.45f);
  EXPECT_TRUE(GlobalValues::InventoryCheck) << "still shrinking";
  seconds(0.1f);
  EXPECT_FALSE(GlobalValues::InventoryCheck);
  EXPECT_FALSE(open(c));
}

// Reads the operations bound to the buttons in the order they stand in the panel, so a swapped or
// missing binding fails even though the other tests call the operations directly.
TEST_F(RatePromptTest, TheAnswerButtonsReachTheController) {
  PromptCarrier& c = carrier(RatePromptVariant::designer2D);
  std::vector<std::string> ops;
  for (const auto& b : c.panel->child(0)->children())
    for (const std::string& d : b->getComponent<ui::Button>()->describeActions()) ops.push_back(d);
  EXPECT_EQ(ops, (std::vector<std::string>{"RateYes", "RateLater", "RateNever"}));
}

// Opens each variant over its own background, saves a picture and looks for gold in the star
// track. Skipped where no graphics context can be made.
TEST_F(RatePromptTest, ScreenshotsOfTheOpenPrompts) {
  test::ShotRenderer renderer(engine);
  if (!renderer.ok()) GTEST_SKIP() << "no headless GL context";
  const struct {
    RatePromptVariant variant;
    const char* file;
    const char* backdrop;
  } shots[] = {{RatePromptVariant::designer2D, "rate_prompt.png", "UI/Designer/Background"},
               {RatePromptVariant::store2D, "rate_prompt_store.png", "UI/Store/Background"},
               {RatePromptVariant::rack3D, "rate_prompt_rack.png", "UI/Home/Background"}};
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.file);
    // Clears the canvas and controller of the shot before. The frame after it lets the removal
    // take effect before new objects are made.
    for (const auto& root : scene().roots()) root->destroy();
    frames(1);
    GameObject& backdrop = ui::createElement(ui::createCanvas(scene(), "scene"), "Backdrop", {0, 0}, {1280, 720});
    backdrop.addComponent<ui::Image>().setSprite(shot.backdrop);
    PromptCarrier& c = carrier(shot.variant);
    prefs.setInt(c.rate.table().counterKey, 2);
    c.call("RateUsPanel");
    // The stars are all at full size after 1.6 s, so the picture is taken with the panel at rest.
    seconds(2);
    const std::string file = test::shotPath(shot.file).string();
    requestScreenshot(file);
    // The picture is written while this frame is drawn, so the file can be read afterwards.
    frames(1);
    const gfx::Image img = gfx::loadImage(file);
    ASSERT_TRUE(img.isValid());
    // The star track holds golden stars, not only the empty lilac ones.
    const float k = img.height / 720.0f;
    // Counts pixels in a box 430 wide and 60 high around (640, 418) of the 1280 by 720 layout,
    // scaled to the picture's real height.
    int golden = 0;
    for (int y = int((360 + 58 - 30) * k); y < int((360 + 58 + 30) * k); ++y)
      for (int x = int((640 - 215) * k); x < int((640 + 215) * k); ++x) {
        const gfx::Rgba8 p = img.pixel(x, y);
        golden += p.r > 200 && p.g > 130 && p.b < 100;
      }
    // The limit grows with the area: 3000 of the 25800 pixels at a height of 720, and 6750 at
    // 1080, where the scale is 1.5.
    EXPECT_GT(golden, int(3000 * k * k));
  }
}
