/*
 * Makes and shapes mono float sound: noise and sawtooth sources, envelopes, filters, a reverb, an
 * echo, and operations on whole buffers. Sources, filters and effects work one sample per call and
 * carry their memory to the next call, so samples must go through in order and each separate
 * signal needs its own object. Biquad factories work out coefficients once in double, and
 * process() then runs on the stored floats. Buffer functions build on one another: peak() measures
 * for normalizing, trimming and headroom. limit() and decimate2() return new buffers and can treat
 * their input as a loop, letting the samples at the seam see the other end.
 */
#include "common/audio_dsp.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include "common/portable_math.h"

namespace vl::tools::audio {

Rng::Rng(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
  // Zero is a fixed point of the shifts in next(), so a zero state would give zeros for ever.
  if (state_ == 0) state_ = 0x1234567ull;
  for (int i = 0; i < 4; ++i) next();
}

std::uint32_t Rng::next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215/16777216, so
// rounding can't bring it up to 1.
float Rng::uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
float Rng::bipolar() { return uniform() * 2.0f - 1.0f; }
float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

// Note 69 is 440 Hz and twelve steps double it: note 81 gives 880.
double midiToHz(double note) { return 440.0 * pm::pow(2.0, (note - 69.0) / 12.0); }
float dbToGain(float db) { return pm::pow(10.0f, db / 20.0f); }
// The floor keeps log10 away from zero, so silence reads as -180 dB.
float gainToDb(float gain) { return 20.0f * pm::log10(std::max(gain, 1e-9f)); }

float attackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  // With an attack of 0 this branch is never taken, so nothing divides by zero and the sound
  // starts at full level. Both formulas give 1 at t == attack, so the curve has no step there.
  if (t < attack) return static_cast<float>(0.5 - 0.5 * pm::cos(kPi * t / attack));
  return static_cast<float>(pm::exp(-(t - attack) / decay));
}

float adsr(double t, double held, double attack, double decay, double sustain, double release) {
  // The level as if the note were never let go. The release below starts from before(held), so a
  // note released in mid-attack falls from the level it had reached, without a jump.
  auto before = [&](double u) {
    if (u < 0) return 0.0;
    if (u < attack) return 0.5 - 0.5 * pm::cos(kPi * u / attack);
    return sustain + (1.0 - sustain) * pm::exp(-(u - attack) / decay);
  };
  if (t < held) return static_cast<float>(before(t));
  return static_cast<float>(before(held) * pm::exp(-(t - held) / release));
}

namespace {
struct Rbj {
  double cw, sw, alpha;
};
Rbj rbj(double hz, double q, double rate) {
  // The clamp keeps w below pi, so sin(w), and with it alpha for a positive q, stays above zero.
  const double w = 2.0 * kPi * std::clamp(hz, 1.0, rate * 0.49) / rate;
  return {pm::cos(w), pm::sin(w), pm::sin(w) / (2.0 * q)};
}
// Divides everything by a0, so process() can leave that coefficient out. The delay state keeps its
// zero defaults.
Biquad make(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = static_cast<float>(b0 / a0);
  f.b1 = static_cast<float>(b1 / a0);
  f.b2 = static_cast<float>(b2 / a0);
  f.a1 = static_cast<float>(a1 / a0);
  f.a2 = static_cast<float>(a2 / a0);
  return f;
}
}  // namespace

