// A panel that readies the rooms it leads to asks for their pictures when it
// shows, not while its room is built, and only once a visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/gfx/image.h"
#include "platform/gfx/picture.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"
#include "shell/prepare_when_shown.h"

namespace vl {
namespace {

class PrepareWhenShownTest : public test::EngineTest {
 protected:
  PrepareWhenShownTest() {
    std::filesystem::create_directories(scratch_.path() / "UI");
    oldRoot_ = Resources::root();
    releasePictures();
    for (const char* name : {"A", "B"})
      EXPECT_TRUE(gfx::savePng(gfx::makeImage(4, 4, {9, 9, 9, 255}),
                               (scratch_.path() / "UI" / (std::string(name) + ".png")).string()));
    test::useResourceFolder(scratch_.path());
  }
  ~PrepareWhenShownTest() override {
    releasePictures();
    Resources::setRoot(oldRoot_);
  }
  test::ScratchFolder scratch_;
  std::filesystem::path oldRoot_;
};

TEST_F(PrepareWhenShownTest, AsksForThePicturesWhenShownOnceAVisit) {
  GameObject* panel = nullptr;
  engine.registerScene({-1, "room", [&](Scene& s) {
                          panel = &s.createObject("Modes");
                          panel->setActive(false);
                          panel->addComponent<PrepareWhenShown>().pictures = {"UI/A", "UI/B", "UI/A"};
                        }});
  engine.loadScene("room");
  frames(2);
  EXPECT_EQ(texturesQueued(), 0u) << "hidden since the build: nothing asked for yet";
  EXPECT_EQ(cachedPictureCount(), 0u);

  panel->setActive(true);
  EXPECT_EQ(texturesQueued(), 2u) << "each picture once, on its way to the GPU";
  EXPECT_EQ(cachedPictureCount(), 2u);
  ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
  EXPECT_TRUE(loadPicture("UI/B")->isValid());

  // Shown again in the same visit: already asked for.
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(texturesQueued(), 2u);
}

}  // namespace
}  // namespace vl
