#pragma once
// Building blocks for synthesising the game's sounds: seeded noise, envelopes,
// filters, band-limited oscillators, reverb, delay, a limiter and a 2:1
// decimator. Everything is mono float in [-1, 1].
//
// Loops: an effect with memory (reverb, delay, limiter) would start a loop
// "cold" and hear a seam where its tail from the loop's end is missing. The
// `...Looped` helpers run the loop through twice and keep the second pass, so
// the first samples hear the tail of the last ones, exactly as on repeat.
//
// Determinism: nothing here reads the clock or a global random source; noise
// comes from `Rng` with a seed the caller picks.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vl::tools::audio {

constexpr double kPi = 3.14159265358979323846;
using Buffer = std::vector<float>;

// xorshift64*: small, fast and the same on every machine.
class Rng {
public:
  explicit Rng(std::uint64_t seed);
  std::uint32_t next();
  float uniform();                   // [0, 1)
  float bipolar();                   // [-1, 1)
  float range(float lo, float hi);   // [lo, hi)

private:
  std::uint64_t state_;
};

double midiToHz(double note);
float dbToGain(float db);
float gainToDb(float gain);

// Envelopes; t in seconds from the start of the sound.
// Smooth (raised-cosine) rise over `attack`, then exponential fall with time
// constant `decay`.
float attackDecay(double t, double attack, double decay);
// Rises over `attack`, falls to `sustain` with time constant `decay`, holds
// until `held`, then falls away with time constant `release`.
float adsr(double t, double held, double attack, double decay, double sustain, double release);

// Biquad sections (RBJ cookbook forms).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
  static Biquad lowpass(double hz, double q, double rate);
  static Biquad highpass(double hz, double q, double rate);
  static Biquad bandpass(double hz, double q, double rate);  // 0 dB at the centre
  static Biquad peaking(double hz, double q, double db, double rate);
  static Biquad highShelf(double hz, double db, double rate);
  float process(float x);
};

// State-variable filter (trapezoidal): stays stable while its cutoff moves
// every sample, which sweeps and wah-like motions need.
struct Svf {
  float ic1 = 0, ic2 = 0;
  struct Out {
    float low, band, high;
  };
  Out process(float x, double hz, double q, double rate);
};

struct OnePole {
  float a = 0, y = 0;
  static OnePole lowpass(double hz, double rate);
  float process(float x);
};

// Band-limited sawtooth (PolyBLEP): no harsh aliasing on bright notes.
struct Saw {
  double phase = 0;
  float next(double hz, double rate);
};

// Schroeder-Moorer room: parallel damped combs into series all-passes.
// `size` 0..1 sets the tail length, `damping` 0..1 darkens it.
class Reverb {
public:
  Reverb(double rate, float size, float damping, double predelaySeconds = 0.02);
  float process(float x);

private:
  struct Comb {
    std::vector<float> line;
    std::size_t at = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t at = 0;
  };
  std::vector<float> pre_;
  std::size_t preAt_ = 0;
  std::vector<Comb> combs_;
  std::vector<AllPass> allPasses_;
  float feedback_, damp_;
  Biquad lowCut_, highCut_;
};

// Echo with a darkening feedback path.
class FeedbackDelay {
public:
  FeedbackDelay(std::size_t samples, float feedback, double toneHz, double rate);
  float process(float x);

private:
  std::vector<float> line_;
  std::size_t at_ = 0;
  float feedback_;
  OnePole tone_;
};

// Buffers.
// Adds `src` * gain into `dst` starting at `at`, growing `dst` when needed.
void mixInto(Buffer& dst, std::span<const float> src, std::size_t at, float gain = 1.0f);
// Adds `src` * gain into the loop `dst` starting at `at` (may be negative or
// past the end); what runs off the end comes in again at the start.
void mixLooped(Buffer& dst, std::span<const float> src, std::ptrdiff_t at, float gain = 1.0f);
float peak(std::span<const float> x);
float rms(std::span<const float> x);
void scale(Buffer& x, float gain);
// Scales so the largest sample sits at `peakDb` dBFS (silence stays silent).
void normalizePeak(Buffer& x, float peakDb);
// Scales down, only when needed, so the peak sits at most at `ceilingDb`
// dBFS: the 2:1 decimation can lift a peak a hair, and a file's rounding (or
// ADPCM's own error) needs a little room on top.
void keepHeadroom(Buffer& x, float ceilingDb);
// Short raised-cosine fades so a clip never starts or stops with a step.
void fadeEdges(Buffer& x, double fadeIn, double fadeOut, double rate);
// Drops the silent end (below `floorDb` under the peak) and fades the rest out.
void trimTail(Buffer& x, float floorDb, double fadeOut, double rate);

// Runs an effect over a loop twice and returns the second pass.
template <class Effect>
Buffer processLooped(std::span<const float> in, Effect&& effect) {
  Buffer out(in.size());
  for (float v : in) (void)effect(v);
  for (std::size_t i = 0; i < in.size(); ++i) out[i] = effect(in[i]);
  return out;
}

// Look-ahead peak limiter: the gain falls smoothly before a peak so nothing
// crosses `ceilingDb`, then recovers over `release` seconds.
Buffer limit(std::span<const float> in, float ceilingDb, double release, double rate, bool looped);

// Halves the sample rate behind a steep linear-phase low-pass (the top of
// the new band is kept, nothing above it folds back). A loop wraps its
// filter around the seam.
Buffer decimate2(std::span<const float> in, bool looped);

}  // namespace vl::tools::audio
