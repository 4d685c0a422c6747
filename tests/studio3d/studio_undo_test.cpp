// Steps back and forward on the real studio scene: every kind of change is
// undone to the shoe it was made on and redone to the one it made, a state is
// captured from and applied to the live shoe, a drag is one step, and the
// buttons and keys take a step only when there is one to take.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/gfx/camera.h"
#include "platform/core/game_object.h"
#include "platform/gfx/render_components.h"
#include "platform/input/input.h"
#include "platform/os/platform_systems.h"
#include "studio3d/studio_fixture.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/ui.h"
#include "scenes/builders.h"
#include "shell/global_values.h"
#include "shell/scene_table.h"
#include "studio3d/game_manager.h"
#include "studio3d/shoe_assembly.h"
#include "studio3d/studio_edit_state.h"

namespace vl {
namespace {

// A digit completes the path, and for the part and diamond menus it is also the model's index:
// kMenuItems + "2" under the Sole menu leaves gm->Part[3] at 2.
const std::string kMenuItems = "Canvas/Menu/Items/#";
const std::string kPatternItems = "Canvas/PatternMenu/Items/#";
const std::string kDiamondItems = "Canvas/diamondsMenu/Items/#";
const std::string kChooser = "Canvas/SubBaseOverlay/SubBasePanel/Buttons/";

// What the shoe shows, read from its objects: each sub-mesh's geometry (so
// the model), color and pattern layer, and the gem's geometry, color and place.
struct SubMeshLook {
  // Held for its address alone: two looks agree when they show the same mesh object, not one with
  // equal vertices.
  const void* mesh = nullptr;
  Color color;
  std::size_t materials = 0;
  // Stays at its default, as does the texture, on a sub-mesh with one material, so two bare
  // sub-meshes compare equal.
  Color layerTint;
  const void* layerTexture = nullptr;
  friend bool operator==(const SubMeshLook&, const SubMeshLook&) = default;
};
struct ShoeLook {
  // The outer index is the part's slot; the inner one runs over the slot's sub-objects that have a
  // renderer, in child order.
  std::vector<std::vector<SubMeshLook>> parts;
  const void* gemMesh = nullptr;
  Color gemColor;
  Vec3 gemPlace{0, 0, 0};
  // Compared exactly, like the colors and the gem's place, so a look taken in the middle of a
  // bounce matches no look taken at rest.
  float shoeHeight = 0;
  friend bool operator==(const ShoeLook&, const ShoeLook&) = default;
};

class StudioUndo : public test::StudioTest {
 public:
  // The held keys go down a frame before k, so the frame that sees k pressed already finds the
  // chord in place. All are released at the end, or the next call would inherit them.
  void key(const std::vector<std::string>& held, const std::string& k) {
    for (const auto& h : held) input().injectKeyDown(h);
    frames(1);
    input().injectKeyDown(k);
    frames(1);
    input().injectKeyUp(k);
    for (const auto& h : held) input().injectKeyUp(h);
    frames(1);
  }
  // Lets bounces, zooms and destroyed objects settle.
  void settle() { frames(45); }

