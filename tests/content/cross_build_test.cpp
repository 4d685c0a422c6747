// Content that another build of the generators wrote (the arm64 cross-build
// of scripts/check-arm64, whose resources folder VORLANTO_OTHER_RESOURCES
// names) against this build's: the same files, the same bytes, the music
// too (our own integer FLAC writer encodes it). The one kind whose bytes come
// out of floating-point code that is not ours is the menu shots of models
// ("3D/Menu/c/*.png" for the parts and gems): rendered through GL, whose
// software rasterizer (llvmpipe) compiles its shaders for the CPU it runs on.
// They must show the same picture, every channel of every pixel within a few
// steps.
// Skipped when the variable is not set (the check runs by hand).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/image.h"

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(VORLANTO_TEST_BINARY_DIR) / "resources";

// A rasterizer's rounding moves an edge pixel's coverage or a shade a little.
constexpr int kPixelSteps = 8;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expectSamePicture(const fs::path& mine, const fs::path& theirs) {
  const vl::gfx::Image a = vl::gfx::loadImage(mine.string()), b = vl::gfx::loadImage(theirs.string());
  ASSERT_TRUE(a.isValid() && b.isValid());
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  int worst = 0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) {
    const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    worst = std::max(worst, d);
    differing += d > 0;
  }
  EXPECT_LE(worst, kPixelSteps);
  std::printf("  %s: %zu channels differ, by at most %d\n", mine.filename().string().c_str(), differing, worst);
}

bool renderedThroughGl(const std::string& rel) {
  // Category 4 (the pattern swatches) is drawn on the CPU and must match exactly.
  return rel.rfind("3D/Menu/", 0) == 0 && rel.rfind("3D/Menu/4/", 0) != 0;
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
    if (renderedThroughGl(rel) && entry.path().extension() == ".png")
      expectSamePicture(entry.path(), twin);
    else
      ADD_FAILURE() << "differs, and nothing but our own code made it";
  }
  for (const auto& entry : fs::recursive_directory_iterator(theirs))
    if (entry.is_regular_file())
      EXPECT_TRUE(seen.count(fs::relative(entry.path(), theirs).generic_string()))
          << entry.path() << " is not in this build";
  EXPECT_FALSE(seen.empty());
}
