// The designer on its real scene: categories and their lock, item buttons,
// the highlight, colors, decorations and their hint, the layers' fades, the
// foot and its masks, finishing and going back to editing.
#include "studio2d/shoe_design_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "studio2d/designer_fixture.h"

namespace vl {
namespace {

TEST_F(Designer, StartsOnTheUppersWithTheFirstMarkedAndSixWhiteParts) {
  EXPECT_EQ(m->Cat, 0);
  EXPECT_EQ(Global::loadedItems, 0);
  ASSERT_EQ(m->PartColor.size(), 6u);
  for (const Color& c : m->PartColor) EXPECT_EQ(c, Color::white());
  EXPECT_EQ(m->categoryButtons().size(), 6u);
  EXPECT_EQ(itemsShown(), 8);
  EXPECT_EQ(itemButton(0).name(), "s0");
  EXPECT_EQ(itemButton(7).name(), "s7");
  // Asked of the fourth button, since the action belongs to the whole category and not just to its
  // first item.
  EXPECT_EQ(firstAction(3), "changeShoesSprite");
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
}

TEST_F(Designer, ASecondCategoryWithinOneSecondIsIgnored) {
  frames(70);  // the start's own lock is over
  category(1);
  frames(1);
  EXPECT_EQ(m->Cat, 1);
  // The load, one frame and these 57 make 58. The tap refused here must not start the lock again:
  // the next one comes at 61 frames, past a second from the load but only three frames after the
  // refusal.
  frames(57);  // 58 frames after the load: still locked
  category(3);
  frames(1);
  EXPECT_EQ(m->Cat, 1);
  frames(2);  // past one second
  category(3);
  frames(1);
  EXPECT_EQ(m->Cat, 3);
}

TEST_F(Designer, TheSoleOpensTheColorPanelAndLeavesTheItemButtonsAsTheyWere) {
  frames(70);
  EXPECT_FLOAT_EQ(colorPanelY(), ShoeDesignManager::kColorPanelHiddenY);
  category(2);
  frames(1);
  EXPECT_FLOAT_EQ(colorPanelY(), ShoeDesignManager::kColorPanelHiddenY) << "the slide waits 0.1 s";
  // Six frames of waiting and sixty of sliding, on top of the frame already run.
  frames(66);  // 0.1 s + 1 s
  EXPECT_NEAR(colorPanelY(), ShoeDesignManager::kColorPanelShownY, 1e-3f);
  EXPECT_EQ(itemsShown(), 6) << "six swatches, two buttons hidden for later";
  // The sole brings no item buttons of its own, so the names and actions of the uppers stay in
  // place behind the six swatches.
  EXPECT_EQ(itemButton(0).name(), "s0");
  EXPECT_EQ(firstAction(0), "changeShoesSprite");
}

TEST_F(Designer, PatternsAndDecorationsShowSmallerAndTheScaleStaysOnReusedButtons) {
  struct Step {
    int category;
    int shown;
    float scale;
    const char* name0;
    const char* action;
  };
  // The order matters. Patterns come first because they shrink the buttons and add a ninth; the
  // heels come after them to show that reused buttons keep the 0.9, although the uppers started at
  // 1.
  const Step steps[] = {{3, 9, 0.9f, "p0", "changePatternSprite"}, {4, 8, 0.9f, "p0", "instantiateGymsSprite"},
                        {1, 8, 0.9f, "h0", "changeHeelSprite"},    {5, 8, 0.9f, "p0", "instantiateGymsSprite"}};
  EXPECT_FLOAT_EQ(itemButton(0).transform().localScale().x, 1.0f);
  for (const Step& s : steps) {
    // Waits out the lock of the previous category, or the next one would be ignored.
    frames(70);
    category(s.category);
    frames(1);
    EXPECT_EQ(itemsShown(), s.shown) << "category " << s.category;
    EXPECT_FLOAT_EQ(itemButton(0).transform().localScale().x, s.scale) << "category " << s.category;
    EXPECT_EQ(itemButton(0).name(), s.name0);
    EXPECT_EQ(firstAction(0), s.action);
  }
  EXPECT_EQ(m->shoesItemsParent->childCount(), 9) << "the ninth pattern made one more button, kept for reuse";
  // The last category has eight items, so the ninth button is hidden and not destroyed.
  EXPECT_FALSE(itemButton(8).activeSelf());
}

TEST_F(Designer, ATouchedItemIsMarkedAgainWhenItsCategoryComesBack) {
  frames(70);
  item(2);
  frames(1);
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(0));
  category(1);
  frames(70);
  EXPECT_TRUE(marked(0)) << "a category never used marks its first item";
  // The same buttons serve both categories, so the mark set on the third one for the uppers has to
  // be cleared here and found again on the way back.
  EXPECT_FALSE(marked(2));
  category(0);
  frames(59);
  frames(2);
  EXPECT_TRUE(marked(2));
  EXPECT_FALSE(marked(0));
}

TEST_F(Designer, PickedColorsGoToThePartOfTheCategoryAndDecorationsTakeNone) {
  frames(70);
  // The alpha is below 1 on purpose: the whole color has to reach the part, not just its red,
  // green and blue.
  const Color pink{1, 0.4f, 0.7f, 0.8f};
  m->picker->setColor(pink);
  frames(1);
  EXPECT_EQ(sprite(m->shoes).color, pink);
  // The color is kept under the category's own index as well as put on the sprite, here 0 for the
  // upper.
  EXPECT_EQ(m->PartColor[0], pink);
  EXPECT_EQ(Global::colorPanelActive, 2);
  category(4);
  frames(1);
  EXPECT_EQ(Global::colorPanelActive, 0);
  const Color heelBefore = sprite(m->heel).color;
  m->picker->setColor({0, 0, 1, 1});
  frames(1);
  EXPECT_FALSE(GlobalValues::markerClicked);
  // With decorations open the pick has no part to go to. The upper keeps its pink and the heel its
  // old color, and the click flag does not stay set.
  EXPECT_EQ(sprite(m->shoes).color, pink);
  EXPECT_EQ(sprite(m->heel).color, heelBefore);
}

TEST_F(Designer, TheFirstDecorationShowsTheHintForSixSecondsAndLaterOnesDoNot) {
  frames(70);
  category(4);
  frames(70);
  EXPECT_FALSE(m->totorial->activeSelf());
  item(0);
  frames(1);
  EXPECT_TRUE(m->totorial->activeSelf());
  // The preference is written with the first decoration, and it outlives the room, unlike the hint
  // on the screen.
  EXPECT_EQ(prefs.getInt(keys::firstTimeGem), 1);
  EXPECT_EQ(m->decorationCount(), 1);
  // With the frame above this makes 358 of the hint's 360 frames, so it must still show; four more
  // pass the end at 362.
  frames(int(6 * 60) - 3);
  EXPECT_TRUE(m->totorial->activeSelf());
  frames(4);
  EXPECT_FALSE(m->totorial->activeSelf());
  item(1);
  frames(1);
  EXPECT_FALSE(m->totorial->activeSelf());
  EXPECT_EQ(m->decorationCount(), 2);
  GameObject* gem = scene().findWithTag("Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_NE(gem->name().find("Gem"), std::string::npos);
  // A new decoration starts at the centre of the world, whichever item was tapped.
  EXPECT_NEAR(gem->transform().position().x, 0, 1e-4f);
  EXPECT_NEAR(gem->transform().position().y, 0, 1e-4f);
}

TEST_F(Designer, DecorationsStopAtTheRoomsLimitAndATrashedOneIsGone) {
  frames(70);
  category(5);
  frames(70);
  // Three taps more than the limit, going round the eight buttons; the extra ones must add
  // nothing.
  for (int i = 0; i < ShoeDesignManager::kMaxDecorations + 3; ++i) {
    item(i % 8);
    frames(1);
  }
  EXPECT_EQ(m->decorationCount(), ShoeDesignManager::kMaxDecorations);
  GameObject* gem = scene().findWithTag("Gem");
  // Moved by its transform and not by a finger, so touching the trash is enough to remove it. The
  // two frames give the contact time to be noticed.
  gem->transform().setPosition(scene().find("RemovalAreas/Trash")->transform().position());
  frames(2);
  EXPECT_EQ(m->decorationCount(), ShoeDesignManager::kMaxDecorations - 1);
  GameObject* next = scene().findWithTag("Gem");
  // Being out of view does not remove a decoration; touching a removal strip does. At x = -20 it
  // is past them and still counts, at -6 it lies on one and goes.
  next->transform().setPosition({-20, 0, 0});  // dragged off the view's left edge
  frames(2);
  EXPECT_EQ(m->decorationCount(), ShoeDesignManager::kMaxDecorations - 1) << "far past every strip: nothing touches";
  next->transform().setPosition({-6, 0, 0});  // under the lists
  frames(2);
  EXPECT_EQ(m->decorationCount(), ShoeDesignManager::kMaxDecorations - 2);
}

TEST_F(Designer, ANewUpperTakesItsMaskFromTheFootFolderWhileTheFootShows) {
  EXPECT_EQ(Global::shoesMask, "03");
  EXPECT_EQ(maskFolderOf("03"), "mask/03");
  press("canvas/BtnFoot");
  frames(1);
  // Only the folder changes with the foot, from mask to maskfoot; the mask's name stays that of
  // the upper.
  EXPECT_EQ(maskFolderOf("03"), "maskfoot/03") << "no upper chosen yet: the mask of 03";
  EXPECT_TRUE(Global::footActive);
  EXPECT_FALSE(m->click);
  EXPECT_EQ(m->footButtonIcon->sprite, m->footIcon[1]);
  frames(70);
  item(4);
  frames(1);
  // Items count from 0 and their pictures from 1, so item 4 wears mask 05 and item 1 below wears
  // 02.
  EXPECT_EQ(Global::shoesMask, "05");
  EXPECT_EQ(maskFolderOf("05"), "maskfoot/05");
  press("canvas/BtnFoot");
  frames(1);
  EXPECT_EQ(maskFolderOf("05"), "mask/05");
  EXPECT_EQ(m->footButtonIcon->sprite, m->footIcon[0]);
  item(1);
  frames(1);
  EXPECT_EQ(maskFolderOf("02"), "mask/02");
}

TEST_F(Designer, FadesEndOnTheLastValueThatMetTheirCondition) {
  frames(70);
  // Upper: new from 0, old from 1, one second.
  item(1);
  EXPECT_FLOAT_EQ(sprite(m->shoes).color.a, 0);
  EXPECT_FLOAT_EQ(previous(m->shoes).color.a, 1);
  EXPECT_EQ(previous(m->shoes).sprite, loadPicture("items0/03"));
  frames(62);
  // The fade stops before a step that would reach its end, so the new upper rests just under 1 and
  // the old one just above 0, each within a frame and a half.
  EXPECT_GT(sprite(m->shoes).color.a, 1 - 1.5f * kFrame);
  EXPECT_LT(sprite(m->shoes).color.a, 1);
  EXPECT_LT(previous(m->shoes).color.a, 1.5f * kFrame);

  // Heel: the outgoing heel fades in the current heel's color.
  category(1);
  frames(70);
  m->picker->setColor({0.2f, 0.6f, 0.3f, 1});
  frames(1);
  item(2);
  EXPECT_FLOAT_EQ(sprite(m->heel).color.a, 0);
  const Color prev = previous(m->heel).color;
  EXPECT_FLOAT_EQ(prev.a, 1);
  // The green of the color just picked: the outgoing heel is drawn in the current color, not in
  // one it kept for itself.
  EXPECT_FLOAT_EQ(prev.g, 0.6f);

  // Pattern: 0.3 up to just below 0.75.
  category(3);
  frames(70);
  item(0);
  EXPECT_FLOAT_EQ(sprite(m->patternShoes).color.a, 0.3f);
  // Forty frames outlast the climb from 0.3; ten more must not move the value, which shows that it
  // stopped below 0.75 and is not still on its way.
  frames(40);
  const float a = sprite(m->patternShoes).color.a;
  frames(10);
  EXPECT_FLOAT_EQ(sprite(m->patternShoes).color.a, a) << "the fade has ended";
  EXPECT_LT(a, 0.75f);
  EXPECT_GT(a, 0.75f - 1.5f * kFrame);

  // Foot: in to just under 1, out to just above 0.
  press("canvas/BtnFoot");
  frames(65);
  EXPECT_GT(sprite(m->foot).color.a, 1 - 1.5f * kFrame);
  EXPECT_LT(sprite(m->foot).color.a, 1);
  press("canvas/BtnFoot");
  frames(65);
  // Stays above 0 after a tap, so a check for exactly 0 would fail here.
  EXPECT_GT(sprite(m->foot).color.a, 0);
  EXPECT_LT(sprite(m->foot).color.a, 1.5f * kFrame);
}

TEST_F(Designer, DoneSlidesToTheFinishedViewAndFreezesDecorationsAndRedoComesBack) {
  frames(70);
  category(4);
  frames(70);
  item(0);
  frames(1);
  press("canvas/BtnDone");
  frames(1);
  Camera* cam = Camera::main();
  frames(72);  // 1.2 s
  const float x = cam->transform().position().x;
  // The camera covers 3 units at 2.5 a second, which takes 1.2 s or 72 frames, and stops before
  // the step that would reach 3. The margin is what it covers in a frame and a half.
  EXPECT_GT(x, 3 - 2.5f * 1.5f * kFrame);
  EXPECT_LT(x, 3);
  EXPECT_FLOAT_EQ(cam->transform().position().z, -10);
  // The decoration stays in the picture but can no longer be picked up; going back to editing
  // turns its Selectable on again.
  EXPECT_FALSE(scene().findWithTag("Gem")->getComponent<Selectable>()->enabled());
  EXPECT_TRUE(scene().find("canvas/BtnSaveShoes")->activeSelf());
  EXPECT_TRUE(m->BG->activeSelf()) << "first-time hint";
  EXPECT_TRUE(m->Hand->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::RatePanelShown), 1);

  press("canvas/BtnReDo");
  frames(75);
  const float back = cam->transform().position().x;
  EXPECT_GT(back, 0);
  EXPECT_LT(back, 2.5f * 1.5f * kFrame);
  // Editing starts again on the uppers, although the decorations were open when the design was
  // finished.
  EXPECT_EQ(m->Cat, 0);
  EXPECT_TRUE(scene().findWithTag("Gem")->getComponent<Selectable>()->enabled());
  EXPECT_FALSE(scene().find("canvas/BtnSaveShoes")->activeSelf());
}

TEST_F(Designer, HoldingTheBackKeyLeavesForHome) {
  // The key is never lifted, so it is the press that leaves the room, not the release.
  input().injectKeyDown("back");
  frames(2);
  EXPECT_EQ(engine.activeScene().name(), "home");
}

}  // namespace
}  // namespace vl
