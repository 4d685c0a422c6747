// The written music loops are the music we render, sample for sample: the
// files in the build's resources, decoded by libFLAC, against a fresh
// render of each score.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sounds/music.h"
#include "tools/flac_decoding.h"

namespace {

// Each score is composed and converted to file samples on its own thread, and then every stored
// loop is decoded and compared with its render. A thread writes only to the rendered vector of its
// own Loop, so no lock is needed. All threads are joined before the first comparison reads those
// vectors.
const std::filesystem::path kMusic = std::filesystem::path(VORLANTO_TEST_BINARY_DIR) / "resources/Music";

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that can't be opened yields an empty vector, which the test turns into a failure before
  // decoding.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MusicLoops, DecodedFilesAreTheRenderedScoresExactly) {
  struct Loop {
    const char* name;
    vl::tools::audio::Buffer (*compose)();
    std::vector<std::int16_t> rendered;
  };
  Loop loops[] = {{"Home", vl::sounds::homeTheme, {}}, {"Studio2D", vl::sounds::studioTheme, {}}};
  std::vector<std::thread> workers;
  for (Loop& loop : loops)
    workers.emplace_back([&loop] { loop.rendered = vl::sounds::musicFileSamples(loop.compose()); });
  for (std::thread& t : workers) t.join();

  for (const Loop& loop : loops) {
    SCOPED_TRACE(loop.name);
    const std::vector<std::uint8_t> file = bytesOf(kMusic / (std::string(loop.name) + ".flac"));
    ASSERT_FALSE(file.empty());
    const vl::test::Decoded d = vl::test::decodeWithLibFlac(file);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.rate, vl::sounds::kMusicFileRate);
    EXPECT_EQ(d.channels, 1);
    ASSERT_EQ(d.samples.size(), loop.rendered.size());
    std::size_t differing = 0;
    // Each comparison adds 0 or 1, so one failure line reports the total. The size check above
    // keeps both indices in range.
    for (std::size_t i = 0; i < d.samples.size(); ++i) differing += d.samples[i] != loop.rendered[i];
    EXPECT_EQ(differing, 0u) << "samples differ from the render";
  }
}

}  // namespace
