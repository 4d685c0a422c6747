/*
 * Turns SDL events, and scripted ones from the inject calls, into one queue of small events in
 * bottom-left pixel coordinates, then replays that queue once a frame into touch, pointer and key
 * state. feed() and the inject calls only append; beginFrame() first ages the old state and then
 * hands each queued event to apply(). The pointer is a view of one touch, the primary one, so
 * apply() updates both together. Ids in ignored_ belong to fingers kept out while multi-touch is
 * off, and they stay there until their up event arrives.
 */
#include "platform/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/ui/screen.h"

namespace vl {
namespace {

// Works byte by byte. The cast to unsigned char matters because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// SDL's mouse coordinates are window points from the top left; the game's are
// drawable pixels from the bottom left, which differ on high-density screens.
Vec2 mousePixels(Uint32 windowId, int x, int y) {
  // The scale stays 1 when the window is unknown or has no size, which also avoids a division by
  // zero. With a 400x300 point window and an 800x600 pixel screen the scale is 2, so a click at
  // (100, 50) becomes (200, 500).
  Vec2 scale{1, 1};
  if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) scale = {static_cast<float>(screen().width) / ww, static_cast<float>(screen().height) / wh};
  }
  return {x * scale.x, screen().height - y * scale.y};
}

// SDL gives finger positions as fractions of the window from the top left, so no window lookup is
// needed. On an 800x600 screen (0.25, 0.25) becomes (200, 450).
Vec2 fingerPixels(float nx, float ny) {
  return {nx * screen().width, (1.0f - ny) * screen().height};
}

}  // namespace

Input& input() {
  static Input in;
  return in;
}

// Queued key names and lookups both pass through here, so "Escape" and "back" reach the same
// entry. Applying it twice changes nothing.
std::string Input::keyName(std::string_view sdlName) {
  std::string n = lowered(sdlName);
  if (n == "escape" || n == "ac back") return "back";
  return n;
}

Touch Input::touch(int index) const {
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

bool Input::keyHeld(std::string_view name) const {
  auto it = keys_.find(keyName(name));
  return it != keys_.end() && it->second.held;
}
bool Input::keyPressed(std::string_view name) const {
  auto it = keys_.find(keyName(name));
  return it != keys_.end() && it->second.pressed;
}
// Clears only the press flag. The key still reads as held, and apply() sets the flag again only
// after a key up.
bool Input::takeKeyPress(std::string_view name) {
  auto it = keys_.find(keyName(name));
  if (it == keys_.end() || !it->second.pressed) return false;
  it->second.pressed = false;
  return true;
}
bool Input::keyReleased(std::string_view name) const {
  auto it = keys_.find(keyName(name));
  return it != keys_.end() && it->second.released;
}

// --- Feeding ------------------------------------------------------------------------

void Input::feed(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
      queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? EventKind::fingerDown : EventKind::fingerUp, kMouseTouchId,
                        mousePixels(e.button.windowID, e.button.x, e.button.y), {}});
      return;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      queue_.push_back({EventKind::mouseMove, kMouseTouchId, mousePixels(e.motion.windowID, e.motion.x, e.motion.y), {}});
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const EventKind kind = e.type == SDL_FINGERDOWN ? EventKind::fingerDown
                             : e.type == SDL_FINGERUP ? EventKind::fingerUp
                                                      : EventKind::fingerMove;
      queue_.push_back({kind, static_cast<std::int64_t>(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y), {}});
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      const SDL_Keycode sym = e.key.keysym.sym;
      // Both back keys are matched by key code, without relying on SDL's name for them. Keys SDL
      // has no name for are dropped below, as they would all share one entry.
      std::string name = (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) ? "back" : keyName(SDL_GetKeyName(sym));
      if (name.empty()) return;
      queue_.push_back({e.type == SDL_KEYDOWN ? EventKind::keyDown : EventKind::keyUp, 0, {}, std::move(name)});
      return;
    }
    default:
      return;
  }
}

