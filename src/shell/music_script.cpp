#include "shell/music_script.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"
#include "shell/scene_table.h"

namespace vl {

void MusicScript::awake() {
  if (Instance && Instance.get() != this) {
    if (auto* source = gameObject().getComponent<AudioSource>()) source->setEnabled(false);
    log::debug("Music", "a music player exists already; the new one goes");
    gameObject().destroy();
    return;
  }
  Instance = this;
  engine().keepAcrossLoads(gameObject());
}

void MusicScript::update() {
  if (auto* source = gameObject().getComponent<AudioSource>())
    source->setMute(engine().activeScene().name() == scenes::kStore2DName);
}

}  // namespace vl
