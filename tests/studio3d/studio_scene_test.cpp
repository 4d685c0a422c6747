// The studio on its real scene: menus, part exchange, colors, patterns,
// diamonds, zoom and the turntable, driven through the scene's own buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "platform/gfx/camera.h"
#include "platform/ui/color_picker.h"
#include "platform/input/input.h"
#include "platform/os/log.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/input/physics.h"
#include "platform/gfx/render_components.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio3d/game_manager.h"
#include "studio3d/stored_design.h"
#include "studio3d/studio_fixture.h"
#include "platform/os/platform_systems.h"

namespace vl {
namespace {

// Measures straight-line distance, not each axis, and the bound is strict. A NaN coordinate
// compares false, so a broken transform fails the check instead of passing it.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
// Alpha counts as much as the other channels, so clear and white, or a solid and a see-through
// red, are different colors here.
bool sameColor(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

// The helpers look everything up through gm at the moment of the call, so they follow a part
// exchange and also a scene reload, once the test has fetched gm again.
class StudioScene : public test::StudioTest {
 protected:
  // Call this again after an exchange: the reference belongs to the model worn at the time of the
  // call, and exchanged models are removed from the scene.
  GameObject& model(int k) { return *gm->ActivePart.at(k); }
  // Each child of a model carries its own renderer, so j is a child index and must stay below
  // model(k).childCount(). The component is dereferenced unchecked.
  MeshRenderer& sub(int k, int j) { return *model(k).child(j)->getComponent<MeshRenderer>(); }
  GameObject* front() { return gm->frontHolder(); }
  Vec3 cameraPosition() { return Camera::main()->transform().position(); }
  // Zoom places are read as local positions but compared with the camera's world position, so the
  // two markers must sit under a parent that adds no offset, turn or scale.
  Vec3 zoomIn() { return gm->ZoomIn->transform().localPosition(); }
  Vec3 zoomOut() { return gm->ZoomOut->transform().localPosition(); }

};

// Tests append an item's number to these prefixes, so item 4 of the part menu becomes
// "Canvas/Menu/Items/#4". The chooser prefix below takes a button name such as "Sub2" instead.
const std::string kMenuItems = "Canvas/Menu/Items/#";
const std::string kPatternItems = "Canvas/PatternMenu/Items/#";
const std::string kDiamondItems = "Canvas/diamondsMenu/Items/#";
const std::string kChooser = "Canvas/SubBaseOverlay/SubBasePanel/Buttons/";

TEST_F(StudioScene, StartsGreyWithTheSceneModelsAndTheInitialDiamond) {
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(gm->pickerColor[k].size(), 4u);
    for (const Color& c : gm->pickerColor[k]) EXPECT_TRUE(sameColor(c, kInitialPartColor));
    // The manager must adopt the model already placed under each holder. A second copy, or a
    // handle to another object, would fail this identity check.
    EXPECT_EQ(gm->ActivePart[k].get(), gm->showObjPanel->child(k)->child(0));
  }
  ASSERT_NE(front(), nullptr);
  // The diamond sits at child index 1 of the front holder; index 0 is the marker that gives its
  // position.
  EXPECT_EQ(front()->child(1), gm->diamondF.get());
  EXPECT_TRUE(sameColor(gm->diamondColor, Color::white()));
  EXPECT_TRUE(sameColor(gm->PatternColor, Color::clear()));
  EXPECT_FALSE(input().multiTouchEnabled());
}

TEST_F(StudioScene, AFourSubMeshModelOffersButtonsZeroToTwoAndItsFourthKeepsGrey) {
  ASSERT_EQ(model(0).childCount(), 4);  // shell, lining, binding, stitching
  // Back is the category of part 0, which is why the color picked below lands in pickerColor[0].
  press("Canvas/MainMenu/Buttons/Back");
  press("Canvas/ColorButton");
  EXPECT_TRUE(gm->SubBasePanel->activeInHierarchy());
  // The model has four sub-meshes but the chooser offers three, so Sub3 has to be switched off
  // itself, whatever the state of its parents.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(scene().find(kChooser + "Sub" + std::to_string(i))->activeSelf(), i < 3) << i;
  // Choosing a sub-mesh swaps panels: the chooser closes, the palette opens and PanelCheck goes
  // up, which keeps the turntable from following the finger.
  press(kChooser + "Sub2");
  EXPECT_FALSE(gm->SubBasePanel->activeSelf());
  EXPECT_TRUE(gm->ColorPallete->activeInHierarchy());
  EXPECT_TRUE(GlobalValues::PanelCheck);
  pick({1, 0, 0, 1});
  EXPECT_TRUE(sameColor(sub(0, 2).material().color, {1, 0, 0, 1}));
  // A pick is written twice, to the visible material and to the record by part and sub-mesh. The
  // record is what can color a later model of the same part.
  EXPECT_TRUE(sameColor(gm->pickerColor[0][2], {1, 0, 0, 1}));
  EXPECT_TRUE(sameColor(gm->pickerColor[0][3], kInitialPartColor));
  EXPECT_FALSE(GlobalValues::markerClicked);
}

// Counted from the files themselves, not through the game's own listing.
int modelFilesOfPart(int k) {
  int n = 0;
  // The comparison yields 0 or 1, so other files in the folder add nothing. A missing folder
  // throws, which fails the test instead of counting as zero.
  for (const auto& e : std::filesystem::directory_iterator(Resources::root() / "3D/Meshes" / std::to_string(k)))
    n += e.path().extension() == ".glb";
  return n;
}

// Each part's menu offers one item per model of that part; the slots left
// over stay hidden and ask for no picture (there is none to find).
TEST_F(StudioScene, EachPartMenuShowsOneItemPerModelAndNothingMore) {
  GameObject* items = gm->Menu->child(0);
  // Emptied first so that the check at the end judges what the menus ask for, not what loading the
  // scene logged.
  log::clearRecent();
  for (int k : {0, 1, 2, 3, 0}) {  // back to part 0 after the others
    press("Canvas/MainMenu/Buttons/#" + std::to_string(k));
    const int models = modelFilesOfPart(k);
    // Guards the count below: with no model files found, a menu showing nothing would match and
    // prove nothing.
    ASSERT_GT(models, 0) << k;
    int shown = 0;
    for (int i = 0; i < items->childCount(); ++i) {
      GameObject* item = items->child(i);
      shown += item->activeSelf();
      if (!item->activeSelf()) {
        // Coming back from a part with more models, a slot must lose its old picture as well as be
        // hidden.
        EXPECT_EQ(item->child(0)->getComponent<ui::Image>()->sprite, nullptr) << "part " << k << " slot " << i;
      }
    }
    EXPECT_EQ(shown, models) << "part " << k;
  }
  EXPECT_FALSE(log::contains("[Resources] missing")) << "a part menu asked for a picture that is not there";
}

TEST_F(StudioScene, MenusRememberTheLastItemOfEachCategory) {
  auto scaleOf = [&](int i) { return scene().find(kMenuItems + std::to_string(i))->transform().localScale().x; };
  press("Canvas/MainMenu/Buttons/Heel");
  // Half a second at 60 frames a second, long enough for the item scales to reach their end
  // values: 1.1 for the chosen item, 0.9 for the others.
  frames(30);
  EXPECT_FLOAT_EQ(scaleOf(0), 1.1f);
  EXPECT_FLOAT_EQ(scaleOf(4), 0.9f);
  press(kMenuItems + "4");
  press("Canvas/MainMenu/Buttons/Back");
  frames(30);
  EXPECT_FLOAT_EQ(scaleOf(0), 1.1f) << "a category never visited enlarges item 0";
  // Passing through the pattern menu before returning shows that the choice comes from the
  // category's own record, not from whatever the item menu displayed last.
  press("Canvas/MainMenu/Buttons/Pattern");
  press("Canvas/MainMenu/Buttons/Heel");
  frames(30);
  EXPECT_FLOAT_EQ(scaleOf(4), 1.1f);
  EXPECT_FLOAT_EQ(scaleOf(0), 0.9f);
  // Heel is category 1. Its remembered menu item and the model it wears are separate records that
  // must agree.
  EXPECT_EQ(gm->selectedIndexRecord[1], 4);
  EXPECT_EQ(gm->Part[1], 4);
}

TEST_F(StudioScene, ExchangingAPartKeepsItsColorsAndBouncesBackToRest) {
  const float rest = gm->showObjPanel->transform().position().y;
  press("Canvas/MainMenu/Buttons/Sole");
  press("Canvas/ColorButton");
  press(kChooser + "Sub1");
  pick({0, 0.5f, 1, 1});
  press(kMenuItems + "2");
  // The press has already run one frame, so the bounce is under way and the shoe is above its rest
  // height.
  EXPECT_GT(gm->showObjPanel->transform().position().y, rest);
  // The second exchange must not take the raised height as the new rest, or the shoe would settle
  // too high; the check after 40 frames compares with the height read at the start.
  press(kMenuItems + "3");  // a second choice mid-bounce
  // The new model gets its colors from the record per sub-mesh: index 1 shows the pick, while
  // index 0, never picked, stays grey.
  EXPECT_TRUE(sameColor(sub(3, 1).material().color, {0, 0.5f, 1, 1}));
  EXPECT_TRUE(sameColor(sub(3, 0).material().color, kInitialPartColor));
  EXPECT_EQ(gm->Part[3], 3);
  frames(40);
  EXPECT_NEAR(gm->showObjPanel->transform().position().y, rest, 1e-4f);
  EXPECT_EQ(gm->showObjPanel->child(3)->childCount(), 1) << "the old models are gone";
}

TEST_F(StudioScene, ExchangingTheFrontKeepsTheDiamondWithItsColorAtTheNewMarker) {
  press("Canvas/MainMenu/Buttons/Gem");
  press("Canvas/ColorButton");
  pick({1, 0, 0, 1});  // red before the diamond is chosen
  press(kDiamondItems + "3");
  ASSERT_TRUE(gm->diamondF);
  EXPECT_TRUE(GlobalValues::diamondClick);
  // The raw pointer serves as an identity: the exchange has to move this very diamond to the new
  // front, not build a similar one.
  GameObject* gem = gm->diamondF.get();
  EXPECT_TRUE(sameColor(gem->getComponentInChildren<MeshRenderer>()->material().color, {1, 0, 0, 1}));

  press("Canvas/MainMenu/Buttons/Toe");
  press(kMenuItems + "5");
  frames(1);
  // Looked up only after the exchange and a further frame, so that the holder's children are those
  // of the new front.
  GameObject* holder = front();
  ASSERT_NE(holder, nullptr);
  // Exactly the marker and one diamond; a third child would mean that an old diamond stayed
  // behind.
  ASSERT_EQ(holder->childCount(), 2);
  EXPECT_EQ(holder->child(1), gem);
  EXPECT_EQ(gm->diamondF.get(), gem);
  EXPECT_TRUE(near(gem->transform().position(), holder->child(0)->transform().position()));
  EXPECT_TRUE(sameColor(gem->getComponentInChildren<MeshRenderer>()->material().color, {1, 0, 0, 1}));
}

TEST_F(StudioScene, PatternLayers) {
  // Counts materials per sub-mesh: one is the plain part color, two means a pattern layer lies on
  // top at index 1.
  auto materialCounts = [&](int k) {
    std::vector<std::size_t> n;
    for (int j = 0; j < model(k).childCount(); ++j) n.push_back(sub(k, j).materials.size());
    return n;
  };
  // A tint before any pattern changes nothing and is not kept.
  press("Canvas/MainMenu/Buttons/Pattern");
  press("Canvas/ColorButton");
  pick({0, 1, 0, 1});
  EXPECT_FALSE(gm->patternColorOn);
  EXPECT_TRUE(sameColor(gm->PatternColor, Color::clear()));
  for (int k = 0; k < 4; ++k)
    for (std::size_t n : materialCounts(k)) EXPECT_EQ(n, 1u);

  // Pattern 2 before any tint: white on parts 0 to 2, the sole keeps one material.
  press(kPatternItems + "2");
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < model(k).childCount(); ++j) {
      // Asserted, not expected, because the next line indexes the second material and would read
      // past the end if it were absent.
      ASSERT_EQ(sub(k, j).materials.size(), 2u) << k << "/" << j;
      EXPECT_TRUE(sameColor(sub(k, j).materials[1].color, Color::white()));
    }
  for (std::size_t n : materialCounts(3)) EXPECT_EQ(n, 1u);

