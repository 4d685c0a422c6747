// Sound effects. Chimes sit in D major like the home theme, so an effect over
// the music never clashes with it. Every clip starts and ends on a fade so no
// click of its own gets in, and levels leave room for the music under them.
#include "sounds/effects.h"

#include <algorithm>
#include <cmath>

#include "common/audio_instruments.h"
#include "common/portable_math.h"

namespace vl::sounds {
namespace {

using namespace tools::audio;

constexpr double R = kEffectRenderRate;

Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * R), 0.0f); }
std::size_t at(double seconds) { return static_cast<std::size_t>(seconds * R); }
double timeOf(std::size_t i) { return static_cast<double>(i) / R; }

// A note of a chime instrument placed at `when`.
void chime(Buffer& out, const Instrument& inst, double midi, double when, float velocity, float gain,
           double held, Rng& rng) {
  const Buffer n = inst({midiToHz(midi), held, velocity}, R, rng);
  mixInto(out, n, at(when), gain);
}

// Noise through a band-pass whose centre glides from `fromHz` to `toHz`
// (exponentially) under a sine-squared swell: the body of every whoosh.
Buffer whoosh(double seconds, double fromHz, double toHz, double q, double peakAt, Rng& rng) {
  Buffer out = silence(seconds);
  Svf f, soft;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeOf(i) / seconds;
    const double hz = fromHz * pm::pow(toHz / fromHz, t);
    const double shape = t < peakAt ? pm::sin(0.5 * kPi * t / peakAt)
                                    : pm::cos(0.5 * kPi * (t - peakAt) / (1.0 - peakAt));
    // A second, gentler low-pass keeps the air from hissing.
    const float band = f.process(rng.bipolar(), hz, q, R).band;
    out[i] = static_cast<float>(shape * shape) * soft.process(band, std::min(hz * 2.0, 6000.0), 0.7, R).low;
  }
  return out;
}

// A short burst of ringing noise: taps, latches, paper crackle.
void grain(Buffer& out, double when, double hz, double q, double decay, float gain, Rng& rng) {
  Biquad bp = Biquad::bandpass(hz, q, R);
  const auto len = at(decay * 6.0);
  const auto start = at(when);
  if (out.size() < start + len) out.resize(start + len, 0.0f);
  for (std::size_t i = 0; i < len; ++i)
    out[start + i] += gain * bp.process(rng.bipolar()) * attackDecay(timeOf(i), 0.0004, decay);
}

// A sine whose pitch glides from `fromHz` towards `toHz` with time constant
// `glide`, under an attack-decay envelope.
void glideTone(Buffer& out, double when, double fromHz, double toHz, double glide, double attack,
               double decay, float gain, float second = 0.0f) {
  const auto len = at(attack + decay * 7.0);
  const auto start = at(when);
  if (out.size() < start + len) out.resize(start + len, 0.0f);
  double phase = 0;
  for (std::size_t i = 0; i < len; ++i) {
    const double t = timeOf(i);
    phase += (toHz + (fromHz - toHz) * pm::exp(-t / glide)) / R;
    const double s = pm::sin(2 * kPi * phase) + second * pm::sin(4 * kPi * phase);
    out[start + i] += gain * static_cast<float>(s) * attackDecay(t, attack, decay);
  }
}

void addRoom(Buffer& x, float size, float wet) {
  x.resize(x.size() + at(0.25), 0.0f);
  Reverb room(R, size, 0.55f, 0.008);
  for (float& v : x) v += wet * room.process(v);
}

// Cleans up a clip: no rumble, the inaudible end cut off, at most `longest`
// seconds with the last third fading so a ringing tail ends gently, and the
// peak set to `peakDb` (effects sit a few dB apart by how much they should
// stand out).
Buffer finish(Buffer x, float peakDb, double longest) {
  Biquad lowCut = Biquad::highpass(60.0, 0.7, R);
  for (float& v : x) v = lowCut.process(v);
  trimTail(x, -46.0f, 0.005, R);
  if (x.size() > at(longest)) {
    x.resize(at(longest));
    fadeEdges(x, 0.0, longest / 3.0, R);
  }
  fadeEdges(x, 0.0005, 0.004, R);
  normalizePeak(x, peakDb);
  return x;
}

