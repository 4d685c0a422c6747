/*
 * Turns float samples into complete mono WAV files in memory, as 16-bit PCM or as 4-bit IMA ADPCM,
 * and reads the ADPCM kind back. Both encoders share one rounding to 16 bits. The ADPCM path cuts
 * the samples into blocks and chooses a nibble for each by running step, the same arithmetic the
 * decoder here uses, so the encoder's prediction follows what will be decoded. The step index
 * carries over from block to block, so blocks have to be encoded in order.
 */
#include "common/audio_wav.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vl::tools::audio {
namespace {

constexpr std::array<int, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// How far the step index moves after a nibble. The sign bit makes no difference, so both halves
// are equal: magnitudes 0 to 3 move to the next smaller step, 4 to 7 jump up by as many as eight
// entries.
constexpr std::array<int, 16> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                             -1, -1, -1, -1, 2, 4, 6, 8};

// The running state of encoder and decoder: the last output sample, kept within 16 bits, and a
// position in kStepTable, kept within 0 to 88. The two sides agree as long as they go through the
// same nibbles.
struct ImaState {
  int predictor = 0;
  int index = 0;
};

// Exactly what a decoder does with one nibble.
int step(ImaState& s, int nibble) {
  const int st = kStepTable[static_cast<std::size_t>(s.index)];
  // The shifts truncate each part separately, so folding them into one multiplication would change
  // the output. At index 0 the step is 7: nibble 5 gives 0 + 7 + 1 = 8, and the index then moves
  // to 4.
  int diff = st >> 3;
  if (nibble & 4) diff += st;
  if (nibble & 2) diff += st >> 1;
  if (nibble & 1) diff += st >> 2;
  s.predictor += (nibble & 8) ? -diff : diff;
  s.predictor = std::clamp(s.predictor, -32768, 32767);
  s.index = std::clamp(s.index + kIndexTable[static_cast<std::size_t>(nibble)], 0, 88);
  return s.predictor;
}

// The classic quantiser: the nibble that brings the prediction closest in one step.
int greedyNibble(const ImaState& s, int target) {
  // Splits the distance to the target into a sign and three bits worth a full, half and quarter
  // step. With predictor 0, index 0 and target 8 the result is nibble 5, which step turns into
  // exactly 8.
  int st = kStepTable[static_cast<std::size_t>(s.index)];
  int diff = target - s.predictor;
  int nibble = 0;
  if (diff < 0) {
    nibble = 8;
    diff = -diff;
  }
  if (diff >= st) { nibble |= 4; diff -= st; }
  st >>= 1;
  if (diff >= st) { nibble |= 2; diff -= st; }
  st >>= 1;
  if (diff >= st) nibble |= 1;
  return nibble;
}

// Tries every nibble for this sample and scores it with a short greedy look
// ahead: a step that overshoots now but keeps the step size right often wins,
// which matters most on the sharp attacks of clicks and drums.
int searchNibble(const ImaState& s, std::span<const int> ahead) {
  constexpr int kLookAhead = 3;
  int best = 0;
  double bestErr = 1e300;
  // Near the end of a block fewer samples remain; for the last one the depth is 0 and its own
  // error alone decides.
  const int depth = std::min<int>(kLookAhead, static_cast<int>(ahead.size()) - 1);
  for (int n = 0; n < 16; ++n) {
    ImaState t = s;
    const double e0 = step(t, n) - ahead[0];
    double err = e0 * e0;
    for (int k = 1; k <= depth; ++k) {
      const double e = step(t, greedyNibble(t, ahead[static_cast<std::size_t>(k)])) -
                       ahead[static_cast<std::size_t>(k)];
      err += e * e * 0.5;
    }
    if (err < bestErr) {
      bestErr = err;
      best = n;
    }
  }
  return best;
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
unsigned get16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<unsigned>(b[at] | (b[at + 1] << 8));
}
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  return get16(b, at) | (static_cast<std::uint32_t>(get16(b, at + 2)) << 16);
}

// 1.0 becomes 32767 and -1.0 becomes -32767, so -32768 is reached just by input below -1. The
// clamp comes before the cast because converting a float that int cannot hold is undefined.
int toInt16(float v) {
  const float scaled = std::round(v * 32767.0f);
  return static_cast<int>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Encodes one block into `out` (when given) and returns its squared error.
double encodeBlock(std::span<const int> pcm, ImaState& s, std::vector<std::uint8_t>* out,
                   bool search) {
  // The header stores the first sample exactly, so it adds no error and a block can be decoded
  // without the one before. The index is written before any nibble changes it.
  s.predictor = pcm[0];
  if (out) {
    put16(*out, static_cast<unsigned>(static_cast<std::uint16_t>(pcm[0])));
    out->push_back(static_cast<std::uint8_t>(s.index));
    out->push_back(0);
  }
  double err = 0;
  int pending = -1;
  for (std::size_t i = 1; i < pcm.size(); ++i) {
    const int n = search ? searchNibble(s, pcm.subspan(i)) : greedyNibble(s, pcm[i]);
    const double e = step(s, n) - pcm[i];
    err += e * e;
    if (pending < 0) {
      pending = n;
    } else {
      // Two nibbles share a byte, the earlier one in the low half; decodeImaAdpcm reads them in
      // that order.
      if (out) out->push_back(static_cast<std::uint8_t>(pending | (n << 4)));
      pending = -1;
    }
  }
  assert(pending < 0 && "a mono block holds an even number of coded samples");
  return err;
}

}  // namespace

