// The backend with no device: it plays nothing but keeps each sound's start
// and length, so sources answer isPlaying() as if they played.
#include <vector>

#include "platform/audio/audio_internal.h"

namespace vl::audio {
namespace {

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend() : slots_(kSourceChannels + 1) {}

  VoiceId start(const StartRequest& r) override {
    if (!r.clip || !r.clip->isValid()) return {};
    const double now = gameTime();
    int slot = -1;
    if (r.music) {
      slot = 0;
    } else {
      for (int i = 1; i <= kSourceChannels && slot < 0; ++i)
        if (!busy(slots_[static_cast<std::size_t>(i)], now)) slot = i;
    }
    if (slot < 0) return {};
    slots_[static_cast<std::size_t>(slot)] = {++serial_, now, r.clip->duration(), r.loop, false};
    return {slot, serial_};
  }
  void stop(VoiceId v) override {
    if (Slot* s = find(v)) s->stopped = true;
  }
  void setVolume(VoiceId, float) override {}
  bool playing(VoiceId v) const override {
    const Slot* s = const_cast<HeadlessBackend*>(this)->find(v);
    return s && busy(*s, gameTime());
  }
  void stopAll() override {
    for (Slot& s : slots_) s.stopped = true;
  }
  bool headless() const override { return true; }

 private:
  struct Slot {
    unsigned serial = 0;
    double start = 0;
    double length = 0;
    bool loop = false;
    bool stopped = true;
  };
  // A clock that went back (a new engine) counts as the sound's start.
  static bool busy(const Slot& s, double now) {
    if (s.stopped) return false;
    return s.loop || now < s.start || now - s.start < s.length;
  }
  Slot* find(VoiceId v) {
    if (v.slot < 0 || v.slot >= static_cast<int>(slots_.size())) return nullptr;
    Slot& s = slots_[static_cast<std::size_t>(v.slot)];
    return s.serial == v.serial ? &s : nullptr;
  }
  std::vector<Slot> slots_;
  unsigned serial_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace vl::audio
