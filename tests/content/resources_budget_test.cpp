// The generated resources folder fits the phone build's budget: 6 MiB for
// everything but the music, and 3.5 MiB for the two music loops on top (file
// sizes as they are, before any packaging compresses them). The loops are
// lossless FLAC, about 1.6 MiB each, because only an encoder of integer
// arithmetic writes the same bytes on every CPU; Ogg Vorbis took a fifth of
// that but came out different on arm64.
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
constexpr std::uintmax_t kMusicBudget = 7u * 512u * 1024u;

TEST(ResourcesBudget, EverythingButTheMusicWithinSixMebibytesAndTheMusicWithinThreeAndAHalf) {
  ASSERT_TRUE(fs::is_directory(kResources)) << "no resources generated in " << kResources;
  std::uintmax_t total = 0, music = 0;
  std::map<std::string, std::uintmax_t> byFolder;  // the first two levels, to say where it went
  for (const auto& e : fs::recursive_directory_iterator(kResources)) {
    if (!e.is_regular_file()) continue;
    const std::uintmax_t size = e.file_size();
    const fs::path rel = fs::relative(e.path(), kResources);
    auto part = rel.begin();
    std::string folder = part->string();
    (folder == "Music" ? music : total) += size;
    if (++part != rel.end() && std::next(part) != rel.end()) folder += "/" + part->string();
    byFolder[folder] += size;
  }
  std::ostringstream where;
  for (const auto& [folder, size] : byFolder) where << "\n  " << folder << ": " << size;
  EXPECT_LE(total, kBudget) << "resources but the music take " << total << " bytes:" << where.str();
  EXPECT_LE(music, kMusicBudget) << "the music takes " << music << " bytes";
  EXPECT_GT(total, 0u);
  EXPECT_GT(music, 0u);
}

}  // namespace
