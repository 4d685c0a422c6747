#pragma once
// A small sequencer for the game's music loops: notes written as text in the
// song's source, instruments from audio_instruments.h, a shared reverb and
// echo, and a master limiter, rendered as a seamless loop.
//
// Text forms (durations in sixteenth notes, after a dot):
//   melody  "G4.2 C5.2 E5.4 r.2 D5.2 | ..."  note names with # or b, C4 = 60,
//           r for a rest, a trailing ! accents; '|' marks a bar and each bar
//           must add up to a whole bar (asserted), which catches typos.
//   chords  "C.16 G/B.16 Am7.8 D7.8"   qualities: (none) m 7 maj7 m7 6 m6
//           sus2 sus4 add9 dim; /X names the bass note.
//   drums   "x...x...X...x..o"          one character a sixteenth:
//           X accent, x normal, o soft, g ghost, . nothing; spaces and '|'
//           are ignored.
// A bar's lines are placed from `startBeat`, so a section is written once and
// placed where it plays.
//
// The loop: effects with memory hear the loop twice (audio_dsp.h), so their
// tails from the end ring on at the start and the last sample leads into the
// first as any two neighbours do. Notes still sounding at the end fade out
// over the track's `seamFade` just before the first downbeat, like players
// drawing breath for the top; the loop's edges then sit near silence apart
// from the room, so even a player that resamples the loop as one block
// (treating what lies beyond its ends as silence) leaves no click there.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "common/audio_instruments.h"

namespace vl::tools::audio {

struct Note {
  double beat = 0;   // from the start of the loop
  double beats = 1;  // how long the key is held
  double pitch = 60; // MIDI note number
  float velocity = 0.8f;
};
using Notes = std::vector<Note>;

struct Chord {
  double beat = 0;
  double beats = 4;
  int root = 60;               // pitch class carried as a MIDI note in octave 4
  std::vector<int> intervals;  // semitones above the root, root included
  int bass = 60;               // the bass note's pitch class, octave 4
};
using Chords = std::vector<Chord>;

Notes parseMelody(std::string_view text, double startBeat, float velocity = 0.8f,
                  int beatsPerBar = 4);
Chords parseChords(std::string_view text, double startBeat, int beatsPerBar = 4);
Notes parseDrums(std::string_view steps, double startBeat, int pitch = 60);

// Chord hits: `rhythm` gives (sixteenth within the chord, length in
// sixteenths) pairs; each hit plays the chord's tones in close position
// around `centre` (so neighbouring chords move by small steps).
struct Hit {
  int at;
  int length;
};
Notes chordHits(const Chords& chords, std::span<const Hit> rhythm, int centre, float velocity,
                int barSixteenths = 16);

// Bass: each step names a chord tone: 'R' root (or the slash bass), '5'
// fifth, '8' octave, '3' third, 'A' a step leading to the next chord's root,
// 'r' rest; as "R.3 r.1 5.2 ...", repeated over each chord's length. The
// line sits in the octave from `lowest`.
Notes bassLine(const Chords& chords, std::string_view pattern, int lowest, float velocity);

// Arpeggio: cycles through the chord tones (close position from `lowest`,
// continuing up an octave) by `order` indices, one note every `step`
// sixteenths, each held `length` sixteenths.
Notes arpeggio(const Chords& chords, std::span<const int> order, int step, int length, int lowest,
               float velocity);

void transpose(Notes& notes, int semitones);
void append(Notes& to, const Notes& from);

struct Track {
  Instrument instrument;
  Notes notes;
  float gain = 1.0f;
  float reverb = 0.0f;  // send levels
  float echo = 0.0f;
  bool swung = true;
  double timingJitter = 0.004;  // seconds, human feel
  float velocityJitter = 0.06f;
  double seamFade = 0.03;  // seconds over which notes still sounding fade before the seam
};

struct Song {
  double bpm = 120;
  int bars = 16;
  int beatsPerBar = 4;
  double swing = 0;  // how late the second sixteenth of each pair sits, in sixteenths
  double rate = 44100;
  std::uint64_t seed = 1;
  float reverbSize = 0.6f;
  float reverbDamping = 0.5f;
  float reverbReturn = 0.6f;
  double echoBeats = 0.75;
  float echoFeedback = 0.35f;
  float echoReturn = 0.5f;
  float airDb = 0.0f;         // high shelf on the mix, from airHz up
  double airHz = 2500.0;
  float loudnessDb = -17.0f;  // target RMS of the mix
  float ceilingDb = -1.5f;    // the limiter's ceiling
};

std::size_t loopFrames(const Song& song);

// The whole loop at `song.rate`, mixed, limited and seamless.
Buffer renderLoop(const Song& song, std::span<const Track> tracks);

}  // namespace vl::tools::audio
