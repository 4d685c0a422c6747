/*
 * Turns short text scores into timed notes and renders them as one loop of audio. The parsers
 * count in whole sixteenths and store beats; parsed chords are then spread into chord hits, a bass
 * line or an arpeggio. renderLoop plays each track's notes through its instrument on a thread of
 * its own, then sums the tracks, adds echo and reverb, and sets tone, loudness and peak ceiling in
 * that order. Malformed score text stops the program with a message, so callers get no error value
 * to check.
 */
#include "common/audio_score.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "common/portable_math.h"

namespace vl::tools::audio {
namespace {

// Words split at blanks; a bar line is a word of its own even when it touches
// its neighbours (lines are often glued from several string literals).
std::vector<std::string_view> tokens(std::string_view text) {
  // The words are views into the caller's text, which must outlive them. "C4.2|D4" gives "C4.2",
  // "|" and "D4", and no word is ever empty, which lets parseMelody look at the last character
  // unchecked.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  auto separator = [](char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '|'; };
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '|') {
      out.push_back(text.substr(i++, 1));
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && !separator(text[j])) ++j;
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

// Being noreturn, this can end a function that returns a value, as in quality. The printed lengths
// are explicit because a string_view need not end in a zero byte.
[[noreturn]] void fail(std::string_view what, std::string_view token) {
  std::fprintf(stderr, "score: %.*s in \"%.*s\"\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(token.size()), token.data());
  std::abort();
}

// "C#" -> 1 and the rest of the text after the name.
int pitchClass(std::string_view& s, std::string_view token) {
  // Semitones above C, indexed by letter from A, hence the 9 for A in front. The name is cut off
  // the front of s, while token is kept whole for the error message.
  static constexpr int kClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  if (s.empty() || s[0] < 'A' || s[0] > 'G') fail("a note name", token);
  int pc = kClass[s[0] - 'A'];
  s.remove_prefix(1);
  if (!s.empty() && s[0] == '#') {
    ++pc;
    s.remove_prefix(1);
  } else if (!s.empty() && s[0] == 'b') {
    --pc;
    s.remove_prefix(1);
  }
  // Wraps the two spellings that leave the octave: Cb gives -1 and becomes 11, B# gives 12 and
  // becomes 0.
  return (pc + 12) % 12;
}

int number(std::string_view s, std::string_view token) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be digits, with an optional minus sign, so "", "4x" and "+4" all fail.
  if (ec != std::errc() || end != s.data() + s.size()) fail("a number", token);
  return v;
}

// Splits "NAME.DUR" into the name and the duration in sixteenths.
std::pair<std::string_view, int> withDuration(std::string_view token, int fallback) {
  // The fallback is in sixteenths too: parseMelody passes 4, one beat, and parseChords a whole
  // bar.
  const auto dot = token.rfind('.');
  if (dot == std::string_view::npos) return {token, fallback};
  return {token.substr(0, dot), number(token.substr(dot + 1), token)};
}

std::vector<int> quality(std::string_view q, std::string_view token) {
  struct Q {
    std::string_view name;
    std::vector<int> intervals;
  };
  // Semitones above the root; the empty name is a major triad. Names must match exactly. bassLine
  // reads the second interval as its "3" step, so an entry needs at least two, and on a sus4 chord
  // that step plays the fourth.
  static const std::vector<Q> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},   {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},    {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},
      {"add9", {0, 4, 7, 14}}, {"dim", {0, 3, 6}},      {"7sus4", {0, 5, 7, 10}}};
  for (const Q& k : kQualities)
    if (k.name == q) return k.intervals;
  fail("a chord quality", token);
}

