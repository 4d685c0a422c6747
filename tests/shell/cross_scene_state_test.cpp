/*
 * Checks the global state that lives on between scenes, mostly through its text form: a field is
 * looked up as "holder.name", then read or written as a string. resetCrossSceneState() runs first
 * because the fields are globals that an earlier test may have changed. The last test pins the
 * spelling of the preference keys.
 */
#include <gtest/gtest.h>

#include "shell/global_values.h"
#include "shell/preference_keys.h"

using namespace vl;

TEST(CrossSceneState, StartsAsAFreshRunAndReadsAndWritesAsText) {
  resetCrossSceneState();
  const std::pair<const char*, const char*> initial[] = {
      {"GlobalValues.InventoryCheck", "true"}, {"GlobalValues.DesignToShop", "false"},
      {"GlobalValues.ModelNumber", "0"},       {"GlobalValues.CardButtons", ""},
      {"GlobalValues.Price", "0"},             {"GlobalValues2.D2ToHome", "false"},
      {"Global.shoesMask", "03"},              {"Global.colorPanelActive", "0"},
  };
  for (auto [name, value] : initial) {
    const StateField* f = findStateField(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->read(), value) << name;
  }
  // The text is split at the comma and the order is kept, so "4,2" gives "4" and then "2".
  ASSERT_TRUE(findStateField("GlobalValues.CardButtons")->write("4,2"));
  EXPECT_EQ(GlobalValues::CardButtons, (std::vector<std::string>{"4", "2"}));
  EXPECT_FALSE(findStateField("GlobalValues.destroyShoe")->write("two")) << "a bad value leaves the field";
  EXPECT_EQ(GlobalValues::destroyShoe, 0);
  EXPECT_EQ(findStateField("GlobalValues.nothing"), nullptr);

  // These are set directly, not through write(), so the reset is checked on the variables
  // themselves.
  GlobalValues::diamondClick = true;
  GlobalValues2::D2ToHome = true;
  resetCrossSceneState();
  EXPECT_FALSE(GlobalValues::diamondClick);
  EXPECT_FALSE(GlobalValues2::D2ToHome);
}

// Every field the driver lists can be changed through its text, and the
// reset brings every one of them back.
TEST(CrossSceneState, TheResetCoversEveryFieldTheDriverLists) {
  resetCrossSceneState();
  for (const StateField& f : crossSceneFields()) {
    const std::string name = std::string(f.holder) + "." + f.name;
    // Comparing addresses also catches two fields with the same full name, since the lookup could
    // return just one of them.
    EXPECT_EQ(findStateField(name), &f) << name;
    const std::string initial = f.read();
    bool changed = false;
    // One of these must suit the field's type and differ from its start value. A flag that starts
    // as true reads the same after "true" and changes on "false".
    for (const char* other : {"true", "false", "7", "x,y"})
      if (f.write(other) && f.read() != initial) {
        changed = true;
        break;
      }
    EXPECT_TRUE(changed) << name;
    resetCrossSceneState();
    EXPECT_EQ(f.read(), initial) << name << " is reset";
  }
}

TEST(PreferenceKeys, RecordKeysJoinPlainDecimals) {
  EXPECT_EQ(keys::PartColor(0, 2, 3), "PartColor02/3");
  EXPECT_EQ(keys::Part(3, 12), "Part3/12");
  EXPECT_EQ(keys::PatternNum(0), "PatternNum/0");
  EXPECT_EQ(keys::DiamondColor(5), "DiamondColor/5");
  EXPECT_EQ(keys::AdsIndex(4), "AdsIndex4");
  EXPECT_EQ(keys::SavedShoes(8), "SavedShoes8");
}
