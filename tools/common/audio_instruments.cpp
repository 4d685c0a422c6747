/*
 * Renders single notes, one function per instrument, by computing a fresh buffer sample by sample
 * from the note's frequency, hold time and velocity. The struck and plucked voices build a short
 * table of partials and hand it to one shared additive loop, while the other tonal voices run
 * their own loop over an envelope and oscillators. Drums have a fixed length whatever the hold
 * time, and finish in a helper that rescales the whole buffer. The only state carried between
 * calls is the caller's Rng, so the number and order of draws in a voice also shape what the same
 * Rng gives to later notes.
 */
#include "common/audio_instruments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include "common/portable_math.h"

namespace vl::tools::audio {
namespace {

// Sine of a phase in cycles, from a table: far below audibility in error and
// many times faster than std::sin, which FM needs for every sample.
float sinCycles(double cycles) {
  constexpr int kSize = 4096;
  // One entry more than kSize, so that interpolating from step 4095 has a right-hand neighbour. It
  // is built once, on first use, and C++ guards that initialisation when several render threads
  // arrive together.
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) t[static_cast<std::size_t>(i)] = static_cast<float>(pm::sin(2 * kPi * i / kSize));
    return t;
  }();
  // Only the fractional part of the phase matters, and floor makes negative phases wrap as well:
  // -0.25 cycles becomes 0.75, which is table step 3072.
  const double f = (cycles - std::floor(cycles)) * kSize;
  const auto i = static_cast<std::size_t>(f);
  const float frac = static_cast<float>(f - static_cast<double>(i));
  return table[i] + (table[i + 1] - table[i]) * frac;
}

// One sine of an additive voice. The ratio multiplies the note's frequency, amp is the level at
// the strike, and after tau seconds the level has fallen to 1/e of it, about 37%.
struct Partial {
  double ratio;
  float amp;
  double tau;  // decay time constant, seconds
};

// Sum of decaying sine partials; partials above the band are left out.
Buffer additive(const NoteParams& n, double rate, std::span<const Partial> partials, double attack,
                double release, double maxSeconds) {
  const double held = std::min(n.held, maxSeconds);
  double longest = 0;
  for (const Partial& p : partials) longest = std::max(longest, p.tau);
  // Five release constants leave under 1% of the level at key-up, so cutting there is hardly
  // heard.
  const double len = std::min(maxSeconds, held + release * 5.0) + 0.01;
  // A partial is down about 61 dB after seven time constants, so a short-lived sound ends before
  // its key does. A glockenspiel note held 0.25 s gets min(2.76, 6.30) = 2.76 s.
  const double total = std::min(len, longest * 7.0 + attack);
  Buffer out(static_cast<std::size_t>(total * rate), 0.0f);
  for (const Partial& p : partials) {
    const double hz = n.hz * p.ratio;
    // The margin below half the sample rate prevents aliasing: at 48000 Hz, partials above 21600
    // Hz are dropped.
    if (hz > rate * 0.45) continue;
    const double dphi = hz / rate;
    // Multiplying by a constant factor each sample gives an exponential decay without calling exp
    // in the inner loop. After tau * rate samples the product is 1/e.
    const double decayPerSample = pm::exp(-1.0 / (p.tau * rate));
    const double relPerSample = pm::exp(-1.0 / (release * rate));
    double env = p.amp;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      // A raised cosine lifts the level from 0 to 1, passing 0.5 halfway through the attack, so
      // the note starts without a click.
      const double a = t < attack ? 0.5 - 0.5 * pm::cos(kPi * t / attack) : 1.0;
      // The phase is worked out from the sample index, not summed, so rounding errors do not build
      // up over a long note.
      out[i] += static_cast<float>(a * env) * sinCycles(dphi * static_cast<double>(i));
      // After key-up both factors apply, so the release speeds up the natural decay and does not
      // replace it.
      env *= t < held ? decayPerSample : decayPerSample * relPerSample;
    }
  }
  return out;
}

// Percussion voices are shaped noise whose raw level depends on the filters;
// each hit is set to a known peak so a track's gain reads as its level.
Buffer hit(Buffer x, float velocity) {
  // Must come last, because any later filter or gain would move the peak. normalizePeak takes
  // decibels: velocity 0.5 asks for a peak of 0.4, about -8 dB. The velocity factors inside the
  // drum loops therefore do not set the final level.
  normalizePeak(x, gainToDb(0.8f * velocity));
  return x;
}