// Close position: every tone within a six-semitone reach of the centre.
std::vector<int> voicing(const Chord& c, int centre) {
  std::vector<int> out;
  for (int iv : c.intervals) {
    const int pc = (c.root + iv) % 12;
    // Places the pitch class in the twelve notes from centre - 6 to centre + 5. The second modulo
    // is needed because % keeps the sign of a negative difference. Around 60, C major becomes 55,
    // 60, 64: the G falls below the C.
    int p = centre - 6 + ((pc - (centre - 6)) % 12 + 12) % 12;
    if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The one pitch of this class from lowest to lowest + 11. For pitch class 0 and lowest 28 that is
// 36.
int inOctaveFrom(int pc, int lowest) { return lowest + ((pc - lowest) % 12 + 12) % 12; }

// Moves the second sixteenth of each pair later by `swing` sixteenths,
// stretching time piecewise so that notes keep their order and lengths.
double swungSixteenths(double s, double swing) {
  const double pair = std::floor(s / 2.0);
  const double within = s - 2.0 * pair;
  // With swing 0.2, the first sixteenth fills 1.2 and the second 0.8, so position 1 moves to 1.2,
  // 1.5 to 1.6, and 2 stays at 2. Swing must stay below 1, or the second half shrinks to nothing.
  const double warped =
      within < 1.0 ? within * (1.0 + swing) : 1.0 + swing + (within - 1.0) * (1.0 - swing);
  return 2.0 * pair + warped;
}

}  // namespace

Notes parseMelody(std::string_view text, double startBeat, float velocity, int beatsPerBar) {
  Notes out;
  int sixteenths = 0;
  int barStart = 0;
  for (std::string_view tok : tokens(text)) {
    if (tok == "|") {
      // Bars are checked only where a bar line stands, and a line closes the bar before it. A
      // leading "|" therefore fails, as it would close an empty bar.
      if (sixteenths - barStart != beatsPerBar * 4) fail("a bar of the wrong length before", tok);
      barStart = sixteenths;
      continue;
    }
    bool accent = false;
    // The accent mark is stripped before the duration is read, so it goes last, as in "C4.2!".
    if (tok.back() == '!') {
      accent = true;
      tok.remove_suffix(1);
    }
    auto [name, dur] = withDuration(tok, 4);
    if (name != "r") {
      std::string_view s = name;
      const int pc = pitchClass(s, tok);
      const int octave = number(s, tok);
      // C4 is MIDI note 60. With startBeat 0, "A4.2" after six sixteenths starts at beat 1.5,
      // lasts 0.5 and has pitch 69. A rest skips this and only moves time on.
      out.push_back({startBeat + sixteenths / 4.0, dur / 4.0, static_cast<double>(12 * (octave + 1) + pc),
                     accent ? std::min(1.0f, velocity + 0.15f) : velocity});
    }
    sixteenths += dur;
  }
  // The text may end with or without a closing bar line, so a bar with nothing in it passes here.
  if (sixteenths != barStart && sixteenths - barStart != beatsPerBar * 4)
    fail("a last bar of the wrong length", text.substr(0, std::min<std::size_t>(text.size(), 40)));
  return out;
}

Chords parseChords(std::string_view text, double startBeat, int beatsPerBar) {
  Chords out;
  int sixteenths = 0;
  for (std::string_view tok : tokens(text)) {
    // Bar lines are only for the reader here: unlike in parseMelody, lengths are not checked
    // against them.
    if (tok == "|") continue;
    auto [name, dur] = withDuration(tok, beatsPerBar * 4);
    std::string_view s = name;
    Chord c;
    c.root = 60 + pitchClass(s, tok);
    const auto slash = s.find('/');
    // Without a slash, find returns npos and substr takes all the rest. "Am7/G.8" gives root 69,
    // quality "m7", bass 67 and two beats.
    std::string_view q = s.substr(0, slash);
    c.intervals = quality(q, tok);
    c.bass = c.root;
    if (slash != std::string_view::npos) {
      std::string_view b = s.substr(slash + 1);
      c.bass = 60 + pitchClass(b, tok);
    }
    c.beat = startBeat + sixteenths / 4.0;
    c.beats = dur / 4.0;
    out.push_back(std::move(c));
    sixteenths += dur;
  }
  return out;
}

Notes parseDrums(std::string_view steps, double startBeat, int pitch) {
  Notes out;
  int i = 0;
  for (char ch : steps) {
    // Blanks and bar lines take no time, while '.' is a silent step that does. "x.x." therefore
    // hits on beats 0 and 0.5.
    if (ch == ' ' || ch == '|' || ch == '\n') continue;
    float v = 0;
    switch (ch) {
      case 'X': v = 1.0f; break;
      case 'x': v = 0.72f; break;
      case 'o': v = 0.45f; break;
      case 'g': v = 0.25f; break;
      case '.': break;
      default: fail("a drum step", std::string_view(&ch, 1));
    }
    if (v > 0) out.push_back({startBeat + i / 4.0, 0.25, static_cast<double>(pitch), v});
    ++i;
  }
  return out;
}

Notes chordHits(const Chords& chords, std::span<const Hit> rhythm, int centre, float velocity,
                int barSixteenths) {
  Notes out;
  for (const Chord& c : chords) {
    const int len = static_cast<int>(std::lround(c.beats * 4));
    const std::vector<int> tones = voicing(c, centre);
    // The rhythm restarts at each chord's own start and repeats every barSixteenths, which must be
    // positive for the loop to advance.
    for (int bar = 0; bar < len; bar += barSixteenths) {
      for (const Hit& h : rhythm) {
        const int at = bar + h.at;
        if (at >= len) continue;
        // Hits are cut at the chord change, so old tones do not sound over the new chord. In a
        // chord of 8 sixteenths, a hit at 6 with length 4 holds for 2.
        const int hold = std::min(h.length, len - at);
        for (int p : tones)
          out.push_back({c.beat + at / 4.0, hold / 4.0, static_cast<double>(p), velocity});
      }
    }
  }
  return out;
}

Notes bassLine(const Chords& chords, std::string_view pattern, int lowest, float velocity) {
  Notes out;
  const auto steps = tokens(pattern);
  for (std::size_t ci = 0; ci < chords.size(); ++ci) {
    const Chord& c = chords[ci];
    // The last chord looks ahead to the first, because the music loops. The "A" step uses this to
    // approach the coming bass note from a semitone below.
    const Chord& next = chords[(ci + 1) % chords.size()];
    const int len = static_cast<int>(std::lround(c.beats * 4));
    const int root = inOctaveFrom(c.root % 12, lowest);
    const int bass = inOctaveFrom(c.bass % 12, lowest);
    const int nextBass = inOctaveFrom(next.bass % 12, lowest);
    int at = 0;
    // The pattern starts afresh on each chord and repeats until the chord is full. It needs at
    // least one word and positive durations.
    for (std::size_t si = 0; at < len; si = (si + 1) % steps.size()) {
      auto [name, dur] = withDuration(steps[si], 4);
      // -1 marks a rest. "R" follows the slash bass, while "5", "8" and "3" are measured from the
      // chord's root, so over C/G "R" plays G and "8" plays C.
      int pitch = -1;
      if (name == "R") pitch = bass;
      else if (name == "5") pitch = root + 7;
      else if (name == "8") pitch = root + 12;
      else if (name == "3") pitch = root + c.intervals[1];
      else if (name == "A") pitch = nextBass - 1;
      else if (name != "r") fail("a bass step", steps[si]);
      const int hold = std::min(dur, len - at);
      if (pitch >= 0)
        out.push_back({c.beat + at / 4.0, hold / 4.0, static_cast<double>(pitch),
                       name == "R" ? velocity : velocity * 0.85f});
      at += dur;
    }
  }
  return out;
}

Notes arpeggio(const Chords& chords, std::span<const int> order, int step, int length, int lowest,
               float velocity) {
  Notes out;
  // Counted across chords, so the picking pattern runs on through a change and does not restart.
  std::size_t k = 0;
  for (const Chord& c : chords) {
    std::vector<int> tones;
    for (int iv : c.intervals) tones.push_back(inOctaveFrom((c.root + iv) % 12, lowest));
    // Sorting comes first because unique removes only neighbouring duplicates.
    std::sort(tones.begin(), tones.end());
    tones.erase(std::unique(tones.begin(), tones.end()), tones.end());
    const std::size_t base = tones.size();
    // Adds two higher octaves, so a triad offers nine tones. For C major from 60, index 4 is 76,
    // the E an octave up.
    for (int octave = 1; octave <= 2; ++octave)
      for (std::size_t i = 0; i < base; ++i) tones.push_back(tones[i] + 12 * octave);
    const int len = static_cast<int>(std::lround(c.beats * 4));
    for (int at = 0; at < len; at += step, ++k) {
      const int idx = order[k % order.size()];
      // The length is not cut at the chord's end, so the last notes may ring into the next chord.
      out.push_back({c.beat + at / 4.0, length / 4.0,
                     static_cast<double>(tones[static_cast<std::size_t>(idx) % tones.size()]), velocity});
    }
  }
  return out;
}

void transpose(Notes& notes, int semitones) {
  for (Note& n : notes) n.pitch += semitones;
}

void append(Notes& to, const Notes& from) { to.insert(to.end(), from.begin(), from.end()); }

std::size_t loopFrames(const Song& song) {
  const double seconds = song.bars * song.beatsPerBar * 60.0 / song.bpm;
  // Eight bars of four beats at 120 bpm last 16 s, or 768000 frames at 48000 Hz.
  return static_cast<std::size_t>(std::llround(seconds * song.rate));
}

Buffer renderLoop(const Song& song, std::span<const Track> tracks) {
  const std::size_t frames = loopFrames(song);
  const double secondsPerBeat = 60.0 / song.bpm;
  struct Bus {
    Buffer dry;
  };
  std::vector<Bus> buses(tracks.size());

  // Tracks are independent (each has its own noise), so they render side by
  // side; the result does not depend on the order they finish in.
  auto renderTrack = [&](std::size_t ti) {
    const Track& tr = tracks[ti];
    // The seed mixes in the track's index, so each track has its own noise whatever the thread
    // timing. Moving a track to another position changes its jitter and noise.
    Rng rng(song.seed * 1000003ull + ti * 7919ull + 17);
    Buffer bus(frames, 0.0f);
    for (const Note& n : tr.notes) {
      const double swing = tr.swung ? song.swing : 0.0;
      // Both ends of a note are warped, not its length, so notes that touch still touch after the
      // swing.
      const double start = swungSixteenths(n.beat * 4.0, swing) / 4.0 * secondsPerBeat;
      const double end = swungSixteenths((n.beat + n.beats) * 4.0, swing) / 4.0 * secondsPerBeat;
      // Drawn even when the jitter amount is 0. The order of draws is fixed as timing, velocity,
      // then the instrument's own, and changing it alters every later note of the track.
      double jitter = tr.timingJitter * rng.bipolar();
      if (start + jitter < 0) jitter = -jitter;  // the first downbeat never slips back over the seam
      const float vel = std::clamp(n.velocity * (1.0f + tr.velocityJitter * rng.bipolar()), 0.05f, 1.0f);
      Buffer voice = tr.instrument({midiToHz(n.pitch), end - start, vel}, song.rate, rng);
      const auto at = static_cast<std::ptrdiff_t>(std::llround((start + jitter) * song.rate));
      const auto room = static_cast<std::ptrdiff_t>(frames) - at;
      // A voice that would run past the seam is cut there and faded out with a raised cosine. If
      // the seam is nearer than the fade is long, the fade starts part-way down. A fade of 0
      // leaves the loop empty, so nothing is divided by zero.
      if (room < static_cast<std::ptrdiff_t>(voice.size())) {
        const auto fade = static_cast<std::ptrdiff_t>(tr.seamFade * song.rate);
        voice.resize(static_cast<std::size_t>(std::max<std::ptrdiff_t>(room, 0)));
        for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, room - fade); i < room; ++i) {
          const double u = static_cast<double>(room - i) / static_cast<double>(fade);
          voice[static_cast<std::size_t>(i)] *= static_cast<float>(0.5 - 0.5 * pm::cos(kPi * u));
        }
      }
      mixLooped(bus, voice, at, tr.gain);
    }
    // Each thread writes only its own slot, and the vector got its full size before the threads
    // began, so no lock is needed.
    buses[ti].dry = std::move(bus);
  };
  std::vector<std::thread> workers;
  for (std::size_t ti = 0; ti < tracks.size(); ++ti) workers.emplace_back(renderTrack, ti);
  // All threads must end before the buses are read and before the locals they hold by reference go
  // away.
  for (std::thread& w : workers) w.join();

  // VORLANTO_AUDIO_LEVELS=1 prints each track's level, for balancing a mix.
  if (std::getenv("VORLANTO_AUDIO_LEVELS"))
    for (std::size_t ti = 0; ti < tracks.size(); ++ti)
      std::fprintf(stderr, "track %zu: rms %.1f dB, peak %.1f dB\n", ti, gainToDb(rms(buses[ti].dry)),
                   gainToDb(peak(buses[ti].dry)));

  Buffer dry(frames, 0.0f), reverbSend(frames, 0.0f), echoSend(frames, 0.0f);
  for (std::size_t ti = 0; ti < tracks.size(); ++ti) {
    const Buffer& b = buses[ti].dry;
    for (std::size_t i = 0; i < frames; ++i) {
      dry[i] += b[i];
      reverbSend[i] += b[i] * tracks[ti].reverb;
      echoSend[i] += b[i] * tracks[ti].echo;
    }
  }

  // The echo time follows the tempo: 0.75 beats at 120 bpm is 0.375 s, or 18000 samples at 48000
  // Hz.
  FeedbackDelay echo(static_cast<std::size_t>(song.echoBeats * secondsPerBeat * song.rate),
                     song.echoFeedback, 3500.0, song.rate);
  const Buffer echoed = processLooped(echoSend, [&](float x) { return echo.process(x); });
  // The echo has to run before the reverb, since 30% of its output is fed into the reverb's input.
  for (std::size_t i = 0; i < frames; ++i) reverbSend[i] += echoed[i] * 0.3f;
  Reverb room(song.rate, song.reverbSize, song.reverbDamping);
  const Buffer wet = processLooped(reverbSend, [&](float x) { return room.process(x); });

  Buffer mix(frames);
  for (std::size_t i = 0; i < frames; ++i)
    mix[i] = dry[i] + wet[i] * song.reverbReturn + echoed[i] * song.echoReturn;
  Biquad rumble = Biquad::highpass(32.0, 0.7, song.rate);
  Biquad air = Biquad::highShelf(song.airHz, song.airDb, song.rate);
  mix = processLooped(mix, [&](float x) { return air.process(rumble.process(x)); });

  const float level = rms(mix);
  // Silence is left alone, as its level of 0 cannot be divided by. Otherwise one gain brings the
  // RMS to the target.
  if (level > 0) scale(mix, dbToGain(song.loudnessDb) / level);
  // The limiter comes after the loudness gain, which may have pushed peaks over the ceiling.
  return limit(mix, song.ceilingDb, 0.25, song.rate, true);
}

}  // namespace vl::tools::audio