int adpcmBlockFor(std::size_t frames) {
  int best = 0;
  for (int bytes = 256; bytes <= 2048; ++bytes) {
    // Runs from 505 samples at 256 bytes to 4089 at 2048. For 10100 frames both 505 (256 bytes)
    // and 2525 (1266 bytes) divide the length, and 256 wins as the nearer to 512.
    const auto spb = static_cast<std::size_t>(adpcmSamplesPerBlock(bytes));
    if (frames % spb != 0) continue;
    if (best == 0 || std::abs(bytes - 512) < std::abs(best - 512)) best = bytes;
  }
  return best;
}

std::vector<std::uint8_t> encodePcm16(std::span<const float> samples, int rate) {
  std::vector<std::uint8_t> out;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate * 2));
  put16(out, 2);
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::int16_t v : toPcm16(samples)) put16(out, static_cast<std::uint16_t>(v));
  return out;
}

std::vector<std::int16_t> toPcm16(std::span<const float> samples) {
  std::vector<std::int16_t> out;
  out.reserve(samples.size());
  for (float v : samples) out.push_back(static_cast<std::int16_t>(toInt16(v)));
  return out;
}

std::vector<std::uint8_t> encodeImaAdpcm(std::span<const float> samples, int rate,
                                         AdpcmPadding padding, int blockBytes) {
  if (blockBytes == 0)
    blockBytes = padding == AdpcmPadding::exact ? adpcmBlockFor(samples.size()) : 512;
  assert(blockBytes >= 8 && "an ADPCM block needs room for its header and samples");
  const auto spb = static_cast<std::size_t>(adpcmSamplesPerBlock(blockBytes));
  std::vector<int> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), toInt16);
  if (pcm.size() % spb != 0) {
    assert(padding == AdpcmPadding::silence && "a loop must fill its last ADPCM block");
    // Zeros fill up the last block: 1500 samples at 1017 to a block become 2034.
    pcm.resize((pcm.size() / spb + 1) * spb, 0);
  }
  const std::size_t blocks = pcm.size() / spb;

  // The first block's step size is free; the rest carry on from the previous
  // block so the step never jumps at a block edge.
  ImaState s;
  if (blocks > 0) {
    double bestErr = 1e300;
    int bestIndex = 0;
    for (int index = 0; index <= 88; ++index) {
      ImaState t{0, index};
      // Each trial starts from a fresh state, writes no output and uses the plain quantiser, since
      // 89 trials with the full search would cost far more.
      const double err = encodeBlock(std::span<const int>(pcm).first(spb), t, nullptr, false);
      if (err < bestErr) {
        bestErr = err;
        bestIndex = index;
      }
    }
    s.index = bestIndex;
  }

  std::vector<std::uint8_t> data;
  data.reserve(blocks * static_cast<std::size_t>(blockBytes));
  // The state lives across these calls: encodeBlock resets the predictor from each header sample
  // but keeps the index.
  for (std::size_t b = 0; b < blocks; ++b)
    encodeBlock(std::span<const int>(pcm).subspan(b * spb, spb), s, &data, true);

  std::vector<std::uint8_t> out;
  const auto dataBytes = static_cast<std::uint32_t>(data.size());
  putTag(out, "RIFF");
  put32(out, 4 + (8 + 20) + (8 + 4) + (8 + dataBytes));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 20);
  put16(out, 0x11);  // IMA ADPCM
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(
                 (static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(blockBytes)) / spb));
  put16(out, static_cast<unsigned>(blockBytes));
  put16(out, 4);
  put16(out, 2);  // extra format bytes
  put16(out, static_cast<unsigned>(spb));
  putTag(out, "fact");
  put32(out, 4);
  put32(out, static_cast<std::uint32_t>(pcm.size()));
  putTag(out, "data");
  put32(out, dataBytes);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

std::vector<std::int16_t> decodeImaAdpcm(std::span<const std::uint8_t> wav) {
  if (wav.size() < 12 || std::string(wav.begin(), wav.begin() + 4) != "RIFF") return {};
  std::size_t at = 12;
  unsigned blockBytes = 0;
  std::vector<std::int16_t> out;
  while (at + 8 <= wav.size()) {
    const std::string tag(wav.begin() + static_cast<std::ptrdiff_t>(at),
                          wav.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t size = get32(wav, at + 4);
    const std::size_t body = at + 8;
    // A chunk that claims more bytes than remain makes the whole result empty; without this the
    // reads below would run past the end.
    if (body + size > wav.size()) return {};
    if (tag == "fmt ") {
      if (size < 16 || get16(wav, body) != 0x11 || get16(wav, body + 2) != 1) return {};
      blockBytes = get16(wav, body + 12);
    } else if (tag == "data") {
      // Also rejects a data chunk that comes before the format chunk, as blockBytes is still 0
      // then.
      if (blockBytes < 8) return {};
      for (std::size_t b = body; b + blockBytes <= body + size; b += blockBytes) {
        // The signed 16-bit cast restores negative predictors, and the cap keeps a bad index byte
        // inside kStepTable.
        ImaState s{static_cast<std::int16_t>(get16(wav, b)), std::min<int>(wav[b + 2], 88)};
        out.push_back(static_cast<std::int16_t>(s.predictor));
        for (std::size_t i = 4; i < blockBytes; ++i) {
          out.push_back(static_cast<std::int16_t>(step(s, wav[b + i] & 0x0f)));
          out.push_back(static_cast<std::int16_t>(step(s, wav[b + i] >> 4)));
        }
      }
      return out;
    }
    // RIFF chunks start on even offsets, so an odd-sized one is followed by a pad byte that its
    // size leaves out.
    at = body + size + (size & 1);
  }
  return {};
}

bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  const std::filesystem::path p(path);
  // The error code keeps this from throwing. Its value goes unread: if the folder is missing, the
  // open below fails and is reported there.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace vl::tools::audio