  // Then pattern 5: still two materials, the second showing pattern 5.
  press(kPatternItems + "5");
  // Pattern pictures lie in folder 4, next to the part folders 0 to 3. The comparison relies on
  // loading the same path again giving an equal reference.
  const PictureRef five = loadPicture("3D/Meshes/4/5");
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < model(k).childCount(); ++j) {
      // Choosing another pattern replaces the layer in place; adding one each time would give
      // three materials here.
      ASSERT_EQ(sub(k, j).materials.size(), 2u);
      EXPECT_EQ(sub(k, j).materials[1].mainTexture, five);
    }
  EXPECT_EQ(gm->patternNum, 5);

  // A tint now goes on every layer, and a later pattern takes it.
  press("Canvas/ColorButton");
  pick({0.2f, 0.4f, 1, 1});
  EXPECT_TRUE(sameColor(sub(1, 0).materials[1].color, {0.2f, 0.4f, 1, 1}));
  press(kPatternItems + "1");
  EXPECT_TRUE(sameColor(sub(2, 0).materials[1].color, {0.2f, 0.4f, 1, 1}));
  // An exchanged model gets the layer with that tint; the sole never does.
  press("Canvas/MainMenu/Buttons/Back");
  press(kMenuItems + "3");
  // The new model arrives with fresh materials, so both the layer and its tint have to be applied
  // again during the exchange. at(1) throws if the layer is absent.
  for (int j = 0; j < model(0).childCount(); ++j) EXPECT_TRUE(sameColor(sub(0, j).materials.at(1).color, {0.2f, 0.4f, 1, 1}));
  press("Canvas/MainMenu/Buttons/Sole");
  press(kMenuItems + "1");
  for (std::size_t n : materialCounts(3)) EXPECT_EQ(n, 1u);
}

