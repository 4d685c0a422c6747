/*
 * Checks the undo history on plain ints, and the key chords that ask for undo and redo. The tests
 * keep the state on screen themselves: they hand it to record before a change and to undo or redo
 * when stepping, and then show what comes back.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "shell/edit_history.h"
#include "shell/undo_keys.h"

namespace vl {
namespace {

TEST(EditHistory, WalksBackAndForthAndANewChangeDropsTheRedoSteps) {
  EditHistory<int> h;
  int shown = 0;
  for (int next : {1, 2, 3}) {
    h.record(shown);
    shown = next;
  }
  shown = *h.undo(shown);
  shown = *h.undo(shown);
  EXPECT_EQ(shown, 1);
  shown = *h.redo(shown);
  EXPECT_EQ(shown, 2);
  h.record(shown);  // a new change after an undo
  shown = 7;
  // Recording 2 dropped the redo step to 3 and left 0, 1 and 2 to undo, so a fourth undo returns
  // an empty optional.
  EXPECT_FALSE(h.canRedo());
  EXPECT_EQ(*h.undo(shown), 2);
  EXPECT_EQ(*h.undo(2), 1);
  EXPECT_EQ(*h.undo(1), 0);
  EXPECT_FALSE(h.undo(0).has_value());
}

TEST(EditHistory, TheHundredAndFirstStepDropsTheOldest) {
  EditHistory<int> h;
  for (int i = 0; i <= 100; ++i) h.record(i);  // 101 steps: states 0..100 before them
  EXPECT_EQ(h.undoSteps(), EditHistory<int>::kMaxSteps);
  // The state passed to undo is what redo later gives back: 101 goes in first and is the last to
  // return.
  int shown = 101, last = shown;
  while (auto s = h.undo(shown)) last = shown = *s;
  EXPECT_EQ(last, 1) << "state 0, the oldest, is gone";
  // A redo walked all the way back keeps the cap too.
  while (auto s = h.redo(shown)) shown = *s;
  EXPECT_EQ(shown, 101);
  EXPECT_EQ(h.undoSteps(), EditHistory<int>::kMaxSteps);
}

TEST(UndoKeys, ChordsOfTheDesktop) {
  struct Case {
    std::vector<const char*> held;
    const char* key;
    UndoKey want;
  };
  const Case cases[] = {
      {{"left ctrl"}, "z", UndoKey::undo},
      {{"right ctrl", "left shift"}, "z", UndoKey::redo},
      {{"left ctrl"}, "y", UndoKey::redo},
      {{}, "z", UndoKey::none},
      {{"left shift"}, "z", UndoKey::none},
      {{"left ctrl"}, "x", UndoKey::none},
  };
  for (const Case& c : cases) {
    Input input;
    for (const char* k : c.held) input.injectKeyDown(k);
    // Modifiers go down a frame before the key, so they are already held when it is pressed.
    input.beginFrame();
    input.injectKeyDown(c.key);
    input.beginFrame();
    EXPECT_EQ(takeUndoKey(input), c.want) << c.key;
    EXPECT_EQ(takeUndoKey(input), UndoKey::none) << "a press is taken once";
  }
}

}  // namespace
}  // namespace vl
