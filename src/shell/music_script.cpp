#include "shell/music_script.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "shell/home_sound.h"
#include "shell/scene_table.h"

namespace vl {

void MusicScript::awake() {
  AudioSource* source = gameObject().getComponent<AudioSource>();
  if (Instance && Instance.get() != this) {
    // The copy brings the music of the scene it arrives with: whichever way
    // the player came back, the player's source plays it from here on. A
    // clip that plays already carries on without a restart.
    AudioSource* player = Instance->gameObject().getComponent<AudioSource>();
    if (source && player && source->clip() && !player->hasClip(source->clip()->name())) {
      player->setClip(source->clip());
      player->play();  // a switched-off player starts it when switched on
    }
    if (source) source->setEnabled(false);
    log::debug("Music", "a music player exists already; the new one goes");
    gameObject().destroy();
    return;
  }
  Instance = this;
  // Awake runs before the scene's enable pass: with sounds stored off the
  // source starts switched off, so its music never starts, not even for the
  // frame before the menus read the switch.
  if (source) source->setEnabled(soundOn());
  engine().keepAcrossLoads(gameObject());
}

void MusicScript::update() {
  if (auto* source = gameObject().getComponent<AudioSource>())
    source->setMute(engine().activeScene().name() == scenes::kStore2DName);
}

}  // namespace vl
