#pragma once
// Small sound files written by the tests themselves: a quiet 16-bit PCM tone,
// the header of an IMA ADPCM file, or the opening of a FLAC file up to its
// STREAMINFO (what the headless backend reads of it), mono.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vl::test {

// Least significant byte first, as RIFF wants: 44100 becomes 44 AC 00 00 in hex.
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void putTag(std::vector<std::uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
}

inline std::vector<std::uint8_t> pcmWav(double seconds, int rate = 44100) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> b;
  putTag(b, "RIFF");
  // 36 is what follows this field besides the samples: 4 for WAVE, 24 for the format chunk, 8 for
  // the data header.
  put32(b, 36 + frames * 2);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate * 2));
  put16(b, 2);
  put16(b, 16);
  putTag(b, "data");
  put32(b, frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i)
    put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(800 * std::sin(i * 0.06))));
  return b;
}

// Header and silent blocks of an IMA ADPCM file with a "fact" frame count.
inline std::vector<std::uint8_t> adpcmWav(std::uint32_t frames, int rate = 22050) {
  // A block starts with 4 bytes that hold its first sample; the other 508 carry two samples each,
  // so 2 * 508 + 1 = 1017.
  constexpr std::uint16_t block = 512, perBlock = 2 * (block - 4) + 1;
  // Rounds up: 1018 frames take two blocks, 0 frames none.
  const std::uint32_t blocks = (frames + perBlock - 1) / perBlock;
  std::vector<std::uint8_t> b;
  putTag(b, "RIFF");
  // WAVE, the format chunk, the fact chunk and the data header, then the blocks.
  put32(b, 4 + 28 + 12 + 8 + blocks * block);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 20);
  put16(b, 0x11);
  put16(b, 1);
  put32(b, static_cast<std::uint32_t>(rate));
  put32(b, static_cast<std::uint32_t>(rate) * block / perBlock);
  put16(b, block);
  put16(b, 4);
  put16(b, 2);
  put16(b, perBlock);
  putTag(b, "fact");
  put32(b, 4);
  // The true count, since the last block may be only partly used.
  put32(b, frames);
  putTag(b, "data");
  put32(b, blocks * block);
  b.resize(b.size() + blocks * block, 0);
  return b;
}

// "fLaC" and STREAMINFO of a 16-bit mono stream of `frames` samples; no audio
// frames follow. `keep` cuts the bytes short.
inline std::vector<std::uint8_t> flacStreamInfo(std::uint64_t frames, std::uint32_t rate,
                                                std::size_t keep = 42) {
  std::vector<std::uint8_t> b = {'f', 'L', 'a', 'C', 0x80, 0, 0, 34, 0x10, 0, 0x10, 0, 0, 0, 0, 0, 0, 0};
  b.push_back(static_cast<std::uint8_t>(rate >> 12));
  b.push_back(static_cast<std::uint8_t>(rate >> 4));
  b.push_back(static_cast<std::uint8_t>((rate & 15) << 4 | 0 << 1 | 0));  // one channel
  b.push_back(static_cast<std::uint8_t>(15 << 4 | (frames >> 32 & 15)));  // 16 bits a sample
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(frames >> shift));
  b.resize(42, 0);  // the MD5, not checked here
  b.resize(keep);
  return b;
}

inline void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so the file is closed when this statement ends.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vl::test
