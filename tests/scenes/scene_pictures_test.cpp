// The pictures and sounds each scene prepares ahead name ones the build
// made: a renamed or removed one would otherwise drop out of the preloads
// silently and be read on the frame thread again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "scenes/scene_pictures.h"
#include "scenes/scene_sounds.h"

namespace vl {
namespace {

TEST(ScenePictures, EveryListedPictureExists) {
  const struct {
    const char* scene;
    std::function<std::vector<std::string>()> list;
    std::size_t atLeast;  // the folders a list takes in are not empty
  } lists[] = {
      {"home", scene_pictures::home, 20},
      {"home's first frame", scene_pictures::homeFirstFrame, 5},
      {"hub", scene_pictures::hub, 3},
      {"shop", scene_pictures::shop, 10},
      {"studio", scene_pictures::studio, 30},
      {"studio later", scene_pictures::studioLater, 10},
      {"designer's first view", scene_pictures::designerFirstView, 25},
      {"designer hidden", scene_pictures::designerHidden, 15},
      {"designer later", scene_pictures::designerLater, 30},
      {"designer masks", scene_pictures::designerMasks, 10},
      {"store's first view", scene_pictures::storeFirstView, 10},
      {"store hidden", scene_pictures::storeHidden, 25},
      {"store people", scene_pictures::storePeople, 10},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.scene);
    const std::vector<std::string> paths = l.list();
    EXPECT_GE(paths.size(), l.atLeast);
    for (const std::string& p : paths) EXPECT_TRUE(Resources::locate(p, ResourceKind::picture)) << p;
  }
  // The first frame's pictures go up before it: they are home's, preloaded
  // with the rest.
  const std::vector<std::string> home = scene_pictures::home();
  for (const std::string& p : scene_pictures::homeFirstFrame())
    EXPECT_NE(std::find(home.begin(), home.end(), p), home.end()) << p;
}

TEST(SceneSounds, EveryClipReadAheadExists) {
  for (const auto& list : {scene_sounds::kShop, scene_sounds::kStudio})
    for (std::string_view p : list) EXPECT_TRUE(Resources::locate(p, ResourceKind::sound)) << p;
}

}  // namespace
}  // namespace vl
