// Pictures come back from the GPU frames after they were asked for, showing
// the frame they were asked in, the right way up, and without a frame
// waiting for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "platform/core/tasks.h"
#include "platform/gfx/async_readback.h"
#include "platform/gfx/async_readback_internal.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

const gfx::Rgba8 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

class AsyncReadbackTest : public EngineTest {
 protected:
  AsyncReadbackTest() : EngineTest({.renderer = &gfxtest::gpu().renderer}) { restoreScreen(); }
  ~AsyncReadbackTest() override { restoreScreen(); }
  static void restoreScreen() {
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
  }

  // A picture handed over by a request, and the frame it came in.
  struct Answer {
    std::optional<gfx::Image> picture;
    int frame = -1;
  };
  std::function<void(gfx::Image)> into(Answer& a) {
    return [this, &a](gfx::Image i) {
      a.picture = std::move(i);
      a.frame = frame_;
    };
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++frame_;
      frames(1);
    }
  }
  // Frames until the answer is in (the rows are turned over on a worker,
  // which takes real time); false when it never comes.
  bool stepUntil(const Answer& a) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!a.picture && std::chrono::steady_clock::now() < until) {
      step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return a.picture.has_value();
  }

  // A main camera clearing to `clear`, with a blue UI square in the canvas's
  // top-left corner.
  Camera& screenScene(Color clear) {
    GameObject& cam = scene().createObject("Main Camera");
    auto& camera = cam.addComponent<Camera>();
    camera.clearColor = clear;
    GameObject& canvas = ui::createCanvas(scene(), "canvas");
    GameObject& corner = ui::createElement(canvas, "corner", {0, 0}, {200, 200});
    auto& r = *corner.transform().rect();
    r.anchorMin = r.anchorMax = {0, 1};
    r.pivot = {0, 1};
    corner.addComponent<ui::Image>().color = {0, 0, 1, 1};
    return camera;
  }

  // An off-screen camera of 64 x 32 that only sees a white sprite over its
  // upper half, clearing to `clear`; off, as a camera drawn on demand is.
  Camera& photoCamera(Color clear) {
    GameObject& subject = scene().createObject("subject");
    GameObject& sprite = subject.createChild("upper half");
    sprite.transform().setPosition({0, 0.5f, 0});
    auto& sr = sprite.addComponent<SpriteRenderer>();
    sr.sprite = std::make_shared<const Picture>(Picture(gfx::makeImage(200, 50, kWhite), "white"));
    GameObject& cam = scene().createObject("photo");
    cam.transform().setPosition({0, 0, -5});
    auto& camera = cam.addComponent<Camera>();
    camera.orthographic = true;
    camera.orthoSize = 0.5f;  // sees y from -0.5 to 0.5: the sprite covers y 0.25 to 0.75
    camera.clearColor = clear;
    camera.targetWidth = 64;
    camera.targetHeight = 32;
    camera.renderOnly = &subject;
    camera.setEnabled(false);
    return camera;
  }

  int frame_ = 0;
};

}  // namespace

// The screen's picture is the request frame's, game area only in a
// letterboxed window, top row first; it arrives two frames later at the
// earliest (a fence is only looked at in the next frame, the rows are turned
// over on a worker in that one, and handed over in the one after). The
// pixel buffer's storage goes once the picture is handed over.
TEST_F(AsyncReadbackTest, TheScreensPictureIsTheRequestFramesAndArrivesLater) {
  Camera& camera = screenScene({1, 0, 0, 1});
  struct Case {
    std::optional<Screen> size;  // none: the whole surface
    const char* what;
  };
  for (const Case& c : {Case{std::nullopt, "the whole surface"}, Case{Screen{180, 180}, "bars above and below"},
                        Case{Screen{320, 120}, "bars beside"}}) {
    SCOPED_TRACE(c.what);
    if (c.size) screen() = *c.size;
    else restoreScreen();
    camera.clearColor = {1, 0, 0, 1};
    step();
    const Vec4 area = screen().gameArea();
    Answer a;
    const int asked = frame_ + 1;
    ASSERT_TRUE(requestScreenReadback(into(a)));
    step();
    EXPECT_FALSE(a.picture) << "nothing comes back in the frame of the request";
    camera.clearColor = {0, 1, 0, 1};  // what later frames show
    EXPECT_GT(readbackStorageBytes(), 0u);
    ASSERT_TRUE(stepUntil(a));
    EXPECT_GE(a.frame, asked + 2);
    EXPECT_EQ(pendingReadbackCount(), 0u);
    EXPECT_EQ(readbackStorageBytes(), 0u) << "an idle buffer keeps no screen's worth of pixels";
    const gfx::Image& img = *a.picture;
    ASSERT_EQ(img.width, int(area.z));
    ASSERT_EQ(img.height, int(area.w));
    EXPECT_PIXEL(img, img.width * 3 / 4, img.height * 3 / 4, kRed);  // not the later green
    EXPECT_PIXEL(img, 2, 2, kBlue);                                  // the top-left square
    EXPECT_PIXEL(img, 2, img.height - 3, kRed);
  }
}