// A pattern laid before any tint shows white everywhere, also on a part
// exchanged afterwards, and the design keeps that white: the clear initial
// tint would hide the pattern on the new part and on the rack.
TEST_F(StudioScene, AnUntintedPatternStaysWhiteOnExchangedPartsAndInTheSavedDesign) {
  press("Canvas/MainMenu/Buttons/Pattern");
  press(kPatternItems + "3");
  press("Canvas/MainMenu/Buttons/Heel");
  press(kMenuItems + "2");
  // The heel is exchanged after the pattern was laid, so white here has to come from the exchange
  // itself.
  for (int j = 0; j < model(1).childCount(); ++j)
    EXPECT_TRUE(sameColor(sub(1, j).materials.at(1).color, Color::white())) << j;
  EXPECT_TRUE(sameColor(gm->savedPatternTint(), Color::white()));

  // Without a pattern the record keeps the initial clear tint.
  gm->patternShow = false;
  // Only patternShow changed since the previous check, so the saved tint is worked out when asked
  // for: white for a shown untinted pattern, clear without one.
  EXPECT_TRUE(sameColor(gm->savedPatternTint(), Color::clear()));
}

TEST_F(StudioScene, TheDiamondMenuZoomsInAndTheNextMenuZoomsOut) {
  EXPECT_TRUE(near(cameraPosition(), zoomOut()));
  press("Canvas/MainMenu/Buttons/Gem");
  frames(45);
  EXPECT_TRUE(near(cameraPosition(), zoomIn()));
  // The flag is up while the camera is close for the diamonds and down again once another menu has
  // sent it back.
  EXPECT_TRUE(GlobalValues::DiamondToOther);
  EXPECT_NEAR(Camera::main()->transform().eulerAngles().x, 11.2f, 0.05f);
  // A repeated press must not act as a toggle or start a second move from the close position.
  press("Canvas/MainMenu/Buttons/Gem");
  frames(45);
  EXPECT_TRUE(near(cameraPosition(), zoomIn())) << "twice in a row stays close";
  press("Canvas/MainMenu/Buttons/Heel");
  frames(45);
  EXPECT_TRUE(near(cameraPosition(), zoomOut()));
  EXPECT_NEAR(Camera::main()->transform().eulerAngles().x, 14.5f, 0.05f);
  EXPECT_FALSE(GlobalValues::DiamondToOther);
  // The pattern menu zooms out too.
  press("Canvas/MainMenu/Buttons/Gem");
  frames(45);
  press("Canvas/MainMenu/Buttons/Pattern");
  frames(45);
  EXPECT_TRUE(near(cameraPosition(), zoomOut()));
}

