#pragma once
// FLAC for the music loops: lossless, and written with integer arithmetic
// only, so a build on any CPU writes the same bytes for the same samples
// (a floating-point encoder would not: compilers fuse and reorder its maths
// differently per CPU).
//
// What it does: 16-bit samples, mono or interleaved stereo, in frames of
// 4096 samples (the last one shorter). Each channel of a frame is stored as a
// constant, as one of the fixed polynomial predictors of order 0 to 4 with a
// Rice-coded residual split into partitions, or verbatim, whichever is
// smallest. STREAMINFO carries the exact length and the MD5 of the samples,
// so a decoder returns exactly `frames` samples per channel, checks them, and
// a loop that fills its length repeats without a gap. The game decodes the
// file with its own reader (platform/audio/audio_flac.cpp, which takes just
// what this writer writes); libFLAC (the tests' reference) and other players
// read it too.
//
// Rules of use: `rate` from 1 to 655350 Hz, 1 or 2 channels, samples
// interleaved (asserted). No metadata beyond STREAMINFO; nothing depends on a
// clock. Pure functions; no dependency beyond the standard library.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vl::tools::audio {

std::vector<std::uint8_t> encodeFlac(std::span<const std::int16_t> interleaved, int rate, int channels);

// The MD5 digest of `bytes` (STREAMINFO's check of the samples).
std::array<std::uint8_t, 16> md5(std::span<const std::uint8_t> bytes);

}  // namespace vl::tools::audio