// A screenshot's read: the whole surface, bars included, handed to a job on
// a worker as the mapped rows themselves, bottom row first; the answer
// follows once the job is done, and the buffer's storage goes after it.
TEST_F(AsyncReadbackTest, TheWholeSurfacesRowsAreReadWhereTheyLie) {
  Camera& camera = screenScene({1, 0, 0, 1});
  for (bool letterboxed : {false, true}) {
    SCOPED_TRACE(letterboxed ? "letterboxed" : "filling the surface");
    if (letterboxed) screen() = {180, 180};
    else restoreScreen();
    camera.clearColor = {1, 0, 0, 1};
    step();
    const glm::ivec2 surface{screen().width, screen().height};
    const Vec4 area = screen().gameArea();
    gfx::Image seen;  // the rows as the job saw them, turned top-down
    std::optional<bool> answer;
    ASSERT_TRUE(render::requestWholeScreenRows(
        [&seen](std::span<const std::uint8_t> rows, int w, int h) { seen = gfx::imageFromRowsBottomUp(w, h, rows); },
        [&answer](bool ok) { answer = ok; }));
    step();
    camera.clearColor = {0, 1, 0, 1};  // what later frames show
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!answer && std::chrono::steady_clock::now() < until) step();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer);
    EXPECT_EQ(readbackStorageBytes(), 0u);
    ASSERT_EQ(seen.width, surface.x);
    ASSERT_EQ(seen.height, surface.y);
    // The blue square sits in the game area's top-left corner; the bars are not the game's red.
    const int top = surface.y - int(area.y + area.w);
    EXPECT_PIXEL(seen, int(area.x) + 2, top + 2, kBlue);
    EXPECT_PIXEL(seen, int(area.x + area.z * 3 / 4), top + int(area.w * 3 / 4), kRed);
    if (letterboxed) {
      const gfx::Rgba8 bar = area.y > 0 ? seen.pixel(surface.x / 2, surface.y - 1) : seen.pixel(0, surface.y / 2);
      EXPECT_NE(bar, kRed);
    }
  }
}

// A camera that is off draws for the request only, into its own target,
// and its picture comes back the right way up. Requests for one camera in
// consecutive frames each get their own frame's picture, and its buffers
// are used again.
TEST_F(AsyncReadbackTest, ACameraIsPhotographedPerRequestAndEachRequestGetsItsOwnPicture) {
  Camera& camera = photoCamera({1, 0, 0, 1});
  step();
  Answer first, second;
  ASSERT_TRUE(requestCameraReadback(camera, into(first)));
  step();
  camera.clearColor = {0, 1, 0, 1};
  ASSERT_TRUE(requestCameraReadback(camera, into(second)));
  ASSERT_TRUE(stepUntil(second));
  ASSERT_TRUE(first.picture);
  // Never after the second; on a busy machine the workers can hand both over
  // in one frame. The grounds below tell the two pictures apart.
  EXPECT_LE(first.frame, second.frame);
  for (const auto& [answer, ground] : {std::pair{&first, kRed}, std::pair{&second, kGreen}}) {
    const gfx::Image& img = *answer->picture;
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    EXPECT_PIXEL(img, 32, 4, kWhite);  // the sprite over the upper half, top rows first
    EXPECT_PIXEL(img, 32, 28, ground);
  }
  EXPECT_FALSE(camera.enabled()) << "the camera stays off";

  // Many more requests, one after another, still come back whole.
  for (int i = 0; i < 4; ++i) {
    Answer again;
    requestCameraReadback(camera, into(again));
    ASSERT_TRUE(stepUntil(again));
    ASSERT_TRUE(again.picture->isValid());
    EXPECT_PIXEL(*again.picture, 32, 28, kGreen);
  }
}

