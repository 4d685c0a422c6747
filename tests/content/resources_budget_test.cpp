// The whole generated resources folder fits the phone build's budget of
// 6 MiB (file sizes as they are, before any packaging compresses them).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kResources = std::string(VORLANTO_TEST_BINARY_DIR) + "/resources";
constexpr std::uintmax_t kBudget = 6u * 1024u * 1024u;

TEST(ResourcesBudget, EverythingTogetherStaysWithinSixMebibytes) {
  ASSERT_TRUE(fs::is_directory(kResources)) << "no resources generated in " << kResources;
  std::uintmax_t total = 0;
  std::map<std::string, std::uintmax_t> byFolder;  // the first two levels, to say where it went
  for (const auto& e : fs::recursive_directory_iterator(kResources)) {
    if (!e.is_regular_file()) continue;
    const std::uintmax_t size = e.file_size();
    total += size;
    const fs::path rel = fs::relative(e.path(), kResources);
    auto part = rel.begin();
    std::string folder = part->string();
    if (++part != rel.end() && std::next(part) != rel.end()) folder += "/" + part->string();
    byFolder[folder] += size;
  }
  std::ostringstream where;
  for (const auto& [folder, size] : byFolder) where << "\n  " << folder << ": " << size;
  EXPECT_LE(total, kBudget) << "resources take " << total << " bytes:" << where.str();
  EXPECT_GT(total, 0u);
}

}  // namespace