TEST_F(StudioScene, APickWithNoItemMenuShowingChangesNothing) {
  // Called directly instead of through a category button, so the palette is open while no menu has
  // given the pick a part or diamond to color.
  gm->OpenColorPallete();
  frames(1);
  pick({1, 0, 0, 1});
  EXPECT_FALSE(GlobalValues::markerClicked);
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < model(k).childCount(); ++j) EXPECT_TRUE(sameColor(sub(k, j).material().color, kInitialPartColor));
  EXPECT_TRUE(sameColor(gm->diamondF->getComponentInChildren<MeshRenderer>()->material().color, Color::white()));
}

TEST_F(StudioScene, TheTurntableIgnoresTheFingerWhileThePaletteIsOpen) {
  GameObject& shoe = *gm->showObjPanel;
  auto yaw = [&] { return shoe.transform().localEulerAngles().y; };
  auto dragAcross = [&] {
    // The finger needs a frame of its own to land before it moves, so that the first move has a
    // starting point.
    input().injectPointerDown({640, 420});
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      input().injectPointerMove({640.0f + 10 * i, 420});
      frames(1);
    }
    input().injectPointerUp({740, 420});
    frames(2);
  };
  // A selected control stops the shoe from following the finger, so the selection is cleared
  // before the drag.
  ui::setSelected(nullptr);
  const float before = yaw();
  dragAcross();
  // The drag covers 100 pixels. At the rate in the turntable tests, where 50 pixels give 10
  // degrees, that is about 20 degrees, well clear of the limit.
  EXPECT_GT(std::abs(yaw() - before), 5.0f) << "with the palette closed the finger turns the shoe";

  press("Canvas/MainMenu/Buttons/Gem");
  press("Canvas/ColorButton");
  ASSERT_TRUE(GlobalValues::PanelCheck);
  // Pressing the color button left it selected, and that alone would hold the shoe still. Clearing
  // it makes the open palette the thing being tested.
  ui::setSelected(nullptr);
  const float open = yaw();
  dragAcross();
  EXPECT_NEAR(yaw(), open, 1e-3f);
}

