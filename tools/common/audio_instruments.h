#pragma once
// The instruments of the game's music and chimes, each a function that
// renders one note into a fresh buffer (the note's release tail included).
//
// Tonal voices are additive or FM, so every partial is a clean sine and
// nothing aliases; drums are shaped noise and swept sines. Levels: a tonal
// note at velocity 1 peaks near 0.5-0.9; every drum hit peaks at exactly
// 0.8 x velocity, so a drum track's gain reads as its level.
//
// Same note, same Rng state, same samples: the noise in drums comes from the
// Rng the caller hands in.
#include <functional>

#include "common/audio_dsp.h"

namespace vl::tools::audio {

struct NoteParams {
  double hz = 440.0;
  double held = 0.25;     // seconds the key is held; tails ring on past it
  float velocity = 0.8f;  // 0..1, louder and brighter
};

using Instrument = std::function<Buffer(const NoteParams&, double rate, Rng&)>;

// Tonal.
Buffer electricPiano(const NoteParams& n, double rate, Rng& rng);  // warm FM tine
Buffer glockenspiel(const NoteParams& n, double rate, Rng& rng);   // bright metal bar
Buffer celesta(const NoteParams& n, double rate, Rng& rng);        // softer bell
Buffer marimba(const NoteParams& n, double rate, Rng& rng);        // wooden bar
Buffer harpPluck(const NoteParams& n, double rate, Rng& rng);      // soft plucked string
Buffer softPad(const NoteParams& n, double rate, Rng& rng);        // slow, filtered saws
Buffer roundBass(const NoteParams& n, double rate, Rng& rng);      // sine bass with a little bite
Buffer fluteLead(const NoteParams& n, double rate, Rng& rng);      // breathy sine lead with vibrato

// Percussion (hz is used only by the tom).
Buffer kickDrum(const NoteParams& n, double rate, Rng& rng);
Buffer clap(const NoteParams& n, double rate, Rng& rng);
Buffer fingerSnap(const NoteParams& n, double rate, Rng& rng);
Buffer closedHat(const NoteParams& n, double rate, Rng& rng);
Buffer shaker(const NoteParams& n, double rate, Rng& rng);
Buffer woodBlock(const NoteParams& n, double rate, Rng& rng);
Buffer tom(const NoteParams& n, double rate, Rng& rng);

}  // namespace vl::tools::audio
