#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/os/log.h"
#include "platform/gfx/picture.h"
#include "platform/core/resources.h"
#include "platform/support/resource_folder.h"

namespace vl {
namespace {

// Pictures decoded together on worker threads land in the run's cache exactly
// as one-by-one loads would: right pixels, one shared value per path, and a
// broken or missing file still reported where the game asks for it.
TEST(PicturePreload, DecodesIntoTheCacheAndLeavesFailuresToTheLoad) {
  const auto dir = std::filesystem::temp_directory_path() / "vorlanto-picture-preload-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "UI");
  const auto oldRoot = Resources::root();
  Resources::setRoot(dir);
  releasePictures();

  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back("UI/P" + std::to_string(i));
    const auto shade = uint8_t(i * 12);
    ASSERT_TRUE(gfx::savePng(gfx::makeImage(3 + i, 2, {shade, 40, 200, 255}), (dir / (names.back() + ".png")).string()));
  }
  std::ofstream(dir / "UI/Broken.png") << "not a picture";
  test::useResourceFolder(dir);
  const PictureRef early = loadPicture("UI/P0");  // loaded before: keeps its value

  std::vector<std::string_view> paths(names.begin(), names.end());
  paths.insert(paths.end(), {"UI/P3", "UI/Broken", "UI/Missing"});
  log::clearRecent();
  preloadPictures(paths);
  EXPECT_FALSE(log::contains("[Resources] missing UI/Missing")) << "left to the load that wants it";

  EXPECT_EQ(loadPicture("UI/P0"), early);
  for (int i = 0; i < 20; ++i) {
    const PictureRef p = loadPicture(names[size_t(i)]);
    ASSERT_TRUE(p->isValid()) << names[size_t(i)];
    EXPECT_EQ(p->width(), 3 + i);
    EXPECT_EQ(p->image.pixel(0, 1), (gfx::Rgba8{uint8_t(i * 12), 40, 200, 255}));
    EXPECT_EQ(p->name, "P" + std::to_string(i));
    EXPECT_EQ(loadPicture(names[size_t(i)]), p) << "one value per path";
  }
  EXPECT_TRUE(log::contains("[Image] cannot decode")) << "a broken file is reported once, when decoded";
  EXPECT_FALSE(loadPicture("UI/Broken")->isValid());
  EXPECT_FALSE(loadPicture("UI/Missing")->isValid());
  EXPECT_TRUE(log::contains("[Resources] missing UI/Missing"));

  releasePictures();
  Resources::setRoot(oldRoot);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vl