TEST_F(StudioScene, DoneAndEditMoveTheButtonsAndConfettiHopsBetweenItsPlaces) {
  press("Canvas/MainMenu/Buttons/Heel");
  frames(40);
  // Read after the button has settled beside an open item menu; Done moves it 90 units left of
  // this place and the next menu brings it back.
  const Vec3 colorAtMenu = gm->ColorButton->transform().localPosition();
  press("Canvas/inGameButtons/Done");
  frames(45);
  EXPECT_TRUE(near(gm->ColorButton->transform().localPosition(), colorAtMenu - Vec3(90, 0, 0)));
  EXPECT_TRUE(near(gm->MainButton->transform().position(), gm->colorPosB));
  EXPECT_NEAR(gm->mainMenuAnimationButton->transform().localScale().x, 0, 1e-4f);
  EXPECT_NEAR(gm->MainMenu->transform().localScale().x, 0, 1e-4f);
  EXPECT_TRUE(near(Camera::main()->transform().position(), zoomIn()));

  GameObject& confetti = *gm->ConfettiParent;
  std::vector<Vec3> places;
  // Starts at 1 because child 0 is the effect itself; the remaining children mark where it may go.
  for (int i = 1; i < confetti.childCount(); ++i) places.push_back(confetti.child(i)->transform().position());
  int hops = 0;
  Vec3 last = confetti.child(0)->transform().position();
  // Samples 36 seconds of play. Each sample must lie on a marked place, but a hop between samples
  // is asked for only once, as the places are drawn at random.
  for (int step = 0; step < 12; ++step) {
    const Vec3 at = confetti.child(0)->transform().position();
    EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const Vec3& p) { return near(p, at); }));
    if (!near(at, last)) ++hops;
    last = at;
    frames(180);  // three seconds
  }
  EXPECT_GT(hops, 0);

  press("Canvas/inGameButtons/Edit");
  frames(45);
  EXPECT_NEAR(gm->MainMenu->transform().localScale().x, 1, 1e-3f);
  EXPECT_NEAR(gm->mainMenuAnimationButton->transform().localScale().x, 1, 1e-4f);
  EXPECT_TRUE(near(gm->ColorButton->transform().localPosition(), colorAtMenu - Vec3(90, 0, 0)))
      << "the color button waits for the next menu";
  EXPECT_TRUE(near(Camera::main()->transform().position(), zoomOut()));
  press("Canvas/MainMenu/Buttons/Back");
  frames(40);
  EXPECT_TRUE(near(gm->ColorButton->transform().localPosition(), colorAtMenu));
  EXPECT_TRUE(near(gm->MainButton->transform().position(), gm->MainButtonPos));
}