Biquad Biquad::lowpass(double hz, double q, double rate) {
  const auto [cw, sw, al] = rbj(hz, q, rate);
  (void)sw;
  // At 0 Hz the numerator and denominator both sum to 2 - 2cw, so a steady level passes at gain 1.
  return make((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + al, -2 * cw, 1 - al);
}
Biquad Biquad::highpass(double hz, double q, double rate) {
  const auto [cw, sw, al] = rbj(hz, q, rate);
  (void)sw;
  return make((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + al, -2 * cw, 1 - al);
}
Biquad Biquad::bandpass(double hz, double q, double rate) {
  const auto [cw, sw, al] = rbj(hz, q, rate);
  (void)sw;
  return make(al, 0, -al, 1 + al, -2 * cw, 1 - al);
}
Biquad Biquad::peaking(double hz, double q, double db, double rate) {
  const auto [cw, sw, al] = rbj(hz, q, rate);
  (void)sw;
  // Divided by 40, not 20: a is the square root of the linear gain, and the ratio of the two al
  // terms, al * a over al / a, squares it again at the centre. At 0 dB a is 1 and the filter
  // passes its input unchanged.
  const double a = pm::pow(10.0, db / 40.0);
  return make(1 + al * a, -2 * cw, 1 - al * a, 1 + al / a, -2 * cw, 1 - al / a);
}
Biquad Biquad::highShelf(double hz, double db, double rate) {
  const auto [cw, sw, al] = rbj(hz, 0.7071, rate);
  (void)al;
  const double a = pm::pow(10.0, db / 40.0);
  // Equals 2 * sqrt(a) * alpha for a q of 1/sqrt(2), which is why al goes unused.
  const double k = 2.0 * std::sqrt(a) * sw / 2.0 * std::sqrt(2.0);
  return make(a * ((a + 1) + (a - 1) * cw + k), -2 * a * ((a - 1) + (a + 1) * cw),
              a * ((a + 1) + (a - 1) * cw - k), (a + 1) - (a - 1) * cw + k,
              2 * ((a - 1) - (a + 1) * cw), (a + 1) - (a - 1) * cw - k);
}
float Biquad::process(float x) {
  const float y = b0 * x + z1;
  // z1 must take the old z2 before the next line overwrites it.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return y;
}

Svf::Out Svf::process(float x, double hz, double q, double rate) {
  // Coefficients are worked out afresh on each call, so hz and q may change from sample to sample.
  // tan() runs off to infinity at half the rate, hence the clamp just below it. q must not be
  // zero.
  const double g = pm::tan(kPi * std::clamp(hz, 5.0, rate * 0.48) / rate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = x - ic2;
  const double v1 = a1 * ic1 + a2 * v3;
  const double v2 = ic2 + a2 * ic1 + a3 * v3;
  // Both states move only after v1 and v2 are known, since each of those needs the old pair.
  ic1 = static_cast<float>(2 * v1 - ic1);
  ic2 = static_cast<float>(2 * v2 - ic2);
  // The outputs add back up to the input: low + k * band + high = x.
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k * v1 - v2)};
}

OnePole OnePole::lowpass(double hz, double rate) {
  OnePole f;
  f.a = static_cast<float>(1.0 - pm::exp(-2.0 * kPi * hz / rate));
  return f;
}
float OnePole::process(float x) {
  y += a * (x - y);
  return y;
}

float Saw::next(double hz, double rate) {
  const double dt = hz / rate;
  // Rounds off the jump over one sample on either side of the wrap. At phase 0 it returns -1, so v
  // is -1 + 1 = 0, the middle of the jump; just before phase 1 it nears +1 and v again nears 0.
  auto blep = [dt](double t) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
      t = (t - 1.0) / dt;
      return t * t + t + t + 1.0;
    }
    return 0.0;
  };
  const double v = 2.0 * phase - 1.0 - blep(phase);
  phase += dt;
  // One subtraction is enough only while hz stays below rate.
  if (phase >= 1.0) phase -= 1.0;
  return static_cast<float>(v);
}

Reverb::Reverb(double rate, float size, float damping, double predelaySeconds)
    : feedback_(0.70f + 0.28f * std::clamp(size, 0.0f, 1.0f)),
      damp_(0.05f + 0.6f * std::clamp(damping, 0.0f, 1.0f)),
      lowCut_(Biquad::highpass(220.0, 0.7, rate)),
      highCut_(Biquad::lowpass(7000.0, 0.7, rate)) {
  // Line lengths are given in samples at 44.1 kHz and scaled, so the delay times hold at other
  // rates: 1201 samples is about 27 ms, and becomes 600 at 22050 Hz.
  const double k = rate / 44100.0;
  pre_.assign(std::max<std::size_t>(1, static_cast<std::size_t>(predelaySeconds * rate)), 0.0f);
  for (int len : {1201, 1277, 1361, 1433, 1499, 1579, 1637, 1709}) {
    Comb c;
    c.line.assign(static_cast<std::size_t>(len * k), 0.0f);
    combs_.push_back(std::move(c));
  }
  for (int len : {557, 433, 347, 229}) {
    AllPass a;
    a.line.assign(static_cast<std::size_t>(len * k), 0.0f);
    allPasses_.push_back(std::move(a));
  }
}

