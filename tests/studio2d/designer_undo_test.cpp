// The designer's undo and redo on its real scene: every kind of change is
// walked back to the exact design it left and forward again, a gesture is
// one step, the buttons follow what there is to walk to, and the finished
// design stays as it is.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "shell/edit_history.h"
#include "studio2d/designer_edit_state.h"
#include "studio2d/designer_fixture.h"

namespace vl {

// Failures show the design in words.
void PrintTo(const DesignerEditState& s, std::ostream* os) {
  auto color = [os](const Color& c) { *os << "(" << c.r << " " << c.g << " " << c.b << " " << c.a << ")"; };
  // A layer without a picture prints a dash, so a failure tells an empty layer from a named one,
  // and "settling" appears only while that flag is set.
  auto layer = [&](const char* name, const DesignerEditState::Layer& l) {
    *os << name << " " << (l.picture ? l.picture->name : "-") << " ";
    color(l.color);
    *os << (l.settling ? " settling; " : "; ");
  };
  layer("upper", s.upper), layer("previous upper", s.previousUpper), layer("heel", s.heel);
  layer("previous heel", s.previousHeel), layer("sole", s.sole), layer("pattern", s.pattern), layer("foot", s.foot);
  *os << "foot " << (s.footShown ? "shown" : "hidden") << "; parts";
  for (const Color& c : s.partColors) color(c);
  *os << "; items";
  for (int i : s.chosenItems) *os << " " << i;
  *os << "; picker ";
  color(s.pickerColor);
  for (const auto& d : s.decorations)
    *os << "; " << d.name << " " << (d.picture ? d.picture->name : "-") << " at " << d.position.x << ","
        << d.position.y << "," << d.position.z;
}

namespace {

// At 60 frames a second a one-second fade needs 60 frames; ten more leave room to spare. The same
// wait also outlasts the one-second lock after a category change.
constexpr int kFadesOver = 70;  // every fade of the room lasts at most one second

class DesignerUndo : public Designer {
 protected:
  // Returned by value, so a test can hold an earlier design while the room goes on changing and
  // compare the two afterwards.
  DesignerEditState design() { return m->captureEditState(); }
  // A fresh visit of the designer.
  void reload() {
    engine.loadScene(scenes::kDesigner2D);
    frames(2);
    // The old pointer belongs to the scene just left, so m has to be looked up again before
    // anything uses it.
    m = scene().find("ShoeDesignManager")->getComponent<ShoeDesignManager>();
  }
  // Decorations are indexed by their order under decorParent. The child is dereferenced unchecked,
  // so it must already exist.
  GameObject& gem(int i) { return *m->decorParent->child(i); }
  Vec2 screenOf(GameObject& o) {
    const Vec3 p = Camera::main()->worldToScreenPoint(o.transform().position());
    return {p.x, p.y};
  }
  // A finger on the screen, moved in small steps, then lifted.
  void fingerDrag(Vec2 from, Vec2 to) {
    // The press gets a frame to itself, so the room sees the finger go down before it moves.
    input().injectPointerDown(from);
    frames(1);
    for (int i = 1; i <= 10; ++i) {
      // Ten equal steps, the last landing exactly on the target: a drag by (120, -40) moves (12,
      // -4) each frame.
      input().injectPointerMove(from + (to - from) * (i / 10.0f));
      frames(1);
    }
    input().injectPointerUp(to);
    frames(2);
  }
  bool interactable(const char* path) { return scene().find(path)->getComponent<ui::Button>()->interactable; }
};

TEST_F(DesignerUndo, EveryKindOfChangeIsWalkedBackToTheExactDesignAndForwardAgain) {
  // Taken once, before the first reload, and used in a later visit: this relies on the trash and
  // the camera standing in the same place each time the scene loads.
  const Vec2 trash = screenOf(*scene().find("RemovalAreas/Trash"));
  struct Case {
    const char* what;
    std::function<void()> prepare;  // brings the room where the change is made
    std::function<void()> change;
  };
  // The lambdas reach m through the fixture, so after a reload they act on the new manager. The
  // removal case adds two decorations a frame apart and drags away the second, child 1, so the
  // undo has to bring it back beside the one that stayed.
  const Case cases[] = {
      {"upper", [] {}, [&] { item(3); }},
      {"upper color", [] {}, [&] { m->picker->setColor({0.9f, 0.2f, 0.4f, 1}); }},
      {"heel", [&] { category(1); }, [&] { item(2); }},
      {"sole color", [&] { category(2); }, [&] { m->picker->setColor({0.1f, 0.5f, 0.9f, 0.8f}); }},
      {"pattern", [&] { category(3); }, [&] { item(1); }},
      {"pattern color", [&] { category(3), frames(kFadesOver), item(2); },
       [&] { m->picker->setColor({0.3f, 0.8f, 0.2f, 1}); }},
      {"decoration added", [&] { category(4); }, [&] { item(0); }},
      {"decoration moved", [&] { category(5), frames(kFadesOver), item(1); },
       [&] { fingerDrag(screenOf(gem(0)), screenOf(gem(0)) + Vec2{120, -40}); }},
      {"decoration removed", [&] { category(4), frames(kFadesOver), item(2), frames(1), item(3); },
       [&] { fingerDrag(screenOf(gem(1)), trash); }},
      {"foot", [] {}, [&] { press("canvas/BtnFoot"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reload();
    frames(kFadesOver);
    c.prepare();
    frames(kFadesOver);
    const DesignerEditState before = design();
    const std::string maskBefore = Global::shoesMask;
    // Preparing may leave steps of its own, as the pattern tapped before its color is picked does,
    // so the change is measured against this count and not against zero.
    const std::size_t steps = m->editHistory().undoSteps();
    c.change();
    frames(kFadesOver);
    const DesignerEditState after = design();
    // A change that did not show would make the undo check below pass for nothing, so the test
    // ends here instead of going on.
    ASSERT_NE(after, before) << "the change shows";
    EXPECT_EQ(m->editHistory().undoSteps(), steps + 1) << "one step";

    press("canvas/BtnUndo");
    frames(kFadesOver);
    EXPECT_EQ(design(), before);
    // The mask name and the foot flag live in globals, outside the captured design, and have to be
    // walked back along with it.
    EXPECT_EQ(Global::shoesMask, maskBefore);
    EXPECT_EQ(Global::footActive, before.footShown);

    press("canvas/BtnRedo");
    frames(kFadesOver);
    EXPECT_EQ(design(), after);
  }
}

TEST_F(DesignerUndo, UndoneLayersFadeAsTheTapsThatChangedThem) {
  frames(kFadesOver);
  SpriteRenderer& upper = sprite(m->shoes);
  const PictureRef first = upper.sprite;
  item(4);
  frames(kFadesOver);
  press("canvas/BtnUndo");
  // No frames are run between the press and these checks, so the fade is caught at its first
  // values: 0 for the returning upper, 1 for the one leaving.
  EXPECT_EQ(upper.sprite, first);
  EXPECT_FLOAT_EQ(upper.color.a, 0) << "the upper comes back from clear";
  EXPECT_EQ(previous(m->shoes).sprite, loadPicture("items0/05")) << "while the undone one fades out";
  EXPECT_FLOAT_EQ(previous(m->shoes).color.a, 1);
  // Half of a one-second fade, so alpha should be near 0.5; the band of 0.1 either way allows
  // about six frames of drift.
  frames(30);
  EXPECT_GT(upper.color.a, 0.4f);
  EXPECT_LT(upper.color.a, 0.6f);

  press("canvas/BtnFoot");
  frames(kFadesOver);
  press("canvas/BtnUndo");
  frames(30);
  const float a = sprite(m->foot).color.a;
  EXPECT_GT(a, 0.4f);
  EXPECT_LT(a, 0.6f) << "the foot fades out";
  frames(kFadesOver);
  // A plain tap on the foot button leaves its fade a little above 0. An undo has to end on the
  // recorded value itself, or the design would not equal the one it returns to.
  EXPECT_FLOAT_EQ(sprite(m->foot).color.a, 0) << "and rests where it was, fully clear";
  EXPECT_EQ(maskFolderOf("03"), "mask/03");

  // A new upper tapped while an undone one still fades: the new fade decides
  // where the layers rest, and the undone upper is what it lets go.
  item(6);
  frames(kFadesOver);
  press("canvas/BtnUndo");
  // Twenty frames are a third of the fade, so the next tap lands in the middle of it. The upper
  // goes from the room's first to item 6, back to the first, then to item 1, which makes the first
  // the outgoing one.
  frames(20);
  item(1);
  frames(kFadesOver);
  EXPECT_EQ(upper.sprite, loadPicture("items0/02"));
  EXPECT_EQ(previous(m->shoes).sprite, first);
  EXPECT_LT(upper.color.a, 1);
  // A tapped fade stops one step short of 1, unlike an undone one, so the upper must rest within a
  // frame and a half of it.
  EXPECT_GT(upper.color.a, 1 - 1.5f * kFrame);
}

TEST_F(DesignerUndo, AGestureIsOneStepAndOneThatChangesNothingIsNone) {
  frames(kFadesOver);
  const DesignerEditState start = design();
  // A color dragged across the picker: many picks while the finger is down.
  input().injectPointerDown({640, 600});
  frames(1);
  for (float g : {0.1f, 0.3f, 0.5f, 0.7f}) {
    m->picker->setColor({1, g, 0.2f, 1});
    frames(1);
  }
  input().injectPointerUp({640, 600});
  frames(2);
  // Four picks in four frames, but one press and release, so one step; the single undo below has
  // to pass over all four colors.
  EXPECT_EQ(m->editHistory().undoSteps(), 1u);
  press("canvas/BtnUndo");
  frames(1);
  EXPECT_EQ(design(), start);

  // A finger put on a decoration and lifted without moving it.
  category(4);
  frames(kFadesOver);
  item(0);
  frames(1);
  // Counted after the decoration was added, so the press without movement and the tap on the shown
  // upper must both leave this number alone.
  const std::size_t steps = m->editHistory().undoSteps();
  fingerDrag(screenOf(gem(0)), screenOf(gem(0)));
  EXPECT_EQ(m->editHistory().undoSteps(), steps);
  // A tap on the upper already shown ("03", the room's first).
  category(0);
  frames(kFadesOver);
  item(2);
  frames(1);
  EXPECT_EQ(m->editHistory().undoSteps(), steps);
}

TEST_F(DesignerUndo, ButtonsAndKeysFollowWhatThereIsToWalkTo) {
  frames(kFadesOver);
  EXPECT_FALSE(interactable("canvas/BtnUndo"));
  EXPECT_FALSE(interactable("canvas/BtnRedo"));
  press("canvas/BtnFoot");
  frames(1);
  EXPECT_TRUE(interactable("canvas/BtnUndo"));
  EXPECT_FALSE(interactable("canvas/BtnRedo"));
  struct Chord {
    const char* key;
    bool shift;
    bool footAfter;
  };
  // The rows depend on their order, each starting where the last one ended: the foot is shown,
  // then hidden, shown, hidden and shown again.
  const Chord chords[] = {{"z", false, false}, {"z", true, true}, {"z", false, false}, {"y", false, true}};
  for (const Chord& c : chords) {
    input().injectKeyDown("left ctrl");
    if (c.shift) input().injectKeyDown("left shift");
    input().injectKeyDown(c.key);
    frames(1);
    input().injectKeyUp(c.key);
    input().injectKeyUp("left ctrl");
    if (c.shift) input().injectKeyUp("left shift");
    // A frame with the keys up separates the chords, so the next one counts as a new press.
    frames(1);
    EXPECT_EQ(Global::footActive, c.footAfter) << c.key << (c.shift ? " with shift" : "");
  }
  press("canvas/BtnUndo");
  frames(1);
  EXPECT_FALSE(interactable("canvas/BtnUndo"));
  EXPECT_TRUE(interactable("canvas/BtnRedo"));
  EXPECT_LT(scene().find("canvas/BtnUndo")->getComponent<ui::Image>()->color.a, 1) << "dimmed";
}

TEST_F(DesignerUndo, TheFinishedDesignIsFrozenAndTheHistoryWaitsForEditing) {
  frames(kFadesOver);
  press("canvas/BtnFoot");
  frames(kFadesOver);
  press("canvas/BtnDone");
  frames(1);
  EXPECT_FALSE(interactable("canvas/BtnUndo"));
  // Called directly, past the disabled button: the manager itself has to refuse, since the keys do
  // not go through the button.
  m->Undo();
  frames(1);
  EXPECT_TRUE(Global::footActive) << "nothing walks back while the design is finished";
  // BtnReDo, with a capital D, goes back from the finished view to editing; the history's own
  // button is BtnRedo.
  press("canvas/BtnReDo");
  frames(1);
  EXPECT_TRUE(interactable("canvas/BtnUndo"));
  // The save question stands over the room: it stays as it is behind it.
  press("canvas/BtnBack");
  frames(1);
  m->Undo();
  EXPECT_TRUE(Global::footActive);
  EXPECT_FALSE(interactable("canvas/BtnUndo"));
  m->SaveQuestion->setActive(false);
  frames(1);
  press("canvas/BtnUndo");
  frames(1);
  EXPECT_FALSE(Global::footActive);
}

TEST_F(DesignerUndo, AFullHistoryLetsTheOldestStepGo) {
  frames(kFadesOver);
  // One toggle more than the history holds, so the step before the first toggle is dropped. With
  // room for three, four toggles leave shown, hidden, shown, hidden, and three undos end on the
  // first "shown".
  for (std::size_t i = 0; i <= EditHistory<DesignerEditState>::kMaxSteps; ++i) {
    press("canvas/BtnFoot");
    frames(1);
  }
  // The last of these calls finds nothing left to undo and must leave the design as it is.
  for (std::size_t i = 0; i <= EditHistory<DesignerEditState>::kMaxSteps; ++i) {
    m->Undo();
    frames(1);
  }
  EXPECT_TRUE(Global::footActive) << "the design after the first toggle: the state before it was let go";
  reload();
  EXPECT_FALSE(m->editHistory().canUndo() || m->editHistory().canRedo()) << "a new visit starts afresh";
}

}  // namespace
}  // namespace vl