Buffer click() {
  Rng rng(101);
  Buffer x = silence(0.06);
  glideTone(x, 0.0, 1500.0, 1100.0, 0.01, 0.0006, 0.011, 0.8f, 0.1f);
  glideTone(x, 0.0, 520.0, 420.0, 0.02, 0.001, 0.014, 0.35f);
  grain(x, 0.0, 3600.0, 1.2, 0.0018, 0.6f, rng);
  Biquad soft = Biquad::lowpass(7000.0, 0.7, R);
  for (float& v : x) v = soft.process(v);
  return finish(x, -5.0f, 0.07);
}

Buffer menuOpen() {
  Rng rng(102);
  Buffer x = whoosh(0.34, 420.0, 2800.0, 1.3, 0.7, rng);
  scale(x, 0.9f);
  chime(x, celesta, 81, 0.07, 0.6f, 0.55f, 0.1, rng);  // A5
  chime(x, celesta, 88, 0.15, 0.7f, 0.6f, 0.2, rng);   // E6
  addRoom(x, 0.3f, 0.25f);
  return finish(x, -4.0f, 0.6);
}

Buffer panelClose() {
  Rng rng(103);
  Buffer x = whoosh(0.28, 2600.0, 450.0, 1.3, 0.3, rng);
  scale(x, 0.9f);
  chime(x, celesta, 86, 0.03, 0.55f, 0.45f, 0.08, rng);  // D6
  chime(x, celesta, 81, 0.11, 0.5f, 0.45f, 0.15, rng);   // A5
  addRoom(x, 0.25f, 0.2f);
  return finish(x, -5.0f, 0.5);
}

Buffer paletteOpen() {
  Rng rng(104);
  Buffer x = silence(0.1);
  const double notes[] = {86, 90, 93, 98, 102};  // D6 F#6 A6 D7 F#7
  for (int i = 0; i < 5; ++i)
    chime(x, glockenspiel, notes[i], 0.05 * i, 0.55f + 0.08f * i, 0.5f, 0.1, rng);
  // A few faint glints above, so the arpeggio shimmers.
  for (int i = 0; i < 6; ++i) {
    const double hz = 4200.0 + 2400.0 * rng.uniform();
    glideTone(x, 0.12 + 0.05 * i + 0.02 * rng.uniform(), hz, hz, 1.0, 0.001, 0.03, 0.07f);
  }
  addRoom(x, 0.4f, 0.3f);
  return finish(x, -4.0f, 0.9);
}

Buffer cardInsert() {
  Rng rng(105);
  Buffer x = silence(0.32);
  // The card's edge rubbing along the slot: band noise with a grainy wobble.
  Svf slot;
  OnePole grit = OnePole::lowpass(90.0, R);
  for (std::size_t i = 0; i < at(0.26); ++i) {
    const double t = timeOf(i);
    const double hz = 1200.0 * pm::pow(2.0, t / 0.26);
    const float texture = 0.55f + 2.5f * std::fabs(grit.process(rng.bipolar()));
    const float env = attackDecay(t, 0.03, 1.0) * static_cast<float>(t < 0.22 ? 1.0 : pm::cos(0.5 * kPi * (t - 0.22) / 0.04));
    x[i] += 0.35f * env * texture * slot.process(rng.bipolar(), hz, 1.6, R).band;
  }
  // The latch: two quick clicks and the small thunk of the card seating.
  grain(x, 0.262, 2800.0, 4.0, 0.004, 0.9f, rng);
  glideTone(x, 0.262, 2100.0, 1900.0, 0.004, 0.0004, 0.005, 0.25f);
  grain(x, 0.276, 3300.0, 4.0, 0.003, 0.5f, rng);
  glideTone(x, 0.264, 220.0, 150.0, 0.02, 0.001, 0.035, 0.5f);
  return finish(x, -4.0f, 0.45);
}