float Reverb::process(float x) {
  const float in = lowCut_.process(x);
  // Reading before writing the same slot makes the delay exactly pre_.size() samples. The
  // constructor keeps at least one, so the modulo is defined.
  const float delayed = pre_[preAt_];
  pre_[preAt_] = in;
  preAt_ = (preAt_ + 1) % pre_.size();

  float sum = 0;
  for (Comb& c : combs_) {
    const float out = c.line[c.at];
    // A one-pole low-pass inside the loop: highs lose more than lows on each trip round. feedback_
    // runs from 0.70 to 0.98, below 1, so the tail dies away.
    c.store = out + damp_ * (c.store - out);
    c.line[c.at] = delayed * 0.03f + c.store * feedback_;
    c.at = (c.at + 1) % c.line.size();
    sum += out;
  }
  for (AllPass& a : allPasses_) {
    const float buffered = a.line[a.at];
    a.line[a.at] = sum + buffered * 0.5f;
    a.at = (a.at + 1) % a.line.size();
    // Comes last because the line above must store this stage's input, not its output.
    sum = buffered - sum * 0.5f;
  }
  // Only the reverberated signal comes back; the caller mixes in the dry one.
  return highCut_.process(sum);
}

FeedbackDelay::FeedbackDelay(std::size_t samples, float feedback, double toneHz, double rate)
    : line_(std::max<std::size_t>(1, samples), 0.0f),
      feedback_(feedback),
      tone_(OnePole::lowpass(toneHz, rate)) {}

float FeedbackDelay::process(float x) {
  const float out = line_[at_];
  // The filter sits only in the feedback path: the first echo returns unfiltered and each repeat
  // passes through it once more. The dry input is not part of the output.
  line_[at_] = x + tone_.process(out) * feedback_;
  at_ = (at_ + 1) % line_.size();
  return out;
}

void mixInto(Buffer& dst, std::span<const float> src, std::size_t at, float gain) {
  // Growing may move the storage, so src must not be a view into dst.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void mixLooped(Buffer& dst, std::span<const float> src, std::ptrdiff_t at, float gain) {
  assert(!dst.empty() && "a loop needs a length");
  const auto n = static_cast<std::ptrdiff_t>(dst.size());
  // The remainder keeps the sign of at, so n is added once: with n = 10, at = -3 gives -3, then 7.
  // A src longer than the loop wraps as often as it needs to.
  std::ptrdiff_t pos = ((at % n) + n) % n;
  for (float v : src) {
    dst[static_cast<std::size_t>(pos)] += v * gain;
    if (++pos == n) pos = 0;
  }
}

float peak(std::span<const float> x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::fabs(v));
  return p;
}

float rms(std::span<const float> x) {
  // Avoids 0 / 0.
  if (x.empty()) return 0;
  double s = 0;
  for (float v : x) s += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(s / static_cast<double>(x.size())));
}

void scale(Buffer& x, float gain) {
  for (float& v : x) v *= gain;
}

void normalizePeak(Buffer& x, float peakDb) {
  const float p = peak(x);
  if (p > 0) scale(x, dbToGain(peakDb) / p);
}

void fadeEdges(Buffer& x, double fadeIn, double fadeOut, double rate) {
  const auto n = x.size();
  const auto in = std::min(n, static_cast<std::size_t>(fadeIn * rate));
  const auto out = std::min(n, static_cast<std::size_t>(fadeOut * rate));
  // The half-sample offset makes the fade symmetric: over 2 samples the gains are about 0.146 and
  // 0.854. Where the two fades overlap in a short clip, both gains apply.
  for (std::size_t i = 0; i < in; ++i)
    x[i] *= static_cast<float>(0.5 - 0.5 * pm::cos(kPi * (i + 0.5) / in));
  for (std::size_t i = 0; i < out; ++i)
    x[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * pm::cos(kPi * (i + 0.5) / out));
}

void trimTail(Buffer& x, float floorDb, double fadeOut, double rate) {
  // The floor is relative to the buffer's own peak. In an all-zero buffer it is 0, which no sample
  // is below, so the length stays.
  const float floor = peak(x) * dbToGain(floorDb);
  std::size_t end = x.size();
  while (end > 0 && std::fabs(x[end - 1]) < floor) --end;
  // Keeps 5 ms after the last loud sample, without growing the buffer. The fade must follow the
  // cut to land on the new end.
  x.resize(std::min(x.size(), end + static_cast<std::size_t>(0.005 * rate)));
  fadeEdges(x, 0.0, fadeOut, rate);
}

