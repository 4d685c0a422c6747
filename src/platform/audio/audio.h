#pragma once
// Sound: clips, sound sources on objects, the one music stream, and the record
// of everything that started playing.
//
// Clips
//   An `AudioClip` is a sound resource ("Sounds/Click" is the file
//   "Sounds/Click.wav" or ".flac" in the resources folder, platform/
//   resources.h). `audio::clip(path)` loads it once and shares it; a missing
//   or broken file gives an empty clip and one tagged log line, and playing
//   an empty clip does nothing. A clip's name is its resource path.
//
// Sources
//   An `AudioSource` component plays one clip at a time (play, stop, loop)
//   and any number of one-shots over it (clicks). Volume and mute act on
//   everything the source plays, at once. Its enabled flag is the on/off
//   switch the sound button drives: a switched-off source (or one on an
//   inactive object) plays nothing, and switching it off stops what it
//   plays. A source stops when its object is destroyed or its scene ends;
//   keep it on an object in the persistent scene to outlive loads.
//
// Music
//   `Music` is a single looping stream that belongs to no scene, so it plays
//   on across scene loads. Mute keeps it running silently, so unmuting
//   continues where it is rather than starting over.
//
// Backends
//   `initAudio(headless)` opens the device at 44100 Hz with 16 mixing
//   channels plus one kept for music, mixed by the game itself on SDL's
//   audio thread. With no audio device, or when headless
//   is asked for (by the call or by SDL_AUDIODRIVER=dummy), the headless
//   backend runs instead: it plays nothing but keeps time, so isPlaying()
//   answers as if the clips played. Until initAudio runs (unit tests) the
//   headless backend is in use and needs no SDL at all.
//
// Record
//   Every start of a play, a one-shot or the music, under either backend, is
//   recorded with the clip's name, the game time and the source's object
//   path, so tests and the automation driver can check "one click played".
//   Only starts are recorded; a switched-off source records nothing.
//
// Rules: frame thread only. Volumes run 0..1 and are clamped.
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace vl {

namespace audio {
struct ClipSamples;  // backend data of a loaded clip (audio_internal.h)
}

class AudioClip {
 public:
  AudioClip() = default;
  // Reads a ".wav" or ".flac" file; an empty clip (and a "[Audio] ..." line)
  // when it cannot be read.
  static AudioClip load(const std::string& file, std::string name);
  void unload();
  bool isValid() const { return samples_ != nullptr; }

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }  // seconds; 0 when empty
  const std::shared_ptr<audio::ClipSamples>& samples() const { return samples_; }

 private:
  std::string name_;
  float duration_ = 0;
  std::shared_ptr<audio::ClipSamples> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace audio {

// The clip at a resource path, loaded on first use (never null).
AudioClipPtr clip(std::string_view path);
// Starts loading the clips of `paths` not loaded yet on the engine's workers
// (platform/core/tasks.h), for a scene whose build will ask for them (home's
// music, read while the window opens): each joins the cache when its load
// completes, and clip() of one still on its way takes it there and then
// (the worker's when it is done, else loaded on the caller). Call it after initAudio: a clip is made for the device open then.
// Without an engine it does nothing.
void prefetchClips(std::span<const std::string_view> paths);
// Forgets loaded clips; sources keep the ones they hold.
void clearClips();

enum class PlayKind { play, oneShot, music };

struct PlayRecord {
  std::string clip;    // the clip's name (its resource path)
  double time = 0;     // game time of the start (0 with no engine)
  std::string source;  // object path of the source, "music" for the stream
  PlayKind kind = PlayKind::play;
  bool audible = true; // false when muted or at volume 0
};

const std::vector<PlayRecord>& played();
void clearPlayed();
// Starts of the clip with this name (any kind, audible or not).
int countPlayed(std::string_view clipName);

// True while the headless backend is in use.
bool headless();

}  // namespace audio

// Opens the sound device (or the headless backend, see the top). Calling it
// again reopens. Failure is never fatal: one log line and silence.
void initAudio(bool headless);
// Stops everything, closes the device, forgets clips and the record, and
// returns to the headless backend.
void shutdownAudio();
// Holds every sound (music included) while the game is paused, for example
// minimised, and lets them go on from where they were.
void pauseAudio(bool paused);

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}

  // A different clip stops the one playing; the new one plays at play().
  void setClip(AudioClipPtr clip);
  const AudioClipPtr& clip() const { return clip_; }
  // True when the source holds a clip with this name.
  bool hasClip(std::string_view name) const { return clip_ && clip_->name() == name; }

  void setVolume(float volume);
  float volume() const { return volume_; }
  void setMute(bool mute);
  bool mute() const { return mute_; }
  // Takes effect at the next play().
  void setLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // Plays the clip whenever the source becomes active and enabled (so
  // switching a music source back on starts its music again).
  bool playOnEnable = false;

  // Starts the clip from its beginning (restarting it if it plays) and
  // cancels a pending delayed play.
  void play();
  // The clip once more after `seconds` of game time; a new call replaces a
  // pending one.
  void playDelayed(float seconds);
  // Stops the clip, the one-shots and a pending delayed play.
  void stop();
  // Whether the clip (not a one-shot) is playing; false during a delay.
  bool isPlaying() const;
  // Plays a clip once over whatever the source plays, at the source's volume
  // times `volumeScale`. Overlapping one-shots mix until the channels run
  // out; then the new one is dropped.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // One-shots of this source still sounding.
  int oneShotsPlaying() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Voice {
    int slot = -1;
    unsigned serial = 0;
    float scale = 1;
  };
  bool canPlay() const;
  float effectiveVolume(float scale) const;
  void applyVolume();
  void prune();

  AudioClipPtr clip_;
  float volume_ = 1;
  bool mute_ = false;
  bool loop_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
};

// The first sound source of the kept scene, else of the running one, in
// tree order: where a scene's controller plays its clicks. Null when none.
AudioSource* firstAudioSource();

// The one music stream (see the top).
struct Music {
  // Loops `clip`. The clip already playing keeps playing without a restart;
  // an empty clip changes nothing.
  static void play(const AudioClipPtr& clip);
  static void stop();
  static bool isPlaying();
  static const AudioClipPtr& clip();  // the clip it plays (null after stop)
  static void setMuted(bool muted);
  static bool muted();
  static void setVolume(float volume);
  static float volume();
};

}  // namespace vl
