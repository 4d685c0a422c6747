#include "platform/core/resource_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace vl;

// Whole files come back byte for byte, whatever their size against the
// reader's chunks, with no room held past their end (fonts and sounds keep
// their bytes for the whole run); anything that is not a readable file gives
// nothing.
TEST(ResourceReader, ReadsWholeFilesAndNothingElse) {
  const auto dir = std::filesystem::temp_directory_path() / "vorlanto-resource-reader-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "folder");
  struct Case {
    const char* name;
    std::size_t size;
  };
  const Case files[] = {{"one", 1}, {"chunk", 64 * 1024}, {"chunk-and-one", 64 * 1024 + 1}, {"large", 700'001}};
  for (const Case& c : files) {
    SCOPED_TRACE(c.name);
    std::string text(c.size, '\0');
    for (std::size_t i = 0; i < c.size; ++i) text[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(dir / c.name, std::ios::binary) << text;
    const std::vector<std::uint8_t> bytes = readResourceFile((dir / c.name).string());
    ASSERT_EQ(bytes.size(), c.size);
    EXPECT_EQ(bytes.capacity(), c.size);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), text.begin(),
                           [](std::uint8_t b, char ch) { return b == static_cast<std::uint8_t>(ch); }));
  }
  std::ofstream(dir / "empty", std::ios::binary);
  for (const auto& nothing : {dir / "missing", dir / "folder", dir / "empty", std::filesystem::path()}) {
    SCOPED_TRACE(nothing.string());
    EXPECT_TRUE(readResourceFile(nothing.string()).empty());
  }
  std::filesystem::remove_all(dir);
}