  // Reads the scene and not the manager's own record, so it catches a step that restores the state
  // but leaves the objects behind. Call settle() first: a replaced model that is still a child of
  // its slot fails the one-model check.
  ShoeLook look() {
    ShoeLook out;
    for (int k = 0; k < kPartCount; ++k) {
      GameObject* slot = gm->showObjPanel->child(k);
      EXPECT_EQ(slot->childCount(), 1) << "slot " << k << " holds one model";
      std::vector<SubMeshLook> subs;
      for (const auto& sub : slot->child(0)->children()) {
        auto* rend = sub->getComponent<MeshRenderer>();
        if (!rend) continue;
        SubMeshLook s;
        s.mesh = rend->mesh.get();
        s.color = rend->materials[0].color;
        s.materials = rend->materials.size();
        // The first material is the part's own color, and a second one is the pattern laid over
        // it. The count is recorded too, so a leftover layer shows even if its tint and texture
        // are defaults.
        if (rend->materials.size() > 1) {
          s.layerTint = rend->materials[1].getColor("_Color");
          s.layerTexture = rend->materials[1].mainTexture.get();
        }
        subs.push_back(s);
      }
      out.parts.push_back(subs);
    }
    GameObject* holder = gm->frontHolder();
    EXPECT_TRUE(holder && holder->childCount() == 2) << "the front holds its marker and one gem";
    // Child 0 is the marker and child 1 the gem. The gem hangs under the front part, so exchanging
    // the front has to carry it over with its color and set it at the new front's place.
    if (holder && holder->childCount() == 2) {
      auto* gem = holder->child(1)->getComponentInChildren<MeshRenderer>();
      out.gemMesh = gem ? gem->mesh.get() : nullptr;
      out.gemColor = gem ? gem->material().getColor("_Color") : Color{};
      out.gemPlace = holder->child(1)->transform().position();
    }
    out.shoeHeight = gm->showObjPanel->transform().position().y;
    return out;
  }
  bool interactable(const Ref<GameObject>& b) { return b->getComponent<ui::Button>()->interactable; }
  float alpha(const Ref<GameObject>& b) { return b->getComponent<ui::Image>()->color.a; }

};

// Each kind of change: the taps that lead up to it (and a color picked last,
// when one is), then the change itself.
struct ChangeCase {
  // Also becomes the test's name once its other characters are turned into underscores, so two
  // cases need texts that still differ after that.
  const char* what;
  std::vector<std::string> leadUp;
  // Picked after the last tap of leadUp, which therefore has to leave the palette open on the
  // thing to color.
  std::optional<Color> leadUpColor;
  // Takes the fixture as an argument because the table of cases is built before any test object
  // exists. It may tap several times but has to add exactly one step to the history.
  std::function<void(StudioUndo&)> change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text; otherwise a
// failure would show the struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class StudioUndoEachChange : public StudioUndo, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StudioUndoEachChange, UndoShowsTheShoeBeforeAndRedoTheShoeAfter) {
  const ChangeCase& c = GetParam();
  // These taps may be changes with steps of their own, which is why the step count is read after
  // them and compared as a difference.
  for (const auto& path : c.leadUp) press(path);
  if (c.leadUpColor) pick(*c.leadUpColor);
  settle();
  const StudioEditState before = gm->editState();
  const ShoeLook lookBefore = look();
  const std::size_t steps = gm->history().undoSteps();

  c.change(*this);
  settle();
  const StudioEditState after = gm->editState();
  const ShoeLook lookAfter = look();
  // Stops here if nothing changed: the comparisons below would then hold even if undo and redo did
  // nothing.
  ASSERT_NE(after, before) << "the change changes the shoe";
  EXPECT_NE(lookAfter, lookBefore);
  EXPECT_EQ(gm->history().undoSteps(), steps + 1) << "one step for the change";

  press("Canvas/UndoButton");
  settle();
  // State and look are checked apart, since the record could be right with the wrong objects
  // shown, or the reverse.
  EXPECT_EQ(gm->editState(), before);
  EXPECT_EQ(look(), lookBefore);
  EXPECT_FALSE(gm->ColorPallete->activeSelf()) << "a step closes the palette as a choice does";

