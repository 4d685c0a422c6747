/*
 * Turns mono floats into an Ogg Vorbis file in memory. Samples go into libvorbis's analysis
 * buffer, finished blocks become packets, libogg gathers packets into pages, and each page is
 * appended to one byte vector. The three header packets have to go out before any audio, and a
 * closing zero-length write has to come before the last flush.
 */
#include "common/audio_vorbis.h"

#include <algorithm>
#include <cstdio>

#include <vorbis/vorbisenc.h>

namespace vl::tools::audio {

namespace {

void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> encodeVorbis(std::span<const float> samples, int rate, float quality) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // The 1 is the channel count. On refusal only `info` has been set up, so it alone is cleared.
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    std::fprintf(stderr, "vorbis: cannot encode %d Hz at quality %.2f\n", rate, quality);
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "vorlanto gen_sounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x564c4f52);  // fixed serial: same input, same bytes

  ogg_packet head, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &head, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &head);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  // The audio starts on a fresh page, as the format asks.
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  // Has to run after each write so finished blocks leave the analysis buffer. A block may yield no
  // packet yet, or several, hence the inner loop.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) appendPage(out, page);
      }
    }
  };
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0; at < samples.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero frames lets libvorbis release the blocks it still holds and mark the last packet,
  // so a further drain must follow.
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vl::tools::audio
