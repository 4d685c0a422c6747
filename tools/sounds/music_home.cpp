// Home theme. Written in C major and lifted to D at the end; the loop is
// A (bars 1-8) A' (9-16) B (17-24) A'' (25-32). The last bar sits on G7 so the
// repeat lands on the tonic like the next verse of a song.
#include <array>

#include "common/audio_score.h"
#include "sounds/music.h"

namespace vl::sounds {
namespace {

using namespace tools::audio;

constexpr int kKey = 2;  // C -> D
constexpr double kBar = 4.0;

constexpr const char* kChordsA = "C G/B Am F C G F G";
constexpr const char* kChordsA2 = "C G/B Am F C G F.8 G.8 C";
constexpr const char* kChordsB = "F G Em7 Am7 Dm7 G Fmaj7.8 Em7.8 Dm7.8 G7.8";
constexpr const char* kChordsA3 = "C G/B Am F C G F.8 Em7.8 Dm7.8 G7.8";

constexpr const char* kTuneA =
    "G4.2 C5.2 E5.4 D5.2 C5.2 D5.4 | D5.6 B4.2 G4.8 | A4.2 C5.2 E5.4 D5.2 C5.2 E5.4 |"
    "F5.6 E5.2 C5.8 | G4.2 C5.2 E5.4 G5.2 E5.2 G5.4 | A5.4 G5.2 D5.2 D5.8 |"
    "F5.2 E5.2 D5.2 C5.2 A4.4 C5.4 | D5.8 B4.4 r.4";
constexpr const char* kTuneA2 =
    "G4.2 C5.2 E5.4 D5.2 C5.2 D5.2 E5.2 | D5.6 B4.2 G4.6 A4.2 | A4.2 C5.2 E5.4 D5.2 C5.2 E5.2 G5.2 |"
    "A5.6 G5.2 F5.4 E5.4 | G5.4 E5.2 C5.2 E5.4 G5.4 | B5.4 A5.2 G5.2 D5.8 |"
    "F5.2 E5.2 D5.4 D5.2 E5.2 F5.4 | E5.8 C5.4 r.4";
constexpr const char* kTuneB =
    "A5.6 G5.2 F5.4 E5.4 | D5.6 E5.2 G5.8 | G5.6 F5.2 E5.4 D5.4 | C5.6 D5.2 E5.8 |"
    "F5.4 E5.2 D5.2 A4.4 D5.4 | B4.4 D5.4 G5.8 | A5.4 G5.2 E5.2 G5.4 E5.2 D5.2 |"
    "F5.4 E5.2 D5.2 B4.6 r.2";
constexpr const char* kTuneA3 =
    "G4.2 C5.2 E5.4 D5.2 C5.2 D5.4 | D5.6 B4.2 G4.8 | A4.2 C5.2 E5.4 D5.2 C5.2 E5.4 |"
    "F5.6 E5.2 C5.8 | G4.2 C5.2 E5.4 G5.2 E5.2 G5.4 | A5.4 G5.2 D5.2 D5.8 |"
    "F5.2 E5.2 D5.2 C5.2 E5.4 D5.4 | D5.4 F5.4 G5.6 r.2";

// A bar of drums for each section, repeated; the bar before each change
// gets a small fill.
constexpr const char* kKickA = "X.......x.......";
constexpr const char* kKickB = "x...............";
constexpr const char* kKickFull = "X.......x.x.....";
constexpr const char* kClap = "....x.......x...";
constexpr const char* kHat = "..x...x...x...x.";
constexpr const char* kShaker = "gogogogogogogogo";
constexpr const char* kFillToms = "........x.x.xxxx";

Notes repeatBar(const char* bar, int fromBar, int bars, int pitch = 60) {
  Notes out;
  for (int b = 0; b < bars; ++b) append(out, parseDrums(bar, (fromBar + b) * kBar, pitch));
  return out;
}

Chords allChords() {
  Chords c = parseChords(kChordsA, 0 * kBar);
  for (const Chord& x : parseChords(kChordsA2, 8 * kBar)) c.push_back(x);
  for (const Chord& x : parseChords(kChordsB, 16 * kBar)) c.push_back(x);
  for (const Chord& x : parseChords(kChordsA3, 24 * kBar)) c.push_back(x);
  return c;
}

Chords slice(const Chords& all, int fromBar, int toBar) {
  Chords out;
  for (const Chord& c : all)
    if (c.beat >= fromBar * kBar && c.beat < toBar * kBar) out.push_back(c);
  return out;
}

}  // namespace

Buffer homeTheme() {
  Song song;
  song.bpm = 128;
  song.bars = 32;
  song.rate = kMusicRenderRate;
  song.seed = 20250601;
  song.reverbSize = 0.62f;
  song.reverbDamping = 0.45f;
  song.reverbReturn = 0.55f;
  song.echoBeats = 0.75;
  song.echoFeedback = 0.32f;
  song.echoReturn = 0.4f;
  song.airDb = 8.0f;
  song.loudnessDb = -17.0f;

  const Chords chords = allChords();
  const Chords verses = [&] {
    Chords v = slice(chords, 0, 16);
    for (const Chord& c : slice(chords, 24, 32)) v.push_back(c);
    return v;
  }();
  const Chords bridge = slice(chords, 16, 24);

  std::vector<Track> tracks;

  // Piano: off-beat stabs in the verses, long chords in the bridge.
  {
    constexpr std::array<Hit, 4> offbeats = {{{2, 1}, {6, 1}, {10, 1}, {14, 1}}};
    constexpr std::array<Hit, 2> held = {{{0, 10}, {10, 6}}};
    Notes n = chordHits(verses, offbeats, 64, 0.55f);
    append(n, chordHits(bridge, held, 64, 0.5f));
    tracks.push_back({electricPiano, n, 0.42f, 0.25f, 0.0f});
  }
  // Bass: bouncing root and fifth, a little quieter in the bridge.
  {
    Notes n = bassLine(verses, "R.2 r.1 R.1 r.2 5.2 R.2 r.2 8.2 5.2", 40, 0.8f);
    append(n, bassLine(bridge, "R.6 5.2 R.4 8.2 5.2", 40, 0.7f));
    tracks.push_back({roundBass, n, 0.5f, 0.02f, 0.0f, true, 0.002});
  }
  // Pad under A', the bridge and A''.
  {
    constexpr std::array<Hit, 1> whole = {{{0, 16}}};
    Notes n = chordHits(slice(chords, 8, 32), whole, 67, 0.6f);
    tracks.push_back({softPad, n, 0.5f, 0.45f, 0.0f, false, 0.0, 0.06f, 0.25});
  }
  // Lead: bell in A, whistle-like lead from A' on.
  {
    Notes bell = parseMelody(kTuneA, 0 * kBar, 0.75f);
    tracks.push_back({celesta, bell, 0.75f, 0.3f, 0.25f});
    Notes flute = parseMelody(kTuneA2, 8 * kBar, 0.75f);
    append(flute, parseMelody(kTuneB, 16 * kBar, 0.72f));
    append(flute, parseMelody(kTuneA3, 24 * kBar, 0.8f));
    tracks.push_back({fluteLead, flute, 0.62f, 0.3f, 0.22f});
  }
  // Glockenspiel doubling the last verse an octave up, for sparkle.
  {
    Notes n = parseMelody(kTuneA3, 24 * kBar, 0.5f);
    transpose(n, 12);
    tracks.push_back({glockenspiel, n, 0.22f, 0.35f, 0.3f});
  }
  // Harp arpeggio through the bridge.
  {
    constexpr std::array<int, 8> order = {0, 1, 2, 3, 4, 3, 2, 1};
    Notes n = arpeggio(bridge, order, 2, 3, 60, 0.55f);
    tracks.push_back({harpPluck, n, 0.4f, 0.3f, 0.35f});
  }
  // Every pitched part moves to the song's key; drums keep their tuning.
  for (Track& t : tracks) transpose(t.notes, kKey);

  // Drums.
  {
    Notes kick = repeatBar(kKickA, 0, 16);
    append(kick, repeatBar(kKickB, 16, 7));
    append(kick, repeatBar(kKickFull, 24, 8));
    tracks.push_back({kickDrum, kick, 0.5f, 0.0f, 0.0f, true, 0.001, 0.04f});

    Notes claps = repeatBar(kClap, 0, 16);
    append(claps, repeatBar(kClap, 24, 8));
    tracks.push_back({clap, claps, 0.28f, 0.25f, 0.0f});

    Notes hats = repeatBar(kHat, 0, 16);
    append(hats, repeatBar(kHat, 24, 8));
    tracks.push_back({closedHat, hats, 0.2f, 0.05f, 0.0f});

    Notes shakes = repeatBar(kShaker, 8, 24);
    tracks.push_back({shaker, shakes, 0.14f, 0.05f, 0.0f});

    Notes toms = parseDrums(kFillToms, 23 * kBar, 55);
    append(toms, parseDrums(kFillToms, 31 * kBar, 50));
    // Toms fall in pitch through a fill.
    for (std::size_t i = 0; i < toms.size(); ++i) toms[i].pitch -= static_cast<double>(i % 6);
    tracks.push_back({tom, toms, 0.3f, 0.2f, 0.0f});
  }

  return renderLoop(song, tracks);
}

}  // namespace vl::sounds