// Each hop puts the effect at one of its places, children 1 to the last, and
// never leaves it where it was (child 0, the effect itself). Over many seeds
// every place is reached, the last one too.
TEST_F(StudioScene, ConfettiHopsToEveryPlaceAndNeverToItself) {
  GameObject& confetti = *gm->ConfettiParent;
  GameObject& effect = *confetti.child(0);
  const Vec3 away{9, 9, 9};  // where no place is: a hop that picks the effect itself stays here
  std::set<int> reached;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    effect.transform().setPosition(away);
    // Seeded right before Done so that the draw depends on this seed and a failure can be repeated
    // from the number in the message.
    seedRandom(seed);
    press("Canvas/inGameButtons/Done");
    const Vec3 at = effect.transform().position();
    int place = 0;
    for (int i = 1; i < confetti.childCount(); ++i)
      if (near(confetti.child(i)->transform().position(), at)) place = i;
    // Zero stands for no match, since real places count from 1; it results when the effect is
    // still at the far position set above.
    ASSERT_NE(place, 0) << "seed " << seed << " left the effect on itself";
    reached.insert(place);
    // Leaves the finished state so that the next Done triggers a fresh hop.
    press("Canvas/inGameButtons/Edit");
  }
  // Child 0 is not a place, hence one less than the child count.
  EXPECT_EQ(static_cast<int>(reached.size()), confetti.childCount() - 1);
}

TEST_F(StudioScene, MenuTogglesHideQuicklyShowWithASpringAndKeepTheirStateForTheRun) {
  auto scaleOf = [](const Ref<GameObject>& o) { return o->transform().localScale().x; };
  press("Canvas/mainMenuAnimationButton");  // hide: 0.1 s, linear
  // With the frame run by the press this makes 4 frames, about 0.067 s of the 0.1 s, so roughly a
  // third of the scale is left. Three more frames pass the end.
  frames(3);
  EXPECT_GT(scaleOf(gm->MainMenu), 0.05f);
  frames(3);
  EXPECT_NEAR(scaleOf(gm->MainMenu), 0, 1e-4f);
  // Both toggle flags read the other way round from their names: true means the group is hidden,
  // false that it is showing.
  EXPECT_TRUE(GlobalValues::MainMenuanimation);
  EXPECT_EQ(gm->rightButtons->sprite, loadPicture("3D/UI_new/Main1_23"));
  press("Canvas/mainMenuAnimationButton");  // show: 0.5 s, spring
  // Seven frames with the press, about 0.12 s. The hide would be over by now, which tells the two
  // durations apart.
  frames(6);
  EXPECT_LT(scaleOf(gm->MainMenu), 0.9f) << "still growing after 0.1 s";
  frames(30);
  EXPECT_NEAR(scaleOf(gm->MainMenu), 1, 1e-3f);
  EXPECT_FALSE(GlobalValues::MainMenuanimation);
  EXPECT_EQ(gm->rightButtons->sprite, loadPicture("3D/UI_new/Main1_24"));

  // A later visit starts showing what the flags the last one left say: the
  // hidden groups start hidden with the "show" picture, so the first press
  // shows them. A group left showing starts showing.
  press("Canvas/leftButtons");
  press("Canvas/mainMenuAnimationButton");
  ASSERT_TRUE(GlobalValues::InGameButtonsOn);
  ASSERT_TRUE(GlobalValues::MainMenuanimation);
  const PictureRef showPicture = loadPicture("3D/UI_new/Main1_23");
  const PictureRef hidePicture = loadPicture("3D/UI_new/Main1_24");
  // Reloads without resetCrossSceneState, which SetUp calls; the flags must survive from one visit
  // to the next.
  engine.loadScene(scenes::kStudio);
  frames(2);
  // The earlier GameManager went with the old scene, so the pointer has to be fetched again before
  // any use.
  gm = scene().find("GameManager")->getComponent<GameManager>();
  // Two frames are too few for the 0.1 s hide, so a scale of zero shows that the group began
  // hidden and was not animated away.
  EXPECT_NEAR(scaleOf(gm->inGameButtons), 0, 1e-4f);
  EXPECT_NEAR(scaleOf(gm->MainMenu), 0, 1e-4f);
  EXPECT_EQ(gm->leftButtons->sprite, showPicture);
  EXPECT_EQ(gm->rightButtons->sprite, showPicture);
  press("Canvas/leftButtons");
  frames(35);
  EXPECT_FALSE(GlobalValues::InGameButtonsOn);
  EXPECT_NEAR(scaleOf(gm->inGameButtons), 1, 1e-3f);
  EXPECT_EQ(gm->leftButtons->sprite, hidePicture);

  // This visit starts with one group showing and the other hidden, so a mix-up of the two flags
  // would show.
  engine.loadScene(scenes::kStudio);
  frames(2);
  gm = scene().find("GameManager")->getComponent<GameManager>();
  EXPECT_NEAR(scaleOf(gm->inGameButtons), 1, 1e-4f);
  EXPECT_EQ(gm->leftButtons->sprite, hidePicture);
  EXPECT_NEAR(scaleOf(gm->MainMenu), 0, 1e-4f) << "the main menu was left hidden";
  press("Canvas/leftButtons");
  frames(10);
  EXPECT_TRUE(GlobalValues::InGameButtonsOn);
  EXPECT_NEAR(scaleOf(gm->inGameButtons), 0, 1e-4f);
}