Buffer keyBeep() {
  Buffer x = silence(0.05);
  glideTone(x, 0.0, 1318.5, 1318.5, 1.0, 0.004, 0.03, 0.8f, 0.08f);  // E6
  return finish(x, -7.0f, 0.15);
}

Buffer giftPickup() {
  Rng rng(107);
  Buffer x = silence(0.2);
  chime(x, celesta, 86, 0.0, 0.7f, 0.6f, 0.1, rng);       // D6
  chime(x, harpPluck, 74, 0.0, 0.6f, 0.3f, 0.1, rng);     // D5 under it
  chime(x, celesta, 93, 0.11, 0.8f, 0.7f, 0.3, rng);      // A6
  chime(x, harpPluck, 81, 0.11, 0.6f, 0.3f, 0.3, rng);    // A5 under it
  chime(x, glockenspiel, 98, 0.16, 0.4f, 0.18f, 0.1, rng);  // D7 sparkle
  addRoom(x, 0.35f, 0.25f);
  return finish(x, -4.0f, 0.8);
}

Buffer shoeTap() {
  Rng rng(108);
  Buffer x = silence(0.1);
  glideTone(x, 0.0, 140.0, 70.0, 0.03, 0.002, 0.06, 0.9f);
  Biquad lp = Biquad::lowpass(700.0, 0.7, R);
  for (std::size_t i = 0; i < at(0.05); ++i)
    x[i] += 0.6f * lp.process(rng.bipolar()) * attackDecay(timeOf(i), 0.0008, 0.012);
  chime(x, glockenspiel, 90, 0.035, 0.5f, 0.4f, 0.1, rng);  // F#6
  addRoom(x, 0.3f, 0.2f);
  return finish(x, -4.0f, 0.6);
}

Buffer itemSelect() {
  Rng rng(109);
  Buffer x = silence(0.05);
  glideTone(x, 0.0, 660.0, 990.0, 0.012, 0.002, 0.03, 0.8f, 0.2f);
  grain(x, 0.0, 4000.0, 1.5, 0.0012, 0.15f, rng);
  return finish(x, -6.0f, 0.15);
}

Buffer optionSelect() {
  Buffer x = silence(0.05);
  glideTone(x, 0.0, 880.0, 880.0, 1.0, 0.002, 0.018, 0.6f, 0.15f);
  glideTone(x, 0.055, 1318.5, 1318.5, 1.0, 0.002, 0.028, 0.75f, 0.15f);
  return finish(x, -7.0f, 0.2);
}

Buffer boxPack() {
  Rng rng(111);
  Buffer x = silence(0.4);
  // Paper and cardboard: a soft hiss full of tiny crackles, thickest mid-way.
  Biquad paper = Biquad::bandpass(2200.0, 0.8, R);
  Biquad dull = Biquad::lowpass(5000.0, 0.7, R);
  for (std::size_t i = 0; i < at(0.36); ++i) {
    const double t = timeOf(i) / 0.36;
    x[i] += 0.07f * static_cast<float>(pm::sin(kPi * t)) * dull.process(paper.process(rng.bipolar()));
  }
  for (int g = 0; g < 90; ++g) {
    const double t = 0.34 * std::sqrt(rng.uniform());
    const float density = static_cast<float>(pm::sin(kPi * t / 0.36));
    // One draw per statement: the order of a call's arguments is the compiler's choice.
    const double hz = 1200.0 + 3300.0 * rng.uniform();
    const double length = 0.0015 + 0.004 * rng.uniform();
    grain(x, t, hz, 2.5, length, 0.6f * density * rng.range(0.3f, 1.0f), rng);
  }
  // The box lands: a low thump and the hollow ring of cardboard.
  glideTone(x, 0.37, 110.0, 60.0, 0.03, 0.002, 0.075, 0.9f);
  Biquad low = Biquad::lowpass(450.0, 0.7, R);
  Biquad hollow = Biquad::bandpass(240.0, 3.0, R);
  for (std::size_t i = 0; i < at(0.12); ++i) {
    const float n = rng.bipolar();
    const double t = timeOf(i);
    x[at(0.37) + i] += 0.5f * low.process(n) * attackDecay(t, 0.001, 0.02) +
                       0.8f * hollow.process(n) * attackDecay(t, 0.001, 0.05);
  }
  return finish(x, -3.0f, 0.6);
}

