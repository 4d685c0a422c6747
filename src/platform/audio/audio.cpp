#include "platform/audio/audio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/audio/audio_internal.h"
#include "platform/core/engine.h"
#include "platform/core/tasks.h"
#include "platform/os/log.h"
#include "platform/core/resources.h"

namespace vl {
namespace audio {
namespace {

// The record keeps the newest starts; a long real run drops the oldest half
// when it fills.
constexpr std::size_t kRecordLimit = 20000;

// "Sounds/Click.wav" under the resource root becomes "Sounds/Click". A file outside the root,
// whose relative path starts with "..", keeps only its bare file name.
std::string resourceName(const std::filesystem::path& file) {
  std::filesystem::path rel = file.lexically_relative(Resources::root());
  if (rel.empty() || *rel.begin() == "..") rel = file.filename();
  return rel.replace_extension().generic_string();
}

// Muted and volume outlast Music::stop() and apply to the next clip; only shutdownAudio() returns
// them to their defaults.
struct MusicState {
  AudioClipPtr clip;
  VoiceId voice;
  bool muted = false;
  float volume = 1;
};

// Declared in the order they must end at exit: clips and the stream before
// the device they were made for.
struct State {
  std::unique_ptr<Backend> device = makeHeadlessBackend();
  MusicState music;
  ResourceCache<AudioClip> clips{ResourceKind::sound, [](const std::filesystem::path& file) {
                                   return AudioClip::load(file.string(), resourceName(file));
                                 }};
  std::vector<PlayRecord> record;
  // Clips being loaded by prefetchClips, by path.
  std::unordered_map<std::string, TaskId> onTheirWay;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

Backend& backend() { return *state().device; }

// Also the headless backend's clock. With no engine it stands at 0, so a sound with a length never
// runs out there until it is stopped.
double gameTime() { return hasEngine() ? engine().time().time : 0.0; }

void record(const AudioClip& clip, std::string_view source, PlayKind kind, bool audible) {
  auto& r = state().record;
  // At 20000 entries the oldest 10000 go before the new one is added, leaving 10001, so
  // countPlayed() counts only the starts still kept.
  if (r.size() >= kRecordLimit) r.erase(r.begin(), r.begin() + kRecordLimit / 2);
  r.push_back({clip.name(), gameTime(), std::string(source), kind, audible});
}

AudioClipPtr clip(std::string_view path) {
  auto& onTheirWay = state().onTheirWay;
  if (const auto it = onTheirWay.find(std::string(path)); it != onTheirWay.end()) {
    // As a model on its way (model_instance.h): a load still running on a
    // worker is not waited for but made here.
    if (!completeTaskUnlessRunning(it->second)) onTheirWay.erase(std::string(path));  // loaded below
  }
  return state().clips.get(path);
}

void prefetchClips(std::span<const std::string_view> paths) {
  if (taskWorkerCount() == 0) return;  // clip() loads them when asked
  auto& s = state();
  for (std::string_view p : paths) {
    const std::string key(p);
    if (s.clips.contains(key) || s.onTheirWay.contains(key)) continue;
    auto file = Resources::locate(p, ResourceKind::sound);
    if (!file) continue;  // left to clip(), which reports it
    s.onTheirWay[key] = runAppTask(
        [file = *file, name = resourceName(*file)] { return AudioClip::load(file.string(), name); },
        [key](AudioClip loaded) {
          state().onTheirWay.erase(key);
          state().clips.insert(key, std::make_shared<const AudioClip>(std::move(loaded)));
        });
  }
}

void clearClips() {
  auto& s = state();
  for (const auto& entry : s.onTheirWay) cancelTask(entry.second);
  s.onTheirWay.clear();
  s.clips.clear();
}

const std::vector<PlayRecord>& played() { return state().record; }
void clearPlayed() { state().record.clear(); }
int countPlayed(std::string_view clipName) {
  const auto& r = state().record;
  return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const PlayRecord& p) { return p.clip == clipName; }));
}

bool headless() { return backend().headless(); }

}  // namespace audio

void initAudio(bool headless) {
  auto& s = audio::state();
  s.device->stopAll();
  s.music.voice = {};
  s.device.reset();  // the old device closes before the new one opens
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const bool wantDevice = !headless && !(driver && std::string_view(driver) == "dummy");
  if (wantDevice) s.device = audio::makeDeviceBackend();
  // A device that failed to open has said so in its own line.
  if (!s.device && wantDevice) {
    s.device = audio::makeHeadlessBackend();
  } else if (!s.device) {
    s.device = audio::makeHeadlessBackend();
    log::debug("Audio", "headless: sounds are recorded, not played");
  } else {
    log::debug("Audio", "sound device open at 44100 Hz");
  }
  // The stream carries on over the change of device.
  if (s.music.clip) {
    AudioClipPtr current = std::move(s.music.clip);
    Music::play(current);
  }
}

// The headless backend inherits a pauseAll() that does nothing; its sounds advance with gameTime()
// alone.
void pauseAudio(bool paused) { audio::state().device->pauseAll(paused); }

void shutdownAudio() {
  auto& s = audio::state();
  s.device->stopAll();
  s.music = {};
  audio::clearClips();
  s.record.clear();
  s.device = audio::makeHeadlessBackend();
}

// --- Music ---------------------------------------------------------------------

void Music::play(const AudioClipPtr& clip) {
  auto& m = audio::state().music;
  if (!clip || !clip->isValid()) {
    log::debug("Audio", "music: empty clip, nothing changes");
    return;
  }
  // Compares names, not pointers, so a reloaded copy of the same clip does not restart the stream.
  if (m.clip && m.clip->name() == clip->name() && isPlaying()) return;
  audio::backend().stop(m.voice);
  // The backend receives a raw pointer, so this reference keeps the samples alive while they play.
  // It stays even if the start fails, and a later play() of the same clip then tries again.
  m.clip = clip;
  const float volume = m.muted ? 0.0f : m.volume;
  m.voice = audio::backend().start({clip.get(), volume, true, true});
  if (m.voice.valid()) audio::record(*clip, "music", audio::PlayKind::music, volume > 0);
}

void Music::stop() {
  auto& m = audio::state().music;
  audio::backend().stop(m.voice);
  m.voice = {};
  m.clip.reset();
}

bool Music::isPlaying() { return audio::backend().playing(audio::state().music.voice); }
const AudioClipPtr& Music::clip() { return audio::state().music.clip; }

void Music::setMuted(bool muted) {
  auto& m = audio::state().music;
  // The volume itself is left alone: at 0.4, muting sends 0 to the backend and unmuting sends 0.4
  // again.
  m.muted = muted;
  audio::backend().setVolume(m.voice, muted ? 0.0f : m.volume);
}
bool Music::muted() { return audio::state().music.muted; }

void Music::setVolume(float volume) {
  auto& m = audio::state().music;
  m.volume = std::clamp(volume, 0.0f, 1.0f);
  audio::backend().setVolume(m.voice, m.muted ? 0.0f : m.volume);
}
float Music::volume() { return audio::state().music.volume; }

}  // namespace vl
