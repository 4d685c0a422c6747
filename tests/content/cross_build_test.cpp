// Content that another build of the generators wrote (the arm64 cross-build
// of scripts/check-arm64, whose resources folder VORLANTO_OTHER_RESOURCES
// names) against this build's: the same files, the same bytes, except for the
// music ("Music/*.ogg"), whose bytes come out of floating-point code that is
// not ours: the generator's samples are the same, but libvorbis's encoder
// (psychoacoustics, MDCT) is built by the distribution for each CPU, with
// fused multiply-adds on arm64, so its choices differ in the last bits.
// Decoded, the two must be the same music within the encoder's own noise.
// Every picture, the menu pictures of models included (drawn on the CPU by
// tools/common/mesh_raster), must be the same bytes.
// Skipped when the variable is not set (the check runs by hand).
#include <gtest/gtest.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>  // the decoder the platform library carries

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(VORLANTO_TEST_BINARY_DIR) / "resources";

// Quieter than this against the music itself, a difference is the encoder's.
constexpr double kMusicNoiseDb = -30;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<short> decodeMusic(const fs::path& file, int& rate) {
  int channels = 0;
  short* out = nullptr;
  const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &out);
  std::vector<short> samples;
  if (frames > 0) samples.assign(out, out + static_cast<std::size_t>(frames) * channels);
  std::free(out);
  return samples;
}

void expectSameMusic(const fs::path& mine, const fs::path& theirs) {
  int rateA = 0, rateB = 0;
  const std::vector<short> a = decodeMusic(mine, rateA), b = decodeMusic(theirs, rateB);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(rateA, rateB);
  ASSERT_EQ(a.size(), b.size()) << "the same length to the sample";
  double signal = 0, error = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    signal += double(a[i]) * a[i];
    error += double(a[i] - b[i]) * (a[i] - b[i]);
  }
  const double db = 10 * std::log10(std::max(error, 1.0) / std::max(signal, 1.0));
  EXPECT_LT(db, kMusicNoiseDb) << "the difference is music, not encoder noise";
  std::printf("  %s: decoded difference %.1f dB below the music\n", mine.filename().string().c_str(), -db);
}

}  // namespace

TEST(CrossBuiltContent, MatchesThisBuild) {
  const char* other = std::getenv("VORLANTO_OTHER_RESOURCES");
  if (!other || !*other) GTEST_SKIP() << "VORLANTO_OTHER_RESOURCES names no folder (scripts/check-arm64 sets it)";
  const fs::path theirs(other);
  std::set<std::string> seen;
  for (const auto& entry : fs::recursive_directory_iterator(kResources)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), kResources).generic_string();
    seen.insert(rel);
    SCOPED_TRACE(rel);
    const fs::path twin = theirs / rel;
    if (!fs::is_regular_file(twin)) {
      ADD_FAILURE() << "missing from " << other;
      continue;
    }
    if (bytesOf(entry.path()) == bytesOf(twin)) continue;
    if (rel.rfind("Music/", 0) == 0 && entry.path().extension() == ".ogg")
      expectSameMusic(entry.path(), twin);
    else
      ADD_FAILURE() << "differs, and nothing but our own code made it";
  }
  for (const auto& entry : fs::recursive_directory_iterator(theirs)) {
    if (entry.is_regular_file()) {
      EXPECT_TRUE(seen.count(fs::relative(entry.path(), theirs).generic_string()))
          << entry.path() << " is not in this build";
    }
  }
  EXPECT_FALSE(seen.empty());
}