Buffer noiseBurst(std::size_t count, Rng& rng) {
  Buffer b(count);
  for (float& v : b) v = rng.bipolar();
  return b;
}

}  // namespace

Buffer electricPiano(const NoteParams& n, double rate, Rng&) {
  // Capping the hold bounds the buffer however long the score holds the note.
  const double held = std::min(n.held, 4.0);
  const double release = 0.18;
  // Higher notes die sooner: 1.6 s at 262 Hz becomes about 1.26 s an octave up. With a sustain of
  // 0, this decay alone shapes a held note.
  const double decay = 1.6 * pm::pow(262.0 / n.hz, 0.35);
  const double len = held + release * 5.0;
  Buffer out(static_cast<std::size_t>(len * rate));
  const float v = n.velocity;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = adsr(t, held, 0.003, decay, 0.0, release);
    // The modulation index in radians, which sets the brightness. At full velocity it starts at
    // 2.0 and sinks towards 0.2, so hard notes open bright and mellow out. The next lines divide
    // it by 2 pi because sinCycles counts in cycles.
    const double index = (0.5 + 1.3 * v) * pm::exp(-t / 0.4) + 0.2;
    const double ph = n.hz * t;
    float y = sinCycles(ph + index / (2 * kPi) * sinCycles(ph));
    // The tine's bell-like strike: a high modulator that dies in a blink.
    y += 0.3f * v * pm::exp(static_cast<float>(-t / 0.025)) *
         sinCycles(ph + 0.25 * sinCycles(ph * 14.0));
    // A hair of detune gives the slow shimmer of a real instrument.
    y += 0.12f * sinCycles(ph * 1.0013 + 0.3);
    // Velocity 0 would still sound at 55% of the full level, so soft notes stay present while tone
    // colour carries much of the difference.
    out[i] = 0.55f * env * y * (0.55f + 0.45f * v);
  }
  return out;
}

Buffer glockenspiel(const NoteParams& n, double rate, Rng&) {
  const float v = n.velocity;
  // The overtones are not whole multiples of the root, which gives the metallic ring. Their levels
  // follow velocity and the root's does not, so a soft strike is nearly a pure sine.
  const Partial partials[] = {
      {1.0, 0.6f, 0.9}, {2.76, 0.22f * v, 0.35}, {5.40, 0.10f * v, 0.16}, {8.93, 0.04f * v, 0.08}};
  return additive(n, rate, partials, 0.0015, 0.5, 3.0);
}

Buffer celesta(const NoteParams& n, double rate, Rng&) {
  const float v = n.velocity;
  // Nearly harmonic ratios and a 4 ms attack make this gentler than the glockenspiel, which takes
  // 1.5 ms.
  const Partial partials[] = {
      {1.0, 0.6f, 0.7}, {2.0, 0.24f * v, 0.3}, {3.0, 0.09f * v, 0.15}, {4.1, 0.06f * v, 0.06}};
  return additive(n, rate, partials, 0.004, 0.35, 2.5);
}

Buffer marimba(const NoteParams& n, double rate, Rng& rng) {
  const float v = n.velocity;
  // The ring shortens with pitch, from 0.42 s at 220 Hz to about 0.31 s at 440 Hz. The overtones
  // take fixed shares of it.
  const double tau = 0.42 * pm::pow(220.0 / n.hz, 0.45);
  const Partial partials[] = {
      {1.0, 0.7f, tau}, {3.93, 0.2f * v, tau * 0.22}, {9.2, 0.05f * v, tau * 0.08}};
  Buffer out = additive(n, rate, partials, 0.001, 0.12, 2.0);
  // Mallet contact: a tiny dull knock.
  Buffer knock = noiseBurst(static_cast<std::size_t>(0.006 * rate), rng);
  Biquad lp = Biquad::lowpass(2500.0, 0.7, rate);
  // Bounded by both buffers, since the knock and the tone are sized separately. At the knock's
  // end, 6 ms in, its envelope is down to about 2%.
  for (std::size_t i = 0; i < knock.size() && i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] += 0.08f * v * lp.process(knock[i]) * static_cast<float>(pm::exp(-t / 0.0015));
  }
  return out;
}

