// The 2D side's theme: a swung, bouncy tune for designing at leisure. Written
// in C and lifted to F; the loop is A (bars 1-8) B (9-16) A' (17-24), and A'
// closes on G7 so the repeat resolves onto the first bar.
#include <array>

#include "common/audio_score.h"
#include "sounds/music.h"

namespace vl::sounds {
namespace {

using namespace tools::audio;

constexpr int kKey = 5;  // C -> F
constexpr double kBar = 4.0;

constexpr const char* kChordsA = "Cadd9 Am7 Dm7 G7 Cadd9 Am7 Dm7.8 G7.8 C6";
constexpr const char* kChordsB = "F G Em7 A7 Dm7 G7 Em7.8 A7.8 Dm7.8 G7.8";
constexpr const char* kChordsA2 = "Cadd9 Am7 Dm7 G7 Cadd9 Am7 F.8 G.8 Dm7.8 G7.8";

constexpr const char* kTuneA =
    "E5.1 r.1 G5.1 E5.1 C5.2 r.2 D5.1 r.1 E5.2 G5.4 |"
    "A5.2 r.1 G5.1 E5.2 r.2 C5.1 D5.1 E5.2 r.2 C5.2 |"
    "D5.1 r.1 F5.1 A5.1 C6.2 r.2 A5.2 F5.2 D5.4 |"
    "B4.2 r.2 D5.1 F5.1 r.2 G5.4 r.2 G4.2 |"
    "E5.1 r.1 G5.1 E5.1 C6.2 r.2 G5.1 r.1 E5.2 A5.4 |"
    "G5.2 r.1 E5.1 C5.2 r.2 E5.1 D5.1 C5.2 r.2 A4.2 |"
    "D5.2 F5.2 A5.2 F5.2 G5.2 F5.2 D5.2 B4.2 |"
    "C5.4 r.2 G4.1 A4.1 C5.2 r.6";
constexpr const char* kTuneB =
    "A5.4 C6.4 A5.2 F5.2 r.4 | B5.4 D6.4 B5.2 G5.2 r.4 | G5.2 B5.2 E6.4 D6.2 B5.2 G5.4 |"
    "A5.6 G5.2 E5.2 C#5.2 A4.4 | F5.4 A5.4 F5.2 D5.2 r.4 | G5.4 B5.4 D6.2 B5.2 r.4 |"
    "E5.2 G5.2 B5.4 A5.2 G5.2 E5.2 C#5.2 | D5.4 F5.2 A5.2 G5.2 F5.2 D5.2 B4.2";
constexpr const char* kTuneA2 =
    "E5.1 r.1 G5.1 E5.1 C5.2 r.2 D5.1 r.1 E5.2 G5.4 |"
    "A5.2 r.1 G5.1 E5.2 r.2 C5.1 D5.1 E5.2 r.2 C5.2 |"
    "D5.1 r.1 F5.1 A5.1 C6.2 r.2 A5.2 F5.2 D5.4 |"
    "B4.2 r.2 D5.1 F5.1 r.2 G5.4 r.2 G4.2 |"
    "E5.1 r.1 G5.1 E5.1 C6.2 r.2 G5.1 r.1 E5.2 A5.4 |"
    "G5.2 r.1 E5.1 C5.2 r.2 E5.1 D5.1 C5.2 r.2 A4.2 |"
    "A5.2 F5.2 C5.2 F5.2 B5.2 G5.2 D5.2 G5.2 |"
    "F5.2 E5.2 D5.2 C5.2 B4.2 D5.2 G5.4";

// Answers from the glockenspiel in the gaps of the verse tune.
constexpr const char* kAnswers =
    "r.16 | r.12 G5.1 A5.1 C6.2 | r.16 | r.8 B5.2 D6.2 r.4 | r.16 | r.12 E5.1 G5.1 A5.2 |"
    "r.16 | r.8 E6.2 G6.2 r.4";

constexpr const char* kKick = "X.....x.X.......";
constexpr const char* kKickB = "X.......X.....x.";
constexpr const char* kSnap = "....x.......x...";
constexpr const char* kShaker = "xoxoxoxoxoxoxoxo";
constexpr const char* kBlocks = "..........x..x..";
constexpr const char* kFill = "........x.xxx.xx";

Notes repeatBar(const char* bar, int fromBar, int bars, int pitch = 60) {
  Notes out;
  for (int b = 0; b < bars; ++b) append(out, parseDrums(bar, (fromBar + b) * kBar, pitch));
  return out;
}

}  // namespace

Buffer studioTheme() {
  Song song;
  song.bpm = 96;
  song.bars = 24;
  song.swing = 0.32;
  song.rate = kMusicRenderRate;
  song.seed = 20250602;
  song.reverbSize = 0.5f;
  song.reverbDamping = 0.5f;
  song.reverbReturn = 0.5f;
  song.echoBeats = 0.5;
  song.echoFeedback = 0.3f;
  song.echoReturn = 0.35f;
  song.airDb = 5.0f;
  song.loudnessDb = -17.0f;

  const Chords verseA = parseChords(kChordsA, 0 * kBar);
  const Chords bridge = parseChords(kChordsB, 8 * kBar);
  const Chords verseA2 = parseChords(kChordsA2, 16 * kBar);
  Chords verses = verseA;
  verses.insert(verses.end(), verseA2.begin(), verseA2.end());
  Chords all = verseA;
  all.insert(all.end(), bridge.begin(), bridge.end());
  all.insert(all.end(), verseA2.begin(), verseA2.end());

  std::vector<Track> tracks;

  // Plucked chords in a 3-3-2 bounce.
  {
    constexpr std::array<Hit, 5> bounce = {{{0, 2}, {3, 2}, {6, 2}, {10, 2}, {12, 2}}};
    Notes n = chordHits(all, bounce, 65, 0.5f);
    tracks.push_back({harpPluck, n, 0.2f, 0.22f, 0.1f});
  }
  // Staccato bass hopping between root, fifth and octave.
  {
    Notes n = bassLine(all, "R.2 r.2 5.1 r.1 8.2 r.2 R.1 r.1 5.2 A.2", 36, 0.8f);
    tracks.push_back({roundBass, n, 0.55f, 0.02f, 0.0f, true, 0.002});
  }
  // A soft pad only under the bridge, so the verses stay light.
  {
    constexpr std::array<Hit, 1> whole = {{{0, 16}}};
    Notes n = chordHits(bridge, whole, 62, 0.5f);
    tracks.push_back({softPad, n, 0.4f, 0.5f, 0.0f, false, 0.0});
  }
  // Marimba carries the verses, celesta the bridge.
  {
    Notes n = parseMelody(kTuneA, 0 * kBar, 0.8f);
    append(n, parseMelody(kTuneA2, 16 * kBar, 0.85f));
    tracks.push_back({marimba, n, 0.9f, 0.2f, 0.22f});
    Notes b = parseMelody(kTuneB, 8 * kBar, 0.7f);
    tracks.push_back({celesta, b, 0.7f, 0.3f, 0.25f});
    // The bridge's tune doubled an octave down by the marimba, softly.
    Notes low = b;
    transpose(low, -12);
    tracks.push_back({marimba, low, 0.35f, 0.15f, 0.0f});
  }
  // Glockenspiel answers in the second verse.
  {
    Notes n = parseMelody(kAnswers, 16 * kBar, 0.6f);
    tracks.push_back({glockenspiel, n, 0.3f, 0.35f, 0.35f});
  }

  for (Track& t : tracks) transpose(t.notes, kKey);

  // Drums: kick and snaps, shaker, woodblocks in the bridge.
  {
    Notes kick = repeatBar(kKick, 0, 8);
    append(kick, repeatBar(kKickB, 8, 8));
    append(kick, repeatBar(kKick, 16, 8));
    tracks.push_back({kickDrum, kick, 0.5f, 0.0f, 0.0f, true, 0.001, 0.04f});

    Notes snaps = repeatBar(kSnap, 0, 24);
    tracks.push_back({fingerSnap, snaps, 0.28f, 0.3f, 0.0f});

    Notes shakes = repeatBar(kShaker, 0, 24);
    tracks.push_back({shaker, shakes, 0.13f, 0.05f, 0.0f});

    Notes blocks = repeatBar(kBlocks, 8, 7, 79);
    append(blocks, parseDrums(kFill, 23 * kBar, 84));
    for (std::size_t i = 0; i < blocks.size(); ++i)
      if (i % 2 == 1) blocks[i].pitch -= 5;
    tracks.push_back({woodBlock, blocks, 0.22f, 0.2f, 0.1f});
  }
  return renderLoop(song, tracks);
}

}  // namespace vl::sounds
