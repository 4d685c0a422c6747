#pragma once
// The two checksums of a FLAC frame: CRC-8 over its header (polynomial
// x^8 + x^2 + x + 1) and CRC-16 over the whole frame (x^16 + x^15 + x^2 + 1),
// both most significant bit first with a zero start. Header-only, so the
// music's encoder (tools/common/audio_flac.cpp) and the game's reader
// (audio_flac.cpp here) check the same sums without the tools linking the
// engine.
#include <cstdint>
#include <span>

namespace vl::flac {

inline std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
  std::uint8_t crc = 0;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

inline std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (std::uint8_t b : bytes) {
    crc ^= static_cast<std::uint16_t>(b << 8);
    for (int i = 0; i < 8; ++i)
      crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
  }
  return crc;
}

}  // namespace vl::flac
