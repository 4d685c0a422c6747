/*
 * Loads the designer scene on a test engine and lets tests drive it through its buttons. A press
 * goes through the button's own click actions to the ShoeDesignManager in `m`, and the small
 * readers then look up what changed in the scene objects. Preferences live in a store owned by the
 * fixture, so a test can inspect or fill it without touching saved ones.
 */
#pragma once
// The 2D designer on its real scene, for the designer's tests: presses on its
// buttons as a tap makes them, and the layers and highlights they change.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/gfx/camera.h"
#include "platform/input/input.h"
#include "platform/input/physics.h"
#include "platform/os/services.h"
#include "platform/support/engine_fixture.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/touch_gestures.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "shell/scene_table.h"
#include "studio2d/shoe_design_manager.h"

namespace vl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kItems = "canvas/uitweenerCatagory/Scroll/shoesItemsParent";
const std::string kCategories = "canvas/CategoryPanel/Scroll/catagoryParent";

class Designer : public test::EngineTest {
 protected:
  void SetUp() override {
    // Preferences, cross-scene state, input and UI are set up before the load, since the scene's
    // build and first frames may read them.
    installPreferences(&prefs);
    resetCrossSceneState();
    installInputAndPhysics(engine);
    ui::install(engine);
    engine.registerScene({scenes::kDesigner2D, std::string(scenes::kDesigner2DName), buildDesigner2DScene});
    // An empty home scene stands in for the real one, so a test can leave the designer without
    // building home.
    engine.registerScene({scenes::kHome, std::string(scenes::kHomeName), [](Scene&) {}});
    engine.loadScene(scenes::kDesigner2D);
    frames(2);
    m = scene().find("ShoeDesignManager")->getComponent<ShoeDesignManager>();
    ASSERT_NE(m, nullptr);
  }
  void TearDown() override {
    input().reset();
    // The installed pointer refers to a member that dies with the fixture, so it is cleared here.
    installPreferences(nullptr);
  }

  // A button pressed as a tap presses it: selected, then its actions run.
  void press(const std::string& path) {
    // A failed ASSERT returns from this helper only; the calling test runs on.
    GameObject* b = scene().find(path);
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->activeInHierarchy()) << path;
    ui::setSelected(b);
    b->getComponent<ui::Button>()->click();
  }
  void category(int c) { press(kCategories + "/#" + std::to_string(c)); }
  void item(int i) { press(kItems + "/#" + std::to_string(i)); }
  GameObject& itemButton(int i) { return *scene().find(kItems + "/#" + std::to_string(i)); }
  int itemsShown() {
    int n = 0;
    // Counts each item's own active flag, so a hidden parent does not lower the number.
    for (const auto& c : m->shoesItemsParent->children()) n += c->activeSelf();
    return n;
  }
  bool marked(int i) { return itemButton(i).child(1)->getComponent<ui::Image>()->enabled(); }
  std::string firstAction(int i) { return itemButton(i).getComponent<ui::Button>()->describeActions().at(0); }
  float colorPanelY() { return m->uitweenerColor->transform().localPosition().y; }
  SpriteRenderer& sprite(const Ref<GameObject>& o) { return *o->getComponent<SpriteRenderer>(); }
  SpriteRenderer& previous(const Ref<GameObject>& o) { return *o->child(0)->getComponent<SpriteRenderer>(); }
  std::string maskName() { return m->shoesMask->sprite ? m->shoesMask->sprite->name : ""; }
  // Compares the picture itself, not its name, and gives "?" when the mask comes from neither
  // folder.
  std::string maskFolderOf(const std::string& name) {
    // Mask pictures share their stem with the upper; the folder tells them apart.
    auto want = [&](const char* folder) { return loadPicture(std::string(folder) + name); };
    if (m->shoesMask->sprite == want("maskfoot/")) return "maskfoot/" + name;
    if (m->shoesMask->sprite == want("mask/")) return "mask/" + name;
    return "?";
  }

  PreferenceStore prefs = PreferenceStore::inMemory();
  ShoeDesignManager* m = nullptr;
};

}  // namespace
}  // namespace vl
