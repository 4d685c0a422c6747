// The toast overlay: a notice that fades in, stays and vanishes, and a new
// notice that replaces one still showing.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/support/engine_fixture.h"
#include "shell/fade_in_out.h"
#include "shell/toast_overlay.h"

using namespace vl;

namespace {

class ToastTest : public test::EngineTest {
 protected:
  ToastTest() {
    GameObject& cam = scene().createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<FadeInOut>();
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    toast = createToastOverlay(canvas).getComponent<ToastOverlay>();
    frames(1);
  }
  float stripAlpha() const { return toast->strip->color.a; }
  ToastOverlay* toast = nullptr;
};

TEST_F(ToastTest, NoticeFadesInStaysAndVanishesAndANewOneTakesOver) {
  EXPECT_EQ(stripAlpha(), 0.0f) << "hidden at rest";
  EXPECT_FALSE(toast->strip->raycastTarget) << "never takes a touch";
  toast->show("Saved!");
  EXPECT_EQ(toast->label->text, "Saved!");
  frames(30);
  EXPECT_NEAR(stripAlpha(), 0.5f, 0.03f);
  EXPECT_NEAR(toast->label->color.a, 0.5f, 0.03f);
  frames(60);
  EXPECT_FLOAT_EQ(stripAlpha(), 1.0f);

  // Replaced halfway through its hold: the new notice runs its full time.
  toast->show("No designs yet");
  EXPECT_EQ(toast->label->text, "No designs yet");
  frames(150);
  EXPECT_FLOAT_EQ(stripAlpha(), 1.0f) << "the first notice's end does not cut the second";
  frames(40);
  EXPECT_EQ(stripAlpha(), 0.0f);
  EXPECT_EQ(toast->label->color.a, 0.0f);

  // From a button or a delayed call, by operation name.
  EXPECT_TRUE(toast->call("ShowToast", std::string("Hello")));
  EXPECT_EQ(toast->label->text, "Hello");
}

}  // namespace