Buffer digitEnter() {
  // Odd harmonics give the display's beep a slightly digital edge.
  const auto len = at(0.085);
  Buffer x = silence(0.09);
  for (std::size_t i = 0; i < len; ++i) {
    const double t = timeOf(i);
    const double s = pm::sin(2 * kPi * 1568.0 * t) + 0.12 * pm::sin(2 * kPi * 3 * 1568.0 * t);
    x[i] += 0.7f * static_cast<float>(s) * attackDecay(t, 0.003, 0.022);
  }
  return finish(x, -8.0f, 0.1);
}

Buffer cardSlide() {
  Rng rng(113);
  Buffer x = whoosh(0.46, 700.0, 3000.0, 1.6, 0.35, rng);
  // The card's surface dragging: a faint, slow flutter in the level.
  OnePole flutter = OnePole::lowpass(40.0, R);
  for (float& v : x) v *= 0.8f + 2.0f * std::fabs(flutter.process(rng.bipolar()));
  return finish(x, -6.0f, 0.5);
}

Buffer sparkle() {
  Rng rng(114);
  Buffer x = silence(0.6);
  const double notes[] = {98, 100, 102, 105, 107, 110};  // D7 E7 F#7 A7 B7 D8
  for (int i = 0; i < 11; ++i) {
    const double when = 0.45 * i / 11.0 + 0.02 * rng.uniform();
    const double hz = midiToHz(notes[rng.next() % 6]);
    const float gain = 0.5f * (1.0f - 0.06f * static_cast<float>(i));
    glideTone(x, when, hz * 1.004, hz, 0.01, 0.0008, 0.05 + 0.05 * rng.uniform(), gain, 0.15f);
  }
  Biquad air = Biquad::highpass(6500.0, 0.7, R);
  for (std::size_t i = 0; i < at(0.5); ++i)
    x[i] += 0.03f * static_cast<float>(pm::sin(kPi * timeOf(i) / 0.5)) * air.process(rng.bipolar());
  addRoom(x, 0.4f, 0.3f);
  return finish(x, -6.0f, 0.9);
}

}  // namespace

std::vector<Effect> makeEffects() {
  std::vector<Effect> out;
  out.push_back({"Click", click(), false});
  out.push_back({"MenuOpen", menuOpen(), true});
  out.push_back({"PanelClose", panelClose(), true});
  out.push_back({"PaletteOpen", paletteOpen(), true});
  out.push_back({"CardInsert", cardInsert(), true});
  out.push_back({"KeyBeep", keyBeep(), false});
  out.push_back({"GiftPickup", giftPickup(), true});
  out.push_back({"ShoeTap", shoeTap(), true});
  out.push_back({"ItemSelect", itemSelect(), false});
  out.push_back({"OptionSelect", optionSelect(), false});
  out.push_back({"BoxPack", boxPack(), true});
  out.push_back({"DigitEnter", digitEnter(), false});
  out.push_back({"CardSlide", cardSlide(), true});
  out.push_back({"Sparkle", sparkle(), true});
  return out;
}

}  // namespace vl::sounds