Buffer harpPluck(const NoteParams& n, double rate, Rng&) {
  const float v = n.velocity;
  const double tau = 1.1 * pm::pow(262.0 / n.hz, 0.5);
  std::array<Partial, 10> partials{};
  for (int k = 1; k <= 10; ++k) {
    // Each step up the series multiplies the level by 0.55 to 0.9 depending on velocity, on top of
    // the 1/k^1.3 slope. At velocity 1 the second partial gets 0.55 * 0.9 / 2.46, about 0.20.
    const float bright = pm::pow(0.55f + 0.35f * v, static_cast<float>(k - 1));
    partials[static_cast<std::size_t>(k - 1)] = {
        static_cast<double>(k), 0.55f * bright / pm::pow(static_cast<float>(k), 1.3f),
        tau / (1.0 + 0.7 * (k - 1))};
  }
  return additive(n, rate, partials, 0.0015, 0.25, 3.0);
}

Buffer softPad(const NoteParams& n, double rate, Rng& rng) {
  const double held = std::min(n.held, 8.0);
  const double release = 0.45;
  const double len = held + release * 5.0;
  Buffer out(static_cast<std::size_t>(len * rate));
  Saw saws[3];
  // Random starting phases keep the three saws from lining up the same way on every note. These
  // three draws and the one for the filter sweep are the only ones here.
  for (Saw& s : saws) s.phase = rng.uniform();
  // The second and third saws sit 7 cents above and 8 cents below the note, so they beat slowly
  // against the first.
  const double detune[3] = {1.0, pm::pow(2.0, 7.0 / 1200.0), pm::pow(2.0, -8.0 / 1200.0)};
  Svf filter;
  const double lfoPhase = rng.uniform();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = adsr(t, held, 0.35, 1.2, 0.75, release);
    float y = 0;
    for (int k = 0; k < 3; ++k) y += saws[k].next(n.hz * detune[k], rate);
    // The cutoff sways by 15% over four seconds. At velocity 1 that is 1360 to 1840 Hz, but the
    // limit below follows the pitch: a 110 Hz note stays at or under 1060 Hz.
    const double cutoff = (700.0 + 900.0 * n.velocity) *
                          (1.0 + 0.15 * pm::sin(2 * kPi * (0.25 * t + lfoPhase)));
    out[i] = 0.16f * env * filter.process(y, std::min(cutoff, n.hz * 6.0 + 400.0), 0.6, rate).low;
  }
  return out;
}

Buffer roundBass(const NoteParams& n, double rate, Rng&) {
  const double held = std::min(n.held, 4.0);
  const double release = 0.035;
  const double len = held + release * 6.0;
  Buffer out(static_cast<std::size_t>(len * rate));
  const float v = n.velocity;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = adsr(t, held, 0.004, 0.25, 0.6, release);
    const double ph = n.hz * t;
    // Overtones carry the line on small speakers that cannot play the root.
    const float bite = static_cast<float>(pm::exp(-t / 0.06));
    float y = sinCycles(ph) + (0.32f + 0.25f * bite * v) * sinCycles(2 * ph) +
              (0.1f + 0.15f * bite * v) * sinCycles(3 * ph) + 0.05f * bite * sinCycles(4 * ph);
    // Soft clipping rounds the peaks. Dividing by tanh(1.3) maps an input of 1 back to 1.
    y = pm::tanh(1.3f * y) / pm::tanh(1.3f);
    out[i] = 0.6f * env * y * (0.6f + 0.4f * v);
  }
  return out;
}

Buffer fluteLead(const NoteParams& n, double rate, Rng& rng) {
  const double held = std::min(n.held, 4.0);
  const double release = 0.09;
  const double len = held + release * 6.0;
  Buffer out(static_cast<std::size_t>(len * rate));
  // The breath noise is centred an octave above the note, held to 0.4 of the sample rate so that
  // the filter stays below half of it.
  Biquad breathFilter = Biquad::bandpass(std::min(n.hz * 2.0, rate * 0.4), 1.5, rate);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float env = adsr(t, held, 0.035, 0.6, 0.8, release);
    // Vibrato grows in only on held notes, as a player would do it.
    const double depth = 0.0045 * std::clamp((t - 0.25) / 0.4, 0.0, 1.0);
    // The phase is summed because the frequency changes: multiplying a varying frequency by t
    // would bend the pitch more and more as the note goes on. Full depth, reached at 0.65 s, is
    // about 8 cents either way.
    phase += n.hz * (1.0 + depth * pm::sin(2 * kPi * 5.2 * t)) / rate;
    float y = sinCycles(phase) + 0.24f * sinCycles(2 * phase + 0.1) + 0.12f * sinCycles(3 * phase) +
              0.05f * sinCycles(4 * phase + 0.3);
    const float breath = breathFilter.process(rng.bipolar()) * (0.05f + 0.25f * pm::exp(static_cast<float>(-t / 0.05)));
    out[i] = 0.45f * env * (y + breath) * (0.6f + 0.4f * n.velocity);
  }
  return out;
}