void Input::injectPointerDown(Vec2 px) { queue_.push_back({EventKind::fingerDown, kMouseTouchId, px, {}}); }
// Queued as mouseMove, not fingerMove, because apply() drops a fingerMove without a live touch,
// while a mouseMove can still hover.
void Input::injectPointerMove(Vec2 px) { queue_.push_back({EventKind::mouseMove, kMouseTouchId, px, {}}); }
void Input::injectPointerUp(Vec2 px) { queue_.push_back({EventKind::fingerUp, kMouseTouchId, px, {}}); }
void Input::injectTouchDown(std::int64_t id, Vec2 px) { queue_.push_back({EventKind::fingerDown, id, px, {}}); }
void Input::injectTouchMove(std::int64_t id, Vec2 px) { queue_.push_back({EventKind::fingerMove, id, px, {}}); }
void Input::injectTouchUp(std::int64_t id, Vec2 px) { queue_.push_back({EventKind::fingerUp, id, px, {}}); }
void Input::injectKeyDown(std::string_view name) { queue_.push_back({EventKind::keyDown, 0, {}, keyName(name)}); }
void Input::injectKeyUp(std::string_view name) { queue_.push_back({EventKind::keyUp, 0, {}, keyName(name)}); }

// Lifts are queued before moves and landings, so a finger that replaces the primary one in the
// same call can become primary itself. With 1 and 2 down, passing {2, 3} queues up 1, move 2, down
// 3.
void Input::injectTouches(std::span<const FingerPoint> fingers) {
  // Compared against the fingers as they will stand once the queue so far has
  // applied, so several calls before one frame chain up correctly.
  std::vector<std::pair<std::int64_t, Vec2>> down;
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::ended && t.id != kMouseTouchId) down.emplace_back(t.id, t.position);
  for (const Event& e : queue_) {
    if (e.id == kMouseTouchId) continue;
    // Key events carry id 0 and may match a finger with that id, but the kind checks below leave
    // it untouched. Those checks exclude one another, so the iterator is not used after the vector
    // changes.
    auto it = std::find_if(down.begin(), down.end(), [&](auto& d) { return d.first == e.id; });
    if (e.kind == EventKind::fingerDown && it == down.end()) down.emplace_back(e.id, e.position);
    if (e.kind == EventKind::fingerMove && it != down.end()) it->second = e.position;
    if (e.kind == EventKind::fingerUp && it != down.end()) down.erase(it);
  }
  for (const auto& d : down) {
    const std::int64_t id = d.first;  // clang 14 lambdas cannot capture a structured binding
    const bool kept = std::any_of(fingers.begin(), fingers.end(), [&](const FingerPoint& f) { return f.id == id; });
    if (!kept) injectTouchUp(id, d.second);
  }
  for (const FingerPoint& f : fingers) {
    const bool known = std::any_of(down.begin(), down.end(), [&](auto& d) { return d.first == f.id; });
    if (known)
      injectTouchMove(f.id, f.position);
    else
      injectTouchDown(f.id, f.position);
  }
}

// --- Frame ----------------------------------------------------------------------------

