#pragma once
// MusicScript: the persistent music player.
//
// Its object carries the sound source that plays the background music; the
// home scene builds one on every visit, and the first becomes the player for
// the whole run:
//   - on arrival (awake) a copy finds `Instance` alive, hands the player its
//     clip when the player holds another (so arriving home by any path, the
//     phone's back key from a 2D room included, plays the home music) and
//     removes itself at once (its source is switched off first, so it never
//     sounds); otherwise it becomes `Instance`, its source starts switched
//     to the stored "Sound" (nothing plays with sounds off, not even for a
//     frame) and its object moves to the persistent scene;
//   - every frame it mutes its source while the running scene is "Store" and
//     unmutes it otherwise. Muting keeps the music running, so leaving the
//     store continues it where it is.
// The menus use this source for their clicks too (shell/home_sound.h), so
// the sound button switches music and clicks together.
//
// Rules: put it on a root object that also carries an AudioSource.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vl {

class MusicScript : public Component {
 public:
  // The player that owns the persistent music object; none at first.
  inline static Ref<MusicScript> Instance;

  void awake() override;
  void update() override;
};

}  // namespace vl