Buffer kickDrum(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.42 * rate));
  double phase = 0;
  Biquad clickFilter = Biquad::lowpass(1800.0, 0.7, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch drops from 162 Hz towards 52 Hz, so the phase is accumulated. The note's own hz is
    // not used.
    phase += (52.0 + 110.0 * pm::exp(-t / 0.028)) / rate;
    const float body = sinCycles(phase) * attackDecay(t, 0.001, 0.16);
    // A soft knock up where phone speakers can play it.
    const float knock = 0.18f * sinCycles(phase * 2.0) * static_cast<float>(pm::exp(-t / 0.04));
    const float click = 0.08f * clickFilter.process(rng.bipolar()) * static_cast<float>(pm::exp(-t / 0.002));
    out[i] = 0.85f * n.velocity * (body + knock + click);
  }
  return hit(std::move(out), n.velocity);
}

Buffer clap(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.3 * rate));
  Biquad bp = Biquad::bandpass(1300.0, 0.9, rate);
  Biquad hp = Biquad::highpass(600.0, 0.7, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // A clap is a few hands a hair apart, then the room.
    float env = 0;
    // Each stroke has its own clock, which is negative until its onset. One noise stream runs
    // through the filters under all the strokes, so only the envelope separates them.
    for (double at : {0.0, 0.009, 0.019}) env += attackDecay(t - at, 0.0008, 0.0045);
    env += 0.55f * attackDecay(t - 0.026, 0.001, 0.075);
    out[i] = 0.9f * n.velocity * env * hp.process(bp.process(rng.bipolar()));
  }
  return hit(std::move(out), n.velocity);
}

Buffer fingerSnap(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.12 * rate));
  Biquad bp = Biquad::bandpass(2600.0, 1.8, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The tone is fixed at 1750 Hz and fades faster than the noise around it.
    const float tone = 0.35f * sinCycles(1750.0 * t) * attackDecay(t, 0.0005, 0.012);
    out[i] = 0.9f * n.velocity * (tone + 1.4f * bp.process(rng.bipolar()) * attackDecay(t, 0.0005, 0.02));
  }
  return hit(std::move(out), n.velocity);
}

Buffer closedHat(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.09 * rate));
  Biquad hp = Biquad::highpass(7000.0, 0.7, rate);
  Biquad peakBand = Biquad::peaking(9500.0, 1.0, 4.0, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] = 0.6f * n.velocity * peakBand.process(hp.process(rng.bipolar())) * attackDecay(t, 0.0008, 0.018);
  }
  return hit(std::move(out), n.velocity);
}

Buffer shaker(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.12 * rate));
  Biquad bp = Biquad::bandpass(6500.0, 1.2, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The 12 ms attack makes this a swish, where the closed hat's 0.8 ms makes a tick.
    out[i] = 0.7f * n.velocity * bp.process(rng.bipolar()) * attackDecay(t, 0.012, 0.03);
  }
  return hit(std::move(out), n.velocity);
}

Buffer woodBlock(const NoteParams& n, double rate, Rng&) {
  Buffer out(static_cast<std::size_t>(0.12 * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // n.hz sets the pitch here as well: 800 Hz adds an overtone at 1856 Hz that fades more than
    // twice as fast. Nothing is drawn from the Rng.
    const float y = sinCycles(n.hz * t) * attackDecay(t, 0.0006, 0.022) +
                    0.4f * sinCycles(n.hz * 2.32 * t) * attackDecay(t, 0.0006, 0.009);
    out[i] = 0.6f * n.velocity * y;
  }
  return hit(std::move(out), n.velocity);
}

Buffer tom(const NoteParams& n, double rate, Rng& rng) {
  Buffer out(static_cast<std::size_t>(0.35 * rate));
  double phase = 0;
  Biquad lp = Biquad::lowpass(1500.0, 0.7, rate);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The pitch starts half as high again and settles within a few hundredths of a second: a 120
    // Hz tom begins near 180 Hz.
    phase += n.hz * (1.0 + 0.5 * pm::exp(-t / 0.02)) / rate;
    const float y = sinCycles(phase) * attackDecay(t, 0.001, 0.12) +
                    0.12f * lp.process(rng.bipolar()) * attackDecay(t, 0.0005, 0.01);
    out[i] = 0.7f * n.velocity * y;
  }
  return hit(std::move(out), n.velocity);
}

}  // namespace vl::tools::audio
