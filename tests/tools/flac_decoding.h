/*
 * Gives tests two separate readings of a FLAC file held in memory, so that what the header claims
 * can be compared with what the sound data holds. One function looks at no more than the first 42
 * bytes; the other runs the whole file through libFLAC, whose callbacks share a single local
 * record. Neither throws on a bad file: failure comes back in the result, so check valid or ok
 * before using the other fields.
 */
#pragma once
// FLAC files as the tests read them: STREAMINFO parsed by hand, and the
// samples as libFLAC, the reference decoder, gives them back (with its own
// MD5 check of the samples against STREAMINFO).
#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace vl::test {

struct FlacInfo {
  bool valid = false;
  int rate = 0;
  int channels = 0;
  int bits = 0;
  // Counts samples per channel, so a stereo file holds twice as many values.
  std::uint64_t frames = 0;
  std::array<std::uint8_t, 16> md5{};
};

inline FlacInfo readFlacInfo(std::span<const std::uint8_t> b) {
  FlacInfo info;
  // "fLaC", then the first metadata block must be STREAMINFO (type 0, 34 bytes).
  if (b.size() < 42 || std::memcmp(b.data(), "fLaC", 4) != 0 || (b[4] & 0x7f) != 0 ||
      (b[5] << 16 | b[6] << 8 | b[7]) != 34)
    return info;
  // Skips the magic and the block header. The first 10 bytes from here are the block and frame
  // size limits, which are not read.
  const std::uint8_t* s = b.data() + 8;
  // 20 bits over three bytes. For 20000, or 0x04E20, they are 0x04, 0xE2 and a high half of 0:
  // 16384 + 3616 + 0.
  info.rate = s[10] << 12 | s[11] << 4 | s[12] >> 4;
  info.channels = ((s[12] >> 1) & 7) + 1;
  // Stored less one, like the channel count: 16 bits are held as 15, split into a low bit of 0 and
  // a high half of 15.
  info.bits = ((s[12] & 1) << 4 | s[13] >> 4) + 1;
  info.frames = std::uint64_t(s[13] & 15) << 32 | std::uint64_t(s[14]) << 24 | std::uint64_t(s[15]) << 16 |
                std::uint64_t(s[16]) << 8 | s[17];
  std::memcpy(info.md5.data(), s + 18, 16);
  info.valid = true;
  return info;
}

struct Decoded {
  bool ok = false;
  std::string error;
  int rate = 0;
  int channels = 0;
  std::uint64_t headerFrames = 0;  // the length libFLAC read from STREAMINFO
  std::vector<std::int16_t> samples;  // interleaved
};

// Decodes a whole 16-bit FLAC file held in memory.
inline Decoded decodeWithLibFlac(std::span<const std::uint8_t> file) {
  struct Reader {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    Decoded d;
  } r{file, 0, {}};
  auto read = [](const FLAC__StreamDecoder*, FLAC__byte buffer[], std::size_t* bytes, void* self) {
    auto& r = *static_cast<Reader*>(self);
    // Never hands over more than is left, so the count reaches 0, which signals the end, once the
    // span is used up.
    const std::size_t n = std::min(*bytes, r.file.size() - r.at);
    std::memcpy(buffer, r.file.data() + r.at, n);
    r.at += n;
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
  };
  auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame, const FLAC__int32* const channels[],
                  void* self) {
    auto& r = *static_cast<Reader*>(self);
    // libFLAC delivers one array per channel; taking all channels of a sample before the next
    // interleaves them.
    for (unsigned i = 0; i < frame->header.blocksize; ++i)
      for (unsigned c = 0; c < frame->header.channels; ++c)
        r.d.samples.push_back(static_cast<std::int16_t>(channels[c][i]));
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  };
  auto metadata = [](const FLAC__StreamDecoder*, const FLAC__StreamMetadata* m, void* self) {
    auto& d = static_cast<Reader*>(self)->d;
    if (m->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    d.rate = static_cast<int>(m->data.stream_info.sample_rate);
    d.channels = static_cast<int>(m->data.stream_info.channels);
    d.headerFrames = m->data.stream_info.total_samples;
    if (m->data.stream_info.bits_per_sample != 16) d.error = "not 16-bit";
  };
  auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus status, void* self) {
    // Decoding may go on after an error, so the text kept here is what makes the result fail.
    static_cast<Reader*>(self)->d.error = FLAC__StreamDecoderErrorStatusString[status];
  };
  FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
  if (!decoder) {
    r.d.error = "libFLAC made no decoder";
    return r.d;
  }
  FLAC__stream_decoder_set_md5_checking(decoder, true);
  if (FLAC__stream_decoder_init_stream(decoder, read, nullptr, nullptr, nullptr, nullptr, write, metadata, error,
                                       &r) != FLAC__STREAM_DECODER_INIT_STATUS_OK) {
    r.d.error = "libFLAC did not start";
  } else if (!FLAC__stream_decoder_process_until_end_of_stream(decoder)) {
    // Keeps a callback's message if there is one, as it says more than the decoder's state.
    if (r.d.error.empty()) r.d.error = FLAC__stream_decoder_get_resolved_state_string(decoder);
  }
  // finish() is where the MD5 of what was decoded meets STREAMINFO's.
  const bool md5Matches = FLAC__stream_decoder_finish(decoder);
  FLAC__stream_decoder_delete(decoder);
  if (r.d.error.empty() && !md5Matches) r.d.error = "the samples do not match STREAMINFO's MD5";
  r.d.ok = r.d.error.empty();
  return r.d;
}

}  // namespace vl::test
