/*
 * Finds the source the menus share, plays clicks on it and reads the stored sound switch.
 */
#include "shell/home_sound.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "shell/preference_keys.h"

namespace vl {

AudioSource* firstSoundSource() {
  AudioSource* found = nullptr;
  for (Scene* s : {&engine().persistentScene(), &engine().activeScene()}) {
    s->forEachObject(
        [&](GameObject& o) {
          // The walk goes on after a match, so testing found first keeps a later object from
          // replacing it.
          if (found || o.destroyPending() || !o.activeInHierarchy()) return;
          if (auto* src = o.getComponent<AudioSource>(); src && !src->lifeState().destroyed) found = src;
        },
        false);
    if (found) return found;
  }
  return nullptr;
}

// Without a source or a clip this does nothing, so callers need no checks.
void playClick(AudioSource* source, const AudioClipPtr& click) {
  if (source && click) source->playOneShot(click);
}

bool soundOn() { return preferences().getInt(keys::Sound) != 0; }

}  // namespace vl