// A camera drawn only to be read back holds its target only while a picture
// is being taken: it is made for each request and gone once the pixels are
// out of it, the rows still come back whole and the right way up. Any other
// camera keeps its target between pictures (a raw image may show it).
TEST_F(AsyncReadbackTest, ACameraDrawnOnlyForReadbacksHoldsItsTargetOnlyWhileAPictureIsTaken) {
  for (bool onlyForReadbacks : {false, true}) {
    SCOPED_TRACE(onlyForReadbacks ? "drawn only for readbacks" : "keeping its target");
    Camera& camera = photoCamera({1, 0, 0, 1});
    camera.targetOnlyForReadbacks = onlyForReadbacks;
    auto targetHeld = [&camera] {
      const auto& list = render::sceneRenderer().targets.list;
      return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.camera.get() == &camera; });
    };
    step();
    for (const gfx::Rgba8 ground : {kRed, kGreen}) {
      camera.clearColor = {ground.r / 255.0f, ground.g / 255.0f, 0, 1};
      gfx::Image seen;
      std::optional<bool> answer;
      ASSERT_TRUE(requestCameraRows(
          camera, [&seen](std::span<const std::uint8_t> rows, int w, int h) { seen = gfx::imageFromRowsBottomUp(w, h, rows); },
          [&answer](bool ok) { answer = ok; }));
      step();
      EXPECT_TRUE(targetHeld()) << "drawn into its target in the request's frame";
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!answer && std::chrono::steady_clock::now() < until) step();
      ASSERT_TRUE(answer.has_value());
      EXPECT_TRUE(*answer);
      ASSERT_EQ(seen.width, 64);
      ASSERT_EQ(seen.height, 32);
      EXPECT_PIXEL(seen, 32, 4, kWhite);
      EXPECT_PIXEL(seen, 32, 28, ground);
      EXPECT_EQ(targetHeld(), !onlyForReadbacks);
      EXPECT_EQ(readbackStorageBytes(), 0u);
    }
    camera.gameObject().destroy();
    step();
  }
}

// A cancelled request never answers, at whichever stage it is cancelled; a
// camera gone before its picture was read answers with an empty picture, and
// the buffers serve the next request all the same.
TEST_F(AsyncReadbackTest, CancelledAndUnservableRequestsEndCleanly) {
  Camera& camera = photoCamera({1, 0, 0, 1});
  step();
  for (int framesBefore : {0, 1, 2}) {
    SCOPED_TRACE("cancelled after " + std::to_string(framesBefore) + " frames");
    bool answered = false;
    const ReadbackId id = requestCameraReadback(camera, [&](gfx::Image) { answered = true; });
    step(framesBefore);
    cancelReadback(id);
    EXPECT_EQ(pendingReadbackCount(), 0u);
    ASSERT_TRUE(framesUntil([] { return pendingTaskCount() == 0; }));
    step(3);
    EXPECT_FALSE(answered);
  }

  Answer gone;
  requestCameraReadback(camera, into(gone));
  camera.gameObject().destroy();  // drawn in the next frame, gone at its end
  ASSERT_TRUE(stepUntil(gone));
  EXPECT_FALSE(gone.picture->isValid());

  Camera& next = photoCamera({0, 0, 1, 1});
  Answer after;
  requestCameraReadback(next, into(after));
  ASSERT_TRUE(stepUntil(after));
  EXPECT_PIXEL(*after.picture, 32, 28, kBlue);
}
