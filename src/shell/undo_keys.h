#pragma once
// The desktop's undo keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo.
// Both studios read them through this one function so the chords agree.

namespace vl {

class Input;

enum class UndoKey { none, undo, redo };

// What the keys pressed this frame ask for. Takes the key press, so nothing
// else in the frame acts on the same Z or Y.
UndoKey takeUndoKey(Input& input);

}  // namespace vl
