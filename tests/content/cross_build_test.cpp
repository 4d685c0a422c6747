// Content that another build of the generators wrote (the arm64 cross-build
// of scripts/check-arm64, whose resources folder VORLANTO_OTHER_RESOURCES
// names) against this build's: the same files, the same bytes, every one.
// Nothing in the resources comes out of floating-point code that is not ours:
// the pictures, the menu pictures of models included, are drawn on the CPU
// (tools/common/mesh_raster), and the music is written by our own integer
// FLAC encoder.
// Skipped when the variable is not set (the check runs by hand).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kResources = fs::path(VORLANTO_TEST_BINARY_DIR) / "resources";

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
    EXPECT_TRUE(bytesOf(entry.path()) == bytesOf(twin)) << "differs, and nothing but our own code made it";
  }
  for (const auto& entry : fs::recursive_directory_iterator(theirs))
    if (entry.is_regular_file())
      EXPECT_TRUE(seen.count(fs::relative(entry.path(), theirs).generic_string()))
          << entry.path() << " is not in this build";
  EXPECT_FALSE(seen.empty());
}
