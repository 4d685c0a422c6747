/*
 * Turns a fresh Z or Y press into one undo or redo request while either Ctrl is held; without Ctrl
 * the press is left untaken.
 */
#include "shell/undo_keys.h"

#include "platform/input/input.h"

namespace vl {

UndoKey takeUndoKey(Input& input) {
  const bool ctrl = input.keyHeld("left ctrl") || input.keyHeld("right ctrl");
  if (!ctrl) return UndoKey::none;
  const bool shift = input.keyHeld("left shift") || input.keyHeld("right shift");
  if (input.keyPressed("z")) {
    input.takeKeyPress("z");
    return shift ? UndoKey::redo : UndoKey::undo;
  }
  if (input.takeKeyPress("y")) return UndoKey::redo;
  return UndoKey::none;
}

}  // namespace vl
