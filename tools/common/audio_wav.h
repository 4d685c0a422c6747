#pragma once
// WAV files for the game's sounds: 16-bit PCM and IMA ADPCM, mono.
//
// Samples come in as floats in [-1, 1] and are rounded to 16 bits (values
// outside are clamped, so callers keep their own headroom). IMA ADPCM stores
// four bits a sample, a quarter of PCM's size, and is what SDL's own WAV
// loader decodes; the game plays every clip, a loop in ADPCM too, from a copy
// decoded whole.
//
// ADPCM comes in fixed-size blocks. A loop must fill its last block exactly or
// the player would hear the padding as a gap at the seam, so
// `adpcmBlockFor(frames)` picks a block that divides the length; clips that
// end in silence may be padded instead (`AdpcmPadding::silence`).
//
// Pure functions; no dependency beyond the standard library.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vl::tools::audio {

// Samples an IMA ADPCM block of `blockBytes` holds, mono: the header keeps one
// exact sample and every further byte two.
constexpr int adpcmSamplesPerBlock(int blockBytes) { return 2 * (blockBytes - 4) + 1; }

// The block size (bytes) whose sample count divides `frames` and is nearest a
// 512-byte block, or 0 when no block from 256 to 2048 bytes divides it.
int adpcmBlockFor(std::size_t frames);

enum class AdpcmPadding { exact, silence };

std::vector<std::uint8_t> encodePcm16(std::span<const float> samples, int rate);

// The 16-bit samples encodePcm16 stores: rounded, and clamped to the range.
std::vector<std::int16_t> toPcm16(std::span<const float> samples);

// `blockBytes` 0 picks a block: `adpcmBlockFor` when padding is exact, else 512.
// With exact padding the length must be a whole number of blocks (asserted).
std::vector<std::uint8_t> encodeImaAdpcm(std::span<const float> samples, int rate,
                                         AdpcmPadding padding, int blockBytes = 0);

// The decoder's view of an ADPCM file this encoder wrote (for checking the
// encoder's error); empty when the bytes are not such a file.
std::vector<std::int16_t> decodeImaAdpcm(std::span<const std::uint8_t> wav);

// Writes bytes to a file, creating its folder. False (and a line on stderr)
// when the file cannot be written.
bool writeFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace vl::tools::audio