Buffer limit(std::span<const float> in, float ceilingDb, double release, double rate, bool looped) {
  const float ceiling = dbToGain(ceilingDb);
  const auto n = in.size();
  const auto look = std::max<std::size_t>(1, static_cast<std::size_t>(0.005 * rate));
  Buffer x;
  if (looped) {
    // The middle copy has the loop's real neighbours on both sides: the backward pass sees the
    // next start and the forward pass the previous end.
    for (int copy = 0; copy < 3; ++copy) x.insert(x.end(), in.begin(), in.end());
  } else {
    x.assign(in.begin(), in.end());
    x.resize(n + look, 0.0f);
  }
  const auto m = x.size();
  // The gain each sample needs, then a smooth dip ahead of every peak...
  std::vector<float> g(m);
  float ahead = 1.0f;
  // Runs backwards so that each sample knows the peaks after it. With a ceiling of 0.5, a sample
  // of 1.0 needs gain 0.5; with look at 220, the sample before it may have at most about 0.502,
  // and so on back towards 1.
  for (std::size_t i = m; i-- > 0;) {
    const float a = std::fabs(x[i]);
    const float need = a > ceiling ? ceiling / a : 1.0f;
    ahead = std::min(need, ahead + (1.0f - ahead) / static_cast<float>(look));
    g[i] = ahead;
  }
  // ...and a slow recovery after it.
  const auto rel = static_cast<float>(1.0 / std::max(1.0, release * rate));
  float held = 1.0f;
  for (std::size_t i = 0; i < m; ++i) {
    // held never exceeds g[i], which never exceeds the gain the sample needs, so the recovery
    // can't lift a peak over the ceiling.
    held = std::min(g[i], held + (1.0f - held) * rel);
    x[i] *= held;
  }
  const std::size_t from = looped ? n : 0;
  return Buffer(x.begin() + static_cast<std::ptrdiff_t>(from),
                x.begin() + static_cast<std::ptrdiff_t>(from + n));
}

void keepHeadroom(Buffer& x, float ceilingDb) {
  const float p = peak(x);
  if (p > dbToGain(ceilingDb)) scale(x, dbToGain(ceilingDb) / p);
}

Buffer decimate2(std::span<const float> in, bool looped) {
  assert((!looped || in.size() % 2 == 0) && "a loop halves only from an even length");
  // Blackman-windowed sinc cutting at 0.227 of the input rate (10 kHz at
  // 44.1 kHz), so the new band's top octave stays clean.
  constexpr int kTaps = 127;
  constexpr int kHalf = kTaps / 2;
  constexpr double kCut = 0.2268;
  // Built on the first call and shared by later ones. Dividing by the sum makes the taps add up to
  // 1, so a steady level keeps its value.
  static const std::vector<float> taps = [] {
    std::vector<double> h(kTaps);
    double sum = 0;
    for (int k = 0; k < kTaps; ++k) {
      const double m = k - kHalf;
      // The sinc is 0 / 0 at its centre; 2 * kCut is its limit there.
      const double sinc = m == 0 ? 2 * kCut : pm::sin(2 * kPi * kCut * m) / (kPi * m);
      const double w = 0.42 - 0.5 * pm::cos(2 * kPi * k / (kTaps - 1)) +
                       0.08 * pm::cos(4 * kPi * k / (kTaps - 1));
      h[static_cast<std::size_t>(k)] = sinc * w;
      sum += sinc * w;
    }
    std::vector<float> out(kTaps);
    for (int k = 0; k < kTaps; ++k)
      out[static_cast<std::size_t>(k)] = static_cast<float>(h[static_cast<std::size_t>(k)] / sum);
    return out;
  }();
  // Pad both sides (with the loop's other end, or silence) so the filter
  // never needs to look outside the buffer.
  const std::size_t n = in.size();
  Buffer padded(n + 2 * kHalf, 0.0f);
  std::copy(in.begin(), in.end(), padded.begin() + kHalf);
  if (looped && n > 0) {
    for (std::size_t k = 0; k < static_cast<std::size_t>(kHalf); ++k) {
      // The modulo lets a loop shorter than the filter's half wrap several times: with n = 10, k =
      // 12 reads in[7].
      padded[kHalf - 1 - k] = in[(n - 1 - k % n)];
      padded[kHalf + n + k] = in[k % n];
    }
  }
  // An odd length rounds down: 5 samples give 2.
  Buffer out(n / 2);
  for (std::size_t o = 0; o < out.size(); ++o) {
    const float* x = padded.data() + 2 * o;  // centre at padded[2o + kHalf]
    float acc = 0;
    for (int k = 0; k < kTaps; ++k) acc += taps[static_cast<std::size_t>(k)] * x[k];
    out[o] = acc;
  }
  return out;
}

}  // namespace vl::tools::audio