  press("Canvas/RedoButton");
  settle();
  EXPECT_EQ(gm->editState(), after);
  EXPECT_EQ(look(), lookAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StudioUndoEachChange,
    ::testing::Values(
        ChangeCase{"part", {"Canvas/MainMenu/Buttons/Back"}, {}, [](StudioUndo& t) { t.press(kMenuItems + "1"); }},
        ChangeCase{"front carrying a colored gem",
                   {"Canvas/MainMenu/Buttons/Gem", kDiamondItems + "3", "Canvas/ColorButton"},
                   Color{1, 0, 0, 1},
                   [](StudioUndo& t) {
                     // Opening another menu must not count as a step, as the test allows one step
                     // for both taps together.
                     t.press("Canvas/MainMenu/Buttons/Toe");
                     t.press(kMenuItems + "5");
                   }},
        ChangeCase{"sub-mesh color",
                   {"Canvas/MainMenu/Buttons/Heel", kMenuItems + "3", "Canvas/ColorButton", kChooser + "Sub1"},
                   {},
                   [](StudioUndo& t) { t.pick({1, 0.8f, 0.2f, 1}); }},
        ChangeCase{"first pattern", {"Canvas/MainMenu/Buttons/Pattern"}, {},
                   [](StudioUndo& t) { t.press(kPatternItems + "2"); }},
        ChangeCase{"pattern replaced", {"Canvas/MainMenu/Buttons/Pattern", kPatternItems + "2"}, {},
                   [](StudioUndo& t) { t.press(kPatternItems + "5"); }},
        ChangeCase{"pattern tint", {"Canvas/MainMenu/Buttons/Pattern", kPatternItems + "2", "Canvas/ColorButton"}, {},
                   [](StudioUndo& t) { t.pick({0.875f, 0.75f, 1, 1}); }},
        ChangeCase{"part over a tinted pattern",
                   {"Canvas/MainMenu/Buttons/Pattern", kPatternItems + "1", "Canvas/ColorButton"},
                   Color{0.2f, 0.6f, 0.3f, 1},
                   [](StudioUndo& t) {
                     t.press("Canvas/MainMenu/Buttons/Heel");
                     t.press(kMenuItems + "2");
                   }},
        ChangeCase{"diamond", {"Canvas/MainMenu/Buttons/Gem"}, {}, [](StudioUndo& t) { t.press(kDiamondItems + "4"); }},
        ChangeCase{"diamond color", {"Canvas/MainMenu/Buttons/Gem", "Canvas/ColorButton"}, {},
                   [](StudioUndo& t) { t.pick({0.6f, 1, 1, 1}); }}),
    [](const auto& info) {
      // Parameter names may hold letters, digits and underscores: "first pattern" becomes
      // "first_pattern". The cast to unsigned char is needed because isalnum is undefined for
      // negative values.
      std::string name;
      for (const char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(StudioUndo, AStateAppliedIsTheStateCapturedAndTheShoeShown) {
  StudioEditState designed = initialStudioEditState();
  // Indexed by part, the sole being 3, so this shoe has sole model 2. The values below differ from
  // one another, so a mix-up between parts or sub-meshes shows.
  designed.parts = {1, 3, 5, 2};
  designed.partColors[0][0] = {1, 0.4f, 0.7f, 1};
  designed.partColors[2][1] = {0.45f, 0.675f, 0.9f, 1};
  designed.partColors[3][0] = {0.375f, 0.25f, 0.5f, 1};
  designed.patternShown = true;
  designed.pattern = 2;
  designed.patternTinted = true;
  designed.patternTint = {0.875f, 0.75f, 1, 1};
  designed.diamond = 4;
  designed.diamondColor = {0.6f, 1, 1, 1};
  // Keeps the old tint's value while the flag is off, so the check below that the layer is white
  // proves the flag is what counts.
  StudioEditState untinted = designed;
  untinted.pattern = 5;
  untinted.patternTinted = false;
  untinted.parts[2] = 0;

  const StudioEditState initial = gm->editState();
  // Starts and ends with the full design. The last visit follows a return to the initial shoe, so
  // anything that earlier applications left behind would show up there.
  const StudioEditState* const walk[] = {&designed, &untinted, &initial, &designed};
  EXPECT_EQ(initial, initialStudioEditState());
  for (const StudioEditState* target : walk) {
    gm->applyEditState(*target);
    settle();
    ASSERT_EQ(gm->editState(), *target);
    for (int k = 0; k < kPartCount; ++k) {
      GameObject& model = *gm->ActivePart[k];
      // Models differ in their number of sub-meshes, so the loop covers those that both exist and
      // have a color slot in the state.
      for (int j = 0; j < model.childCount() && j < kPartColorSlots; ++j) {
        auto* rend = model.child(j)->getComponent<MeshRenderer>();
        ASSERT_NE(rend, nullptr);
        EXPECT_EQ(rend->materials[0].color, target->partColors[k][j]) << "part " << k << " sub " << j;
        // A pattern covers the parts below kPatternedParts and no others; a part above them must
        // keep its single material even while a pattern is shown.
        const bool layered = target->patternShown && k < kPatternedParts;
        ASSERT_EQ(rend->materials.size(), layered ? 2u : 1u) << "part " << k << " sub " << j;
        if (layered) {
          EXPECT_EQ(rend->materials[1].getColor("_Color"),
                    target->patternTinted ? target->patternTint : Color::white());
        }
      }
    }
    ASSERT_TRUE(gm->diamondF);
    EXPECT_EQ(gm->diamondF->getComponentInChildren<MeshRenderer>()->material().getColor("_Color"),
              target->diamondColor);
  }
}

// A step plays what its change played: an exchanged part bounces, and a gem
// changed back from afar is shown from the close view the gem menu opens,
// which the next part menu leaves again.
TEST_F(StudioUndo, StepsPlayTheBounceAndTheCloseViewOfTheirChange) {
  // Compares the camera's world position with the marker's local one, within a thousandth of a
  // unit. Call it after settle(), as the camera takes time to travel.
  auto cameraAt = [&](const Ref<GameObject>& marker) {
    return glm::length(Camera::main()->transform().position() - marker->transform().localPosition()) < 1e-3f;
  };
  const float rest = gm->showObjPanel->transform().position().y;
  press("Canvas/MainMenu/Buttons/Sole");
  press(kMenuItems + "1");
  settle();
  press("Canvas/UndoButton");
  // Read straight after the press, without settling, because the height is back at rest once the
  // bounce is over.
  EXPECT_GT(gm->showObjPanel->transform().position().y, rest) << "the shoe bounces";
  settle();
  EXPECT_NEAR(gm->showObjPanel->transform().position().y, rest, 1e-4f);

  press("Canvas/MainMenu/Buttons/Gem");
  press(kDiamondItems + "4");
  // Leaves the close view before the undo, so the step itself has to bring the camera in;
  // otherwise the camera would already be there and the check would prove nothing.
  press("Canvas/MainMenu/Buttons/Back");
  settle();
  ASSERT_TRUE(cameraAt(gm->ZoomOut));
  press("Canvas/UndoButton");
  settle();
  EXPECT_EQ(gm->DiamondIndex, 0);
  EXPECT_TRUE(cameraAt(gm->ZoomIn));
  // Moves away once more, so that the redo is tested from afar as the undo was.
  press("Canvas/MainMenu/Buttons/Heel");
  settle();
  EXPECT_TRUE(cameraAt(gm->ZoomOut));
  press("Canvas/RedoButton");
  settle();
  EXPECT_EQ(gm->DiamondIndex, 4);
  EXPECT_TRUE(cameraAt(gm->ZoomIn));
}

TEST_F(StudioUndo, ADragAcrossThePickerIsOneStepAndATapThatChangesNothingIsNone) {
  press("Canvas/MainMenu/Buttons/Back");
  press(kMenuItems + "0");  // the model already shown
  EXPECT_EQ(gm->history().undoSteps(), 0u);
  press("Canvas/ColorButton");
  press(kChooser + "Sub0");
  settle();
  GameObject* square = scene().find("Canvas/PalleteOverlay/ColorPallete/cColor/SVSquare");
  ASSERT_NE(square, nullptr);
  const Vec2 centre = ui::screenCentre(*square);
  const StudioEditState before = gm->editState();

  // Twelve moves, one a frame, would give up to twelve steps if every color passed over counted.
  // The second drag runs the other way vertically, (36, -24) at its last move against (36, 24), to
  // pass over different colors.
  for (int drag = 1; drag <= 2; ++drag) {
    input().injectPointerDown(centre);
    frames(1);
    for (int i = 1; i <= 12; ++i) {
      input().injectPointerMove(centre + Vec2(3.0f * i, 2.0f * i * (drag == 1 ? 1 : -1)));
      frames(1);
    }
    input().injectPointerUp(centre + Vec2(36, 24));
    frames(2);
    EXPECT_EQ(gm->history().undoSteps(), static_cast<std::size_t>(drag)) << "one step per drag";
  }
  // One undo takes back the second drag alone, which leaves the shoe as the first drag made it;
  // the next undo must reach the state from before both.
  const StudioEditState afterFirst = [&] {
    press("Canvas/UndoButton");
    return gm->editState();
  }();
  EXPECT_NE(afterFirst, before);
  press("Canvas/UndoButton");
  EXPECT_EQ(gm->editState(), before);

  // The same color once more changes nothing, so it is no step.
  press("Canvas/ColorButton");
  press(kChooser + "Sub0");
  pick({0.3f, 0.3f, 0.9f, 1});
  pick({0.3f, 0.3f, 0.9f, 1});
  // Both drags were undone, so the history stood at none back and two forward. The first pick
  // makes it one and none, and the second, of the same color, leaves it there.
  EXPECT_EQ(gm->history().undoSteps(), 1u);
  EXPECT_EQ(gm->history().redoSteps(), 0u) << "a new change drops the steps forward";
}

TEST_F(StudioUndo, ButtonsDimAndTakeNoTapWithoutAStep) {
  struct Expect {
    bool undo, redo;
  };
  // Checks two things for each button: whether it takes a tap, and whether it is drawn at full
  // alpha. Any alpha other than 1 passes as dimmed, so the exact shade is free to change.
  auto check = [&](Expect e, const char* when) {
    EXPECT_EQ(interactable(gm->UndoButton), e.undo) << when;
    EXPECT_EQ(interactable(gm->RedoButton), e.redo) << when;
    EXPECT_EQ(alpha(gm->UndoButton) == 1.0f, e.undo) << when;
    EXPECT_EQ(alpha(gm->RedoButton) == 1.0f, e.redo) << when;
  };
  check({false, false}, "at start");
  press("Canvas/MainMenu/Buttons/Sole");
  press(kMenuItems + "2");
  check({true, false}, "after a change");
  press("Canvas/UndoButton");
  check({false, true}, "after the undo");
  press("Canvas/UndoButton");  // takes no tap: nothing left to undo
  // The sole stays at model 0, and the redo that follows still reaches model 2, so the spare tap
  // did not use up the step forward either.
  EXPECT_EQ(gm->Part[3], 0);
  press("Canvas/RedoButton");
  check({true, false}, "after the redo");
  EXPECT_EQ(gm->Part[3], 2);
}

TEST_F(StudioUndo, KeysStepWhileTheirButtonCouldTakeTheTap) {
  press("Canvas/MainMenu/Buttons/Sole");
  press(kMenuItems + "2");
  struct KeyCase {
    std::vector<std::string> held;
    std::string key;
    int sole;  // the sole's model afterwards
  };
  // The order matters, as all cases share one history and each starts where the last one ended:
  // the sole goes 2, 0, 2, 0, 2.
  const KeyCase cases[] = {
      {{}, "z", 2},                               // no chord
      {{"left ctrl"}, "z", 0},                    // undo
      {{"left ctrl", "left shift"}, "z", 2},      // redo
      {{"right ctrl"}, "z", 0},                   // undo again
      {{"left ctrl"}, "y", 2},                    // redo
  };
  for (const KeyCase& c : cases) {
    key(c.held, c.key);
    EXPECT_EQ(gm->Part[3], c.sole) << c.key << " with " << c.held.size() << " held";
  }
  // A panel lying over the top row keeps the keys from the buttons beneath.
  GameObject& cover = ui::createElement(*scene().find("Canvas"), "Cover", {0, 0}, {1280, 720});
  cover.addComponent<ui::Image>();
  frames(1);
  // The last redo left a step to undo, so the sole would drop to model 0 here if the key got past
  // the cover.
  key({"left ctrl"}, "z");
  EXPECT_EQ(gm->Part[3], 2);
}

}  // namespace
}  // namespace vl