// Every part model, the tall boot too, stays whole in the picture and above
// the item strip from both viewpoints, however the shoe is turned.
TEST_F(StudioScene, EveryShoeStaysInThePictureFromBothViewpoints) {
  Camera& cam = *Camera::main();
  const Vec4 area = screen().gameArea();  // x, y, width, height in screen pixels
  // Screen y grows upwards here while 590 is counted from the top of a 720 high layout. That
  // leaves 130 units: in a game area 720 pixels high the strip ends 130 pixels above its lower
  // edge.
  const float stripTop = area.y + area.w * (720 - 590) / 720.0f;  // the item menus end here
  struct View {
    const char* name;
    Vec3 position;
    float pitch;
  };
  const View views[] = {{"far", zoomOut(), 14.5f}, {"close", zoomIn(), 11.2f}};
  GameObject& shoe = *gm->showObjPanel;
  const Quat rest = shoe.transform().localRotation();
  for (int k = 0; k < 4; ++k) {
    const std::string category = std::string("Canvas/MainMenu/Buttons/#") + std::to_string(k);
    press(category);
    for (int i = 0; i < studioItemCount(k); ++i) {
      press(kMenuItems + std::to_string(i));
      // Measured any earlier, the shoe would still be above its rest height and the edges would be
      // wrong.
      frames(40);  // the bounce settles
      for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // Each turn starts from the stored rest rotation, so the angles do not add up from one
        // pass to the next.
        shoe.transform().setLocalRotation(angleAxis(turn, Vec3(0, 1, 0)) * rest);
        for (const View& v : views) {
          // The camera is placed by hand and no frame runs before the measuring, so no zoom
          // movement can shift it.
          cam.transform().setPosition(v.position);
          cam.transform().setEulerAngles({v.pitch, 1.3f, 0});
          // Each extreme starts at the opposite edge of the picture, so the projected points can
          // only push it outwards: top starts at the lower edge and rises.
          float top = area.y, bottom = area.y + area.w, left = area.x + area.z, right = area.x;
          for (MeshRenderer* r : shoe.getComponentsInChildren<MeshRenderer>()) {
            const Mat4 m = r->transform().localToWorld();
            // Projects every vertex instead of the corners of a bounding box, which could stick
            // out of the picture although the shoe does not.
            for (const Vec3& p : r->mesh->data.positions) {
              const Vec3 s = cam.worldToScreenPoint(Vec3(m * Vec4(p, 1)));
              top = std::max(top, s.y), bottom = std::min(bottom, s.y);
              left = std::min(left, s.x), right = std::max(right, s.x);
            }
          }
          const std::string where = "part " + std::to_string(k) + " model " + std::to_string(i) + " turned " +
                                    std::to_string(int(turn)) + " from the " + v.name + " view";
          EXPECT_LT(top, area.y + area.w) << where;
          // The lower limit is the top of the item strip, not the picture's edge, so that the menu
          // does not cover the shoe.
          EXPECT_GT(bottom, stripTop) << where;
          EXPECT_GT(left, area.x) << where;
          EXPECT_LT(right, area.x + area.z) << where;
        }
      }
      // Put back before the next model is chosen, so that its exchange starts from the shoe's
      // normal pose.
      shoe.transform().setLocalRotation(rest);
    }
  }
}

}  // namespace
}  // namespace vl
