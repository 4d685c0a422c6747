/*
 * Plays one main clip and any number of overlapping one-shots for a game object through the audio
 * backend. Starting a voice yields a slot and serial pair, which is kept here and turned into a
 * voice id again for every later stop, volume or playing query. Volume and mute changes are pushed
 * to the running voices, and enabling or disabling the component starts or stops playback.
 */
#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/audio/audio_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/os/log.h"

namespace vl {
namespace {

constexpr const char* kDelayedPlay = "PlayDelayed";

audio::VoiceId id(int slot, unsigned serial) { return {slot, serial}; }

}  // namespace

bool AudioSource::canPlay() const { return isActiveAndEnabled() && !gameObject().destroyPending(); }

// The product is clamped after scaling, so a scale above 1 can lift a quiet source but never past
// full: volume 0.5 with scale 3 gives 1.0, not 1.5.
float AudioSource::effectiveVolume(float scale) const {
  return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::setClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing; a different one stops the main voice, while
  // one-shots play on.
  if (clip == clip_) return;
  audio::backend().stop(id(main_.slot, main_.serial));
  main_ = {};
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  applyVolume();
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  applyVolume();
}

void AudioSource::applyVolume() {
  auto& b = audio::backend();
  b.setVolume(id(main_.slot, main_.serial), effectiveVolume(1));
  for (const Voice& v : oneShots_) b.setVolume(id(v.slot, v.serial), effectiveVolume(v.scale));
}

void AudioSource::play() {
  // Drops a pending delayed start, which would otherwise cut this playback off and begin it again.
  if (hasEngine()) cancelInvoke(kDelayedPlay);
  if (!canPlay()) {
    log::debug("Audio", gameObject().path() + ": switched off, nothing plays");
    return;
  }
  auto& b = audio::backend();
  b.stop(id(main_.slot, main_.serial));
  main_ = {};
  if (!clip_ || !clip_->isValid()) return;
  const float volume = effectiveVolume(1);
  const audio::VoiceId v = b.start({clip_.get(), volume, loop_, false});
  if (!v.valid()) return;
  main_ = {v.slot, v.serial, 1};
  audio::record(*clip_, gameObject().path(), audio::PlayKind::play, volume > 0);
}

void AudioSource::playDelayed(float seconds) {
  cancelInvoke(kDelayedPlay);
  invoke(kDelayedPlay, std::max(seconds, 0.0f), [this] { play(); });
}

void AudioSource::stop() {
  if (hasEngine()) cancelInvoke(kDelayedPlay);
  auto& b = audio::backend();
  b.stop(id(main_.slot, main_.serial));
  main_ = {};
  for (const Voice& v : oneShots_) b.stop(id(v.slot, v.serial));
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return audio::backend().playing(id(main_.slot, main_.serial)); }

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!canPlay()) {
    log::debug("Audio", gameObject().path() + ": switched off, no one-shot");
    return;
  }
  if (!clip || !clip->isValid()) return;
  // Finished voices are dropped here, so the list does not grow with every one-shot ever played.
  prune();
  const float scale = std::max(volumeScale, 0.0f);
  const float volume = effectiveVolume(scale);
  const audio::VoiceId v = audio::backend().start({clip.get(), volume, false, false});
  if (!v.valid()) return;
  // The scale is stored so that applyVolume can recompute this voice's own volume later.
  oneShots_.push_back({v.slot, v.serial, scale});
  audio::record(*clip, gameObject().path(), audio::PlayKind::oneShot, volume > 0);
}

int AudioSource::oneShotsPlaying() const {
  auto& b = audio::backend();
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [&](const Voice& v) { return b.playing(id(v.slot, v.serial)); }));
}

void AudioSource::prune() {
  auto& b = audio::backend();
  std::erase_if(oneShots_, [&](const Voice& v) { return !b.playing(id(v.slot, v.serial)); });
}

void AudioSource::onEnable() {
  if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

AudioSource* firstAudioSource() {
  AudioSource* found = nullptr;
  for (Scene* s : {&engine().persistentScene(), &engine().activeScene()}) {
    s->forEachObject([&found](GameObject& o) {
      // Later objects are still visited, but the guard keeps the first match, and the persistent
      // scene goes first.
      if (!found) found = o.getComponent<AudioSource>();
    });
  }
  return found;
}

}  // namespace vl