Touch* Input::findTouch(std::int64_t id) {
  // The pointer refers into touches_, so it is good only until a touch is added or erased.
  for (Touch& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

void Input::beginFrame() {
  pointer_.pressed = pointer_.released = false;
  pointer_.delta = {0, 0};
  // Lifted touches must go before the loop below, which would otherwise turn them back into
  // stationary ones.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.deltaPosition = {0, 0};
  }
  // Switching multi-touch off takes effect here. The primary finger stays, or the earliest landed
  // one if none is primary; the dropped ids are remembered so that their later moves and ups have
  // no effect.
  if (!multiTouch_ && touches_.size() > 1) {
    const std::int64_t keep = primaryActive_ ? primaryId_ : touches_.front().id;
    std::erase_if(touches_, [&](const Touch& t) {
      if (t.id == keep) return false;
      ignored_.insert(t.id);
      return true;
    });
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    it->second.pressed = it->second.released = false;
    // A released key's entry lasts until the next frame, so the map keeps only held keys and those
    // that changed this frame.
    it = it->second.held ? std::next(it) : keys_.erase(it);
  }

  const std::vector<Event> events = std::move(queue_);
  queue_.clear();
  for (const Event& e : events) apply(e);
}

void Input::apply(const Event& e) {
  switch (e.kind) {
    case EventKind::fingerDown: {
      if (ignored_.count(e.id)) return;
      if (Touch* t = findTouch(e.id)) {
        // A second down without an up in between: the finger simply moves.
        if (t->phase != TouchPhase::ended) {
          apply({EventKind::fingerMove, e.id, e.position, {}});
          return;
        }
        // The same id lifted and landed again within one frame: the new touch replaces the ended
        // one, keeping ids unique. If it was primary, pressed, released and held are then all
        // true.
        std::erase_if(touches_, [&](const Touch& o) { return o.id == e.id; });
      }
      const bool othersDown = std::any_of(touches_.begin(), touches_.end(),
                                          [](const Touch& t) { return t.phase != TouchPhase::ended; });
      if (!multiTouch_ && othersDown) {
        ignored_.insert(e.id);
        return;
      }
      touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::began});
      // Zeroing the delta discards any hover movement gathered earlier in the frame.
      if (!primaryActive_) {
        primaryActive_ = true;
        primaryId_ = e.id;
        pointer_.held = true;
        pointer_.pressed = true;
        pointer_.position = e.position;
        pointer_.delta = {0, 0};
      }
      return;
    }
    case EventKind::mouseMove:
    case EventKind::fingerMove: {
      Touch* t = findTouch(e.id);
      const bool live = t && t->phase != TouchPhase::ended && !ignored_.count(e.id);
      if (!live) {
        // The mouse hovers: only the pointer follows, and only while no
        // finger owns it.
        if (e.kind == EventKind::mouseMove && !primaryActive_) {
          // Movement adds up over the frame: from (10, 10) through (15, 10) to (18, 10) gives (8,
          // 0).
          pointer_.delta += e.position - pointer_.position;
          pointer_.position = e.position;
        }
        return;
      }
      if (e.position == t->position) return;  // a finger that stays put is stationary
      // A touch that landed this frame keeps phase began and a zero delta even if it moves; only
      // its position follows.
      if (t->phase != TouchPhase::began) {
        t->deltaPosition += e.position - t->position;
        t->phase = TouchPhase::moved;
      }
      t->position = e.position;
      if (primaryActive_ && primaryId_ == e.id) {
        if (!pointer_.pressed) pointer_.delta += e.position - pointer_.position;
        pointer_.position = e.position;
      }
      return;
    }
    case EventKind::fingerUp: {
      if (ignored_.erase(e.id)) return;
      Touch* t = findTouch(e.id);
      if (!t || t->phase == TouchPhase::ended) return;
      if (t->phase != TouchPhase::began) t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = TouchPhase::ended;
      // Another finger still down does not inherit the pointer; the next one to land does.
      if (primaryActive_ && primaryId_ == e.id) {
        primaryActive_ = false;
        if (!pointer_.pressed) pointer_.delta += e.position - pointer_.position;
        pointer_.position = e.position;
        pointer_.held = false;
        pointer_.released = true;
      }
      return;
    }
    case EventKind::keyDown: {
      KeyState& k = keys_[e.key];
      // A repeated down while the key is held is not a new press.
      if (!k.held) k.pressed = true;
      k.held = true;
      return;
    }
    case EventKind::keyUp: {
      auto it = keys_.find(e.key);
      if (it == keys_.end() || !it->second.held) return;
      it->second.held = false;
      it->second.released = true;
      return;
    }
  }
}

// A finger still down at this point is forgotten too, so its later up finds no touch and is
// dropped.
void Input::reset() { *this = Input(); }

}  // namespace vl
