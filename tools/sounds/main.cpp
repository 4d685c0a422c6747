// gen_sounds <resources-dir>: writes every sound effect to Sounds/ and the two
// music loops to Music/, all synthesised here (see README.md for the list).
// Files are mono: effects at 22050 Hz as 16-bit PCM or IMA ADPCM WAVs, music
// at 20000 Hz as FLAC of the loop's exact length. Add --verbose for a
// line per file.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/audio_flac.h"
#include "common/audio_wav.h"
#include "sounds/effects.h"
#include "sounds/music.h"

namespace {

using namespace vl::tools::audio;

constexpr int kEffectFileRate = 22050;

struct Written {
  std::size_t files = 0;
  std::size_t bytes = 0;
  bool ok = true;
};

void write(const std::string& path, const std::vector<std::uint8_t>& bytes, double seconds,
           bool verbose, Written& w) {
  w.ok = writeFile(path, bytes) && w.ok;
  ++w.files;
  w.bytes += bytes.size();
  if (verbose) std::printf("  %-36s %6.2f s %8zu bytes\n", path.c_str(), seconds, bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_sounds <resources-dir> [--verbose]\n");
    return 2;
  }
  const std::string root = argv[1];
  const bool verbose = argc > 2 && std::strcmp(argv[2], "--verbose") == 0;
  const auto started = std::chrono::steady_clock::now();

  // The loops take the longest; they render and encode while the effects do.
  struct Loop {
    const char* name;
    Buffer (*compose)();
    std::vector<std::uint8_t> bytes;
    double seconds = 0;
  };
  Loop loops[] = {{"Home", vl::sounds::homeTheme, {}, 0}, {"Studio2D", vl::sounds::studioTheme, {}, 0}};
  std::vector<std::thread> workers;
  for (Loop& loop : loops) {
    workers.emplace_back([&loop] {
      const std::vector<std::int16_t> x = vl::sounds::musicFileSamples(loop.compose());
      loop.seconds = static_cast<double>(x.size()) / vl::sounds::kMusicFileRate;
      loop.bytes = encodeFlac(x, vl::sounds::kMusicFileRate, 1);
    });
  }

  Written w;
  for (vl::sounds::Effect& e : vl::sounds::makeEffects()) {
    Buffer x = decimate2(e.samples, false);
    keepHeadroom(x, -1.0f);
    const auto bytes = e.adpcm ? encodeImaAdpcm(x, kEffectFileRate, AdpcmPadding::silence)
                               : encodePcm16(x, kEffectFileRate);
    write(root + "/Sounds/" + e.name + ".wav", bytes, static_cast<double>(x.size()) / kEffectFileRate,
          verbose, w);
  }
  for (std::thread& t : workers) t.join();
  for (const Loop& loop : loops) {
    // Older builds wrote the loops as WAV, then Ogg; the loader would still
    // find those, and the content checks would count them.
    for (const char* old : {".wav", ".ogg"}) {
      std::error_code ec;
      std::filesystem::remove(root + "/Music/" + loop.name + old, ec);
    }
    w.ok = !loop.bytes.empty() && w.ok;
    write(root + "/Music/" + loop.name + ".flac", loop.bytes, loop.seconds, verbose, w);
  }

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("gen_sounds: %zu files, %.0f KiB in %.1f s\n", w.files, w.bytes / 1024.0, seconds);
  return w.ok ? 0 : 1;
}
