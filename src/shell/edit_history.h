#pragma once
// EditHistory: the way back from a bad tap, for both studios.
//
// A studio keeps one EditHistory<State> per visit, where State is a plain
// value that says everything the player can change (parts, colors, layers).
// The studio records the state *before* each change the player commits:
//
//     history.record(current());          // then make the change
//
// Undo and redo hand back the state to show; the studio applies it with the
// same fades and bounces the original change played, and passes its state as
// it is now so the step can be walked back again:
//
//     if (auto s = history.undo(current())) apply(*s);
//     if (auto s = history.redo(current())) apply(*s);
//
// A change made after an undo drops the steps that could have been redone.
// At most `kMaxSteps` steps are kept; the 101st drops the oldest. A color
// dragged across the picker records once, when the finger goes down, so the
// whole drag is one step. Nothing here is stored: a new visit starts empty.

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace vl {

template <class State>
class EditHistory {
 public:
  static constexpr std::size_t kMaxSteps = 100;

  // `before`: the state as it was just before the change being made now.
  void record(State before) {
    past_.push_back(std::move(before));
    if (past_.size() > kMaxSteps) past_.pop_front();
    future_.clear();
  }

  // The state to show for one step back, or nothing when there is none.
  std::optional<State> undo(State now) {
    if (past_.empty()) return std::nullopt;
    State back = std::move(past_.back());
    past_.pop_back();
    future_.push_back(std::move(now));
    return back;
  }

  // The state to show for one step forward again, or nothing.
  std::optional<State> redo(State now) {
    if (future_.empty()) return std::nullopt;
    State forward = std::move(future_.back());
    future_.pop_back();
    past_.push_back(std::move(now));
    if (past_.size() > kMaxSteps) past_.pop_front();
    return forward;
  }

  // A recorded step that turned out to change nothing (a tap on the part
  // already shown) is taken back so undo never stalls on it.
  void dropLast() {
    if (!past_.empty()) past_.pop_back();
  }

  bool canUndo() const { return !past_.empty(); }
  bool canRedo() const { return !future_.empty(); }
  std::size_t undoSteps() const { return past_.size(); }
  std::size_t redoSteps() const { return future_.size(); }
  void clear() {
    past_.clear();
    future_.clear();
  }

 private:
  std::deque<State> past_;
  std::deque<State> future_;
};

}  // namespace vl
