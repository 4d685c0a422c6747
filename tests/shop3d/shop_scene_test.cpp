// The shop on its real scene: the rack built from stored records, prices,
// the greeting's timing, the blink and the damaged-state paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "platform/anim/blend_shapes.h"
#include "platform/core/engine.h"
#include "platform/support/engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/core/random.h"
#include "platform/gfx/render_components.h"
#include "platform/os/services.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"
#include "shop3d/seller.h"
#include "shop3d/shoe_rack.h"
#include "shop3d/shop_props.h"
#include "studio3d/shoe_assembly.h"
#include "studio3d/stored_design.h"

namespace vl {
namespace {

// Compares each channel, alpha included, within a thousandth, so float rounding does not count as
// a difference.
bool sameColor(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

// Builds a record whose values depend on the seed, the part and the sub-mesh, so a mix-up of any
// of these shows. Seed 3 gives parts 3, 4, 0 and so on, pattern 3 and, with a gem, diamond 0.
StoredDesign design(int seed, bool gem) {
  StoredDesign d;
  for (int k = 0; k < kPartCount; ++k) {
    d.parts[k] = (seed + k) % 5;
    for (int i = 0; i < kStoredSubMeshes; ++i) d.partColors[k][i] = {0.1f * (k + 1), 0.2f * i, 0.05f * seed, 1};
  }
  d.patternNum = seed % 4;
  d.patternColor = {0.9f, 0.3f, 0.1f * seed, 1};
  if (gem) d.diamond = StoredDiamond{seed % 3, {0.2f, 0.8f, 1, 1}};
  return d;
}

// Fixture that runs the real shop scene on records written to an in-memory store. A test writes
// its records first and then calls open(), since the rack is built from the store while the scene
// loads.
class ShopScene : public test::EngineTest {
 protected:
  void SetUp() override {
    resetCrossSceneState();
    // The store is installed by pointer, so TearDown has to take it back before this fixture is
    // destroyed.
    installPreferences(&store);
    installInputAndPhysics(engine);
    ui::install(engine);
    engine.registerScene({scenes::kShop, "shop", buildShopScene});
  }
  void TearDown() override {
    input().reset();
    installPreferences(nullptr);
    resetCrossSceneState();
  }
  // Writes three designs with seeds 1 to 3 and then their count. Design 1 has a gem in either
  // case; the argument adds gems to the other two.
  void store3(bool gems) {
    for (int n = 0; n < 3; ++n) writeStoredDesign(store, n, design(n + 1, gems || n == 1));
    setStoredDesignCount(store, 3);
  }
  // The flag is read by the scene, so it is set before loading. True opens on the rack view; false
  // brings the buyer's walk-in. The frames let the rack finish building before its shoes are
  // looked at.
  void open(bool fromStudio = false) {
    GlobalValues::DesignToShop = fromStudio;
    engine.loadScene(scenes::kShop);
    frames(2);
    rack = findShoeRack();
    seller = findSeller();
    ASSERT_NE(rack, nullptr);
    ASSERT_NE(seller, nullptr);
  }
  GameObject& shoe(int slot) { return *rack->container()->child(slot); }
  // Gives the model placed for part k of a shoe. The model is added after the placeholder, so the
  // last child is right whether or not the placeholder is already gone.
  GameObject& part(int slot, int k) {
    GameObject& holder = *shoe(slot).child(k);
    return *holder.child(holder.childCount() - 1);  // the placeholder goes at the frame's end
  }

  PreferenceStore store = PreferenceStore::inMemory();
  ShoeRack* rack = nullptr;
  Seller* seller = nullptr;
};

// Compares the built shoes with the records as read back from the store, so the way through the
// preferences is covered as well.
TEST_F(ShopScene, EachRackShoeWearsItsRecord) {
  store3(false);
  open();
  ASSERT_EQ(rack->container()->childCount(), 3);
  for (int n = 0; n < 3; ++n) {
    const StoredDesign want = *readStoredDesign(store, n);
    for (int k = 0; k < kPartCount; ++k) {
      GameObject& model = part(n, k);
      EXPECT_EQ(shoe(n).child(k)->childCount(), 1) << "placeholder removed, design " << n;
      // Same model as a fresh copy of the record's resource.
      GameObject& fresh = placePartModel(scene().createObject("probe"), k, want.parts[k]);
      EXPECT_EQ(model.name(), fresh.name()) << n << "/" << k;
      // A model may have fewer sub-meshes than a record has colours, or more, so the loop stops at
      // the smaller number.
      for (int i = 0; i < model.childCount() && i < kStoredSubMeshes; ++i) {
        const auto& mats = model.child(i)->getComponent<MeshRenderer>()->materials;
        EXPECT_TRUE(sameColor(mats[0].color, want.partColors[k][i])) << n << "/" << k << "/" << i;
        // The pattern is a second material on the first sub-mesh of a patterned part. Other
        // sub-meshes must have exactly one material.
        const bool layered = k < kPatternedParts && i == 0;
        ASSERT_EQ(mats.size(), layered ? 2u : 1u) << n << "/" << k << "/" << i;
        if (layered) {
          EXPECT_TRUE(sameColor(mats[1].color, want.patternColor));
          EXPECT_EQ(mats[1].mainTexture, loadPicture(shoeMeshPath(kPatternCategory, want.patternNum)));
        }
      }
    }
  }
}

// Design 0 has no gem and designs 1 and 2 have one each. Two gems in a row show whether each lands
// on its own shoe and not on the one before.
TEST_F(ShopScene, ExactlyOneDiamondPerDesignOnItsOwnFront) {
  store3(false);  // only design 1 has a gem
  writeStoredDesign(store, 2, design(3, true));
  open();
  for (int n = 0; n < 3; ++n) {
    int gems = 0;
    // Goes through all parts of the shoe, not just the front, so a gem attached in the wrong place
    // is counted too.
    for (int k = 0; k < kPartCount; ++k)
      for (const auto& c : part(n, k).children()) gems += c->findDescendant("Gem") ? 1 : 0;
    GameObject* holder = diamondHolder(part(n, kFrontPart));
    ASSERT_NE(holder, nullptr);
    const bool hasGem = n != 0;
    EXPECT_EQ(gems, hasGem ? 1 : 0) << n;
    // The holder has one child of its own, so a gem makes two and is found at index 1.
    EXPECT_EQ(holder->childCount(), hasGem ? 2 : 1) << n;
    if (hasGem) {
      EXPECT_TRUE(sameColor(holder->child(1)->getComponentInChildren<MeshRenderer>(true)->material().color,
                            {0.2f, 0.8f, 1, 1}));
    }
    EXPECT_EQ(part(n, kFrontPart).tag(), "Untagged");
  }
}

TEST_F(ShopScene, PricesRunFromTwentyToFortyNineAndStayWithTheirSlot) {
  store3(false);
  open(true);  // the rack view, no walk-in
  frames(70);
  std::set<int> seen;
  // One draw for each of 600 fixed seeds, so the result is the same on each run. The price list is
  // emptied every time because a slot that already has a price keeps it.
  for (std::uint64_t s = 1; s <= 600; ++s) {
    seedRandom(s);
    GlobalValues::PriceRecord.assign(kRackSlots, "");
    GlobalValues::Proceed = true;
    rack->priceTagIndex = 1;
    rack->Proceed();
    const int p = std::stoi(GlobalValues::PriceRecord[1]);
    ASSERT_GE(p, kPriceMin);
    ASSERT_LE(p, kPriceMax);
    seen.insert(p);
  }
  // Each whole price between the limits has to turn up: with 20 and 49 that is 30 different
  // values.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kPriceMax - kPriceMin + 1)) << "both ends are reached";
  GlobalValues::PriceRecord.assign(kRackSlots, "");
  input().injectPointerDown({4, 4});  // one finger held, on the wall
  frames(1);
  rack->selectShoe(shoe(2));
  const std::string first = GlobalValues::PriceRecord[2];
  // Another shoe is picked in between, so the second look at slot 2 has to take its price from the
  // record and not from what is still on display.
  rack->selectShoe(shoe(0));
  rack->selectShoe(shoe(2));
  EXPECT_EQ(GlobalValues::PriceRecord[2], first);
  EXPECT_EQ(rack->Price->text, "$" + first);
}

// Goes through several states that do not fit together, one after another on the same scene. Each
// step has to leave the rack usable for the next.
TEST_F(ShopScene, DamagedStateNeverHangsOrCrashes) {
  store3(true);
  store.setInt(keys::ModelNo, 2'000'000'000);  // tampered: read clamped, bounded by the slots
  open();
  EXPECT_EQ(rack->container()->childCount(), 3);

  rack->Shoe.clear();
  rack->ShoeSelect(0);  // nothing to take off: logged, nothing else
  EXPECT_EQ(rack->container()->childCount(), 3);

  // Putting a shoe back into a shelf with fewer shoes than its slot leaves it last.
  GlobalValues::destroyShoe = 7;
  GameObject& bought = shoe(0);
  bought.setParent(seller->GiftBox.get(), true);
  seller->returnShoe();
  EXPECT_EQ(bought.parent(), rack->container());
  EXPECT_EQ(bought.siblingIndex(), 2);

  // A price list shorter than the slot being removed keeps its entries.
  GlobalValues::PriceRecord = {"21"};
  // Slot 2 is past the end of a list with one price. The stored record of that slot must still go,
  // while its neighbour stays.
  GlobalValues::destroyShoe = 2;
  GlobalValues::DeleteShoe = true;
  rack->deleteModel();
  EXPECT_EQ(GlobalValues::PriceRecord, std::vector<std::string>{"21"});
  EXPECT_FALSE(store.hasKey(keys::PatternNum(2)));
  EXPECT_TRUE(store.hasKey(keys::PatternNum(1)));
}

TEST_F(ShopScene, TheGreetingChangesLinesEveryFourSeconds) {
  open(true);
  GameObject* keeperLine = seller->shopKText->child(0);
  GameObject* buyerLine = seller->BuyerText->child(0);
  // True when the line's text stands in its speaker's bubble and that bubble is showing. Old text
  // in a hidden bubble therefore does not count.
  auto says = [&](int line) {
    const GreetingLine& g = kGreeting[line];
    return (g.shopkeeper ? keeperLine : buyerLine)->getComponent<ui::Text>()->text == g.text &&
           (g.shopkeeper ? seller->shopKText : seller->BuyerText)->activeSelf();
  };
  seller->AnimeComplete();
  EXPECT_TRUE(says(0));
  // Each line has 240 frames. The variable after it holds the frames run since the start, so each
  // edge is measured from there and small offsets do not add up.
  const int perLine = 4 * 60;
  int at = 0;
  for (int line = 1; line < 7; ++line) {
    // Stops two frames before the change and then goes three further. For the first change that is
    // frame 238 and 241, for the second 478 and 481.
    frames(perLine * line - 2 - at);  // just before the edge
    at = perLine * line - 2;
    EXPECT_TRUE(says(line - 1)) << "still line " << line;
    EXPECT_FALSE(says(line)) << "not yet line " << line + 1;
    frames(3);  // just after it
    at += 3;
    EXPECT_TRUE(says(line)) << "line " << line + 1;
  }
  // After the seventh line there is no further text: the bubble goes and the selection view
  // appears.
  frames(perLine * 7 - 2 - at);
  EXPECT_TRUE(seller->shopKText->activeSelf());
  frames(3);
  EXPECT_FALSE(seller->shopKText->activeSelf());
  EXPECT_TRUE(seller->Select->activeSelf());
}

// A full open and close takes about two seconds. The checks at frames 30, 62, 121 and 151 see the
// mouth half open, open, closed and opening again.
TEST_F(ShopScene, TheMouthMovesOnlyWhileTheShopkeeperSpeaks) {
  open(true);
  BlendShapes* face = seller->shopKeeper->child(3)->getComponent<BlendShapes>();
  seller->shopKText->setActive(true);
  seller->MouthAnimation();
  frames(30);
  EXPECT_NEAR(face->weight(Seller::kMouthShape), 50, 4) << "opening at 100 a second";
  frames(32);
  EXPECT_GT(face->weight(Seller::kMouthShape), 95) << "open after about a second";
  frames(59);
  EXPECT_LT(face->weight(Seller::kMouthShape), 5) << "closed after about two";
  frames(30);
  EXPECT_GT(face->weight(Seller::kMouthShape), 30) << "and opening again while the bubble shows";
  seller->shopKText->setActive(false);
  // Hiding the bubble does not stop the movement at once. The running cycle may go on to its end,
  // and 150 frames are more than the 120 a whole cycle takes.
  frames(150);  // the running open and close ends, none follows
  const float rest = face->weight(Seller::kMouthShape);
  // Another two seconds, a whole cycle, without any change shows that no new one was started.
  frames(120);
  EXPECT_EQ(face->weight(Seller::kMouthShape), rest);
  EXPECT_LT(rest, 5);
}

TEST_F(ShopScene, LampsSwingToTheirAnglesAndBack) {
  open(true);
  GameObject& right = scene().createObject("lamp");
  right.addComponent<lightMovement>();
  GameObject& left = scene().createObject("lampLeft");
  left.addComponent<lightMovementleft>();
  GameObject& pair = scene().createObject("pair");
  GameObject& a = pair.createChild("A");
  GameObject& b = pair.createChild("B");
  b.transform().setLocalEulerAngles({0, 0, 20});
  pair.addComponent<LightsMovement>();
  // Turns an angle from the range 0 to 360 into -180 to 180, so a lamp at 251 degrees is read as
  // -109 and can be compared with its target.
  auto z = [](GameObject& o, bool world) {
    const float e = world ? o.transform().eulerAngles().z : o.transform().localEulerAngles().z;
    return e > 180 ? e - 360 : e;
  };
  // The pair takes one second each way and the single lamps two. At frame 60 only the pair is at
  // its ends; at 120 it is back while the others reach theirs; at 240 the single lamps are back as
  // well.
  frames(60);  // one second: the pair at its ends
  EXPECT_NEAR(z(a, false), 25, 0.5f);
  EXPECT_NEAR(z(b, false), 0, 0.5f);
  frames(60);  // two seconds: the single lamps at theirs, the pair back
  EXPECT_NEAR(z(right, true), -109, 0.5f);
  EXPECT_NEAR(z(left, true), 47, 0.5f);
  EXPECT_NEAR(z(a, false), 0, 0.5f);
  EXPECT_NEAR(z(b, false), 20, 0.5f);
  frames(120);
  EXPECT_NEAR(z(right, true), 0, 0.5f);
  EXPECT_NEAR(z(left, true), 0, 0.5f);
}

// Measures 40 open times between blinks on the running scene and checks the shortest, the longest
// and their spread.
TEST_F(ShopScene, EyesStayOpenTwoToFourSeconds) {
  open(true);
  BlendShapes* face = seller->shopKeeper->child(3)->getComponent<BlendShapes>();
  ASSERT_NE(face, nullptr);
  // The opening stops on its last step above zero, so "open" is below 10.
  auto closedish = [&] { return face->weight(0) >= 10; };
  float shortest = 1e9f, longest = 0;
  // The two waits before the count skip the rest of the current open time and the blink after it.
  // Counting then starts just as the eyes open, so a partly elapsed time is not measured.
  for (int blink = 0; blink < 40; ++blink) {
    while (!closedish()) frames(1);
    while (closedish()) frames(1);
    int open = 0;
    while (!closedish()) {
      frames(1);
      ++open;
    }
    shortest = std::min(shortest, open / 60.0f);
    longest = std::max(longest, open / 60.0f);
  }
  EXPECT_GE(shortest, 2.0f);
  EXPECT_LE(longest, 4.0f + 0.15f);  // a few frames of opening and closing below 10 count too
  // A fixed open time would pass both limits above, so the spread is checked separately.
  EXPECT_GT(longest - shortest, 0.5f) << "the open time differs from blink to blink";
}

// Finds the worst case from the models themselves, so a larger model added later is picked up
// without a change here.
TEST_F(ShopScene, SixOfTheLargestShoesKeepTheShopUnderItsTriangleBudget) {
  // The largest model of each part, a diamond on every front.
  auto count = [](GameObject& root) {
    std::size_t t = 0;
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true))
      if (r->mesh) t += r->mesh->data.triangleCount();
    return t;
  };
  StoredDesign big;
  for (int k = 0; k < kPartCount; ++k) {
    std::size_t most = 0;
    // Goes up from 0 and stops at the first number with no model, so models after a gap would not
    // be looked at.
    for (int i = 0; designResourceExists(k, i); ++i) {
      GameObject& probe = scene().createObject("probe");
      // The strict comparison keeps the first of equally large models. Inactive meshes are
      // included here, unlike in the final count.
      if (const std::size_t t = count(placePartModel(probe, k, i)); t > most) most = t, big.parts[k] = i;
      probe.destroy();
    }
  }
  big.diamond = StoredDiamond{0, Color::white()};
  for (int n = 0; n < kMaxStoredDesigns; ++n) writeStoredDesign(store, n, big);
  setStoredDesignCount(store, kMaxStoredDesigns);
  open();
  std::size_t triangles = 0;
  // Counts the whole scene and not just the shoes, leaving out objects that are hidden.
  scene().forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<MeshRenderer>(); r && r->mesh) triangles += r->mesh->data.triangleCount();
  });
  EXPECT_EQ(rack->container()->childCount(), kMaxStoredDesigns);
  EXPECT_LT(triangles, 80'000u);
  // Printed also when the test passes, so the room left under the limit can be seen.
  std::printf("shop triangles with six large shoes: %zu\n", triangles);
}

}  // namespace
}  // namespace vl
