#include "platform/core/resources.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vl;

TEST(Resources, PathsResolveByKindAndFoldersListInNaturalOrder) {
  const auto dir = std::filesystem::temp_directory_path() / "vorlanto-resources-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "items0");
  for (const char* f : {"items0/10.png", "items0/2.png", "items0/03.png", "items0/notes.txt", "items0/2.glb"})
    std::ofstream(dir / f) << "x";
  const auto old = Resources::root();
  Resources::setRoot(dir);

  EXPECT_EQ(Resources::list("items0", ResourceKind::picture),
            (std::vector<std::string>{"items0/2", "items0/03", "items0/10"}));
  EXPECT_TRUE(Resources::locate("items0/03", ResourceKind::picture));
  EXPECT_TRUE(Resources::locate("items0/2", ResourceKind::model));
  EXPECT_FALSE(Resources::locate("items0/03", ResourceKind::model));
  EXPECT_FALSE(Resources::locate("../etc/passwd", ResourceKind::picture));

  int loads = 0;
  ResourceCache<std::string> cache(ResourceKind::picture, [&](const std::filesystem::path& p) {
    ++loads;
    return p.filename().string();
  });
  EXPECT_EQ(*cache.get("items0/10"), "10.png");
  EXPECT_EQ(*cache.get("items0/10"), "10.png");
  EXPECT_EQ(*cache.get("items0/missing"), "") << "a missing resource is an empty value";
  EXPECT_EQ(*cache.get("items0/missing"), "");
  EXPECT_EQ(loads, 1);

  Resources::setRoot(old);
  std::filesystem::remove_all(dir);
}
