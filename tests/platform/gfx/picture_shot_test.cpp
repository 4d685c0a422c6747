// Picture shots: a picture drawn in tiles over frames is the picture drawn
// whole; a still keeps the pose its meshes had at the start; a camera's shot
// has a clear background; averaging keeps edge colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/core/tasks.h"
#include "platform/gfx/async_readback.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/picture_shot.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/supersample.h"
#include "platform/support/engine_fixture.h"
#include "platform/support/gfx_gpu.h"
#include "platform/ui/screen.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

class PictureShotTest : public EngineTest {
 protected:
  PictureShotTest() : EngineTest({.renderer = &gfxtest::gpu().renderer}) {
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
  }

  Camera& viewer() {
    GameObject& o = scene().createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0.3f, 0.8f, -5});
    o.transform().setEulerAngles({9, -4, 0});
    return o.addComponent<Camera>();
  }

  // A lit box with a half-clear layer, and a small unlit one beside it.
  GameObject& design() {
    GameObject& root = scene().createObject("Design");
    auto box = std::make_shared<const MeshAsset>(gfx::makeBox({1.5f, 1, 1}), "box");
    auto& body = root.createChild("Body").addComponent<MeshRenderer>();
    body.mesh = box;
    body.material().color = {0.8f, 0.3f, 0.5f, 1};
    Material layer;
    layer.color = {0.2f, 0.9f, 0.4f, 0.5f};
    body.materials.push_back(layer);
    GameObject& gem = root.createChild("Gem");
    gem.transform().setLocalPosition({0.9f, 0.6f, -0.2f});
    gem.transform().setLocalScale(Vec3(0.3f));
    auto& g = gem.addComponent<MeshRenderer>();
    g.mesh = box;
    g.material().lit = false;
    g.material().color = {1, 1, 0.2f, 1};
    return root;
  }

  std::optional<gfx::Image> take(ShotId id, std::optional<gfx::Image>& slot) {
    EXPECT_NE(id.value, 0u);
    EXPECT_TRUE(framesUntil([&] { return slot.has_value(); }));
    EXPECT_FALSE(shotRunning(id));
    return slot;
  }
};

int largestDifference(const gfx::Image& a, const gfx::Image& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

}  // namespace

TEST_F(PictureShotTest, TilesOverFramesMakeThePictureDrawnWhole) {
  Camera& cam = viewer();
  GameObject& root = design();
  const ShotView view = squareView(cam, meshBoundsBelow(root));
  std::optional<gfx::Image> whole, tiled;
  // 64 x 64 with four samples a pixel: one tile of 128, or sixteen of 32.
  const ShotId one = startMeshShot(root, view, {64, 64, 2, 128}, [&](gfx::Image p) { whole = std::move(p); });
  take(one, whole);
  const ShotId many = startMeshShot(root, view, {64, 64, 2, 32}, [&](gfx::Image p) { tiled = std::move(p); });
  EXPECT_LT(shotProgress(many), 1.0f);
  take(many, tiled);
  EXPECT_EQ(shotProgress(many), 1.0f);
  ASSERT_TRUE(whole && whole->isValid() && tiled && tiled->isValid());
  ASSERT_EQ(tiled->width, 64);
  ASSERT_EQ(tiled->height, 64);
  EXPECT_LE(largestDifference(*whole, *tiled), 2) << "tiles meet without seams or shifts";
  // Framed square with a clear border: transparent corners, the box opaque.
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) EXPECT_EQ(tiled->pixel(x, y).a, 0);
  EXPECT_EQ(tiled->pixel(32, 32).a, 255);
  // The box fills the square but for its margin, on the side it is widest.
  int left = 64, right = -1;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y)
      if (tiled->pixel(x, y).a > 0) left = std::min(left, x), right = std::max(right, x);
  EXPECT_LE(left, 10);
  EXPECT_GE(right, 53);
}

// Tiles go back through the read-backs, some still reading the shot's
// target when it is cancelled: the cancelled shot never answers, nothing is
// left on its way back, and the next shot's picture is its own.
TEST_F(PictureShotTest, ACancelledShotLeavesNoReadsBehindAndTheNextIsWhole) {
  Camera& cam = viewer();
  GameObject& root = design();
  const ShotView view = squareView(cam, meshBoundsBelow(root));
  bool answered = false;
  const ShotId cancelled = startMeshShot(root, view, {64, 64, 2, 32}, [&](gfx::Image) { answered = true; });
  frames(3);
  EXPECT_GT(pendingReadbackCount(), 0u);
  cancelShot(cancelled);
  EXPECT_EQ(runningShotCount(), 0u);
  EXPECT_EQ(pendingReadbackCount(), 0u) << "its reads are dropped with it";
  std::optional<gfx::Image> whole, next;
  take(startMeshShot(root, view, {64, 64, 2, 128}, [&](gfx::Image p) { whole = std::move(p); }), whole);
  take(startMeshShot(root, view, {64, 64, 2, 32}, [&](gfx::Image p) { next = std::move(p); }), next);
  EXPECT_TRUE(framesUntil([] { return pendingReadbackCount() == 0 && pendingTaskCount() == 0; }));
  EXPECT_FALSE(answered);
  ASSERT_TRUE(whole && whole->isValid() && next && next->isValid());
  EXPECT_LE(largestDifference(*whole, *next), 2);
}

TEST_F(PictureShotTest, FittedToItsVerticesATurnedBarFillsTheSquareCentred) {
  Camera& cam = viewer();
  GameObject& root = scene().createObject("Bar");
  auto& bar = root.createChild("Body").addComponent<MeshRenderer>();
  bar.mesh = std::make_shared<const MeshAsset>(gfx::makeBox({3, 0.3f, 0.3f}), "bar");
  bar.material().lit = false;
  struct Extent {
    int left = 64, right = -1, top = 64, bottom = -1;
    int widest() const { return std::max(right - left, bottom - top); }
  };
  auto extentOf = [](const gfx::Image& p) {
    Extent e;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.pixel(x, y).a > 0) e.left = std::min(e.left, x), e.right = std::max(e.right, x),
                                 e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
    return e;
  };
  // Turned about the upright and tipped: its box of boxes is far larger
  // than the bar seen from the camera.
  const Vec3 poses[] = {{0, 40, 30}, {20, 125, -15}};
  for (const Vec3& pose : poses) {
    bar.transform().setLocalEulerAngles(pose);
    std::optional<gfx::Image> fitted, boxed;
    take(startMeshShot(root, squareViewOfMeshes(cam, root), {64, 64, 1, 64}, [&](gfx::Image p) { fitted = std::move(p); }),
         fitted);
    take(startMeshShot(root, squareView(cam, meshBoundsBelow(root)), {64, 64, 1, 64},
                       [&](gfx::Image p) { boxed = std::move(p); }),
         boxed);
    ASSERT_TRUE(fitted && fitted->isValid() && boxed && boxed->isValid());
    const Extent f = extentOf(*fitted), b = extentOf(*boxed);
    // 8 % of 64 free at the wider edge, on both sides alike.
    EXPECT_GE(f.widest(), 51) << pose.y;
    EXPECT_LE(std::abs(f.left + f.right - 63), 3) << pose.y;
    EXPECT_LE(std::abs(f.top + f.bottom - 63), 3) << pose.y;
    EXPECT_LT(b.widest(), f.widest() - 4) << "the box leaves the bar smaller, " << pose.y;
  }
}

TEST_F(PictureShotTest, AStillKeepsThePoseOfItsStartAndOutlivesItsObjects) {
  Camera& cam = viewer();
  GameObject& root = design();
  std::optional<gfx::Image> first, moved;
  const ShotView view = squareView(cam, meshBoundsBelow(root));
  const ShotId id = startMeshShot(root, view, {32, 32, 2, 16}, [&](gfx::Image p) { first = std::move(p); });
  // Turned away and then gone before the tiles are drawn.
  root.transform().setPosition({40, 0, 0});
  frames(1);
  root.destroy();
  take(id, first);
  ASSERT_TRUE(first && first->isValid());
  EXPECT_EQ(first->pixel(16, 16).a, 255);
  const ShotId after = startMeshShot(scene().createObject("Empty"), view, {32, 32, 2, 16},
                                     [&](gfx::Image p) { moved = std::move(p); });
  take(after, moved);
  ASSERT_TRUE(moved && moved->isValid());
  EXPECT_EQ(moved->pixel(16, 16).a, 0) << "nothing below the root: a clear picture";
}

TEST_F(PictureShotTest, ACameraShotDrawsWhatItSeesOnAClearBackground) {
  GameObject& sprite = scene().createObject("Layer");
  auto& sr = sprite.addComponent<SpriteRenderer>();
  sr.sprite = std::make_shared<const Picture>(gfx::makeImage(100, 100, {200, 40, 40, 255}), "square");
  sr.pixelsPerUnit = 100;
  GameObject& camObject = scene().createObject("ShotCam");
  camObject.transform().setPosition({0, 0, -10});
  auto& cam = camObject.addComponent<Camera>();
  cam.orthographic = true;
  cam.orthoSize = 1;  // the square fills the middle half
  cam.clearColor = {0, 0, 1, 1};
  cam.renderOnly = &sprite;
  cam.setEnabled(false);
  std::optional<gfx::Image> shot;
  take(startCameraShot(cam, {40, 40, 1, 16}, [&](gfx::Image p) { shot = std::move(p); }), shot);
  ASSERT_TRUE(shot && shot->isValid());
  EXPECT_PIXEL(*shot, 20, 20, (gfx::Rgba8{200, 40, 40, 255}));
  EXPECT_PIXEL(*shot, 2, 2, (gfx::Rgba8{0, 0, 0, 0}));

  // A camera that goes before its shot is drawn: the shot fails.
  std::optional<gfx::Image> lost;
  const ShotId id = startCameraShot(cam, {40, 40, 1, 16}, [&](gfx::Image p) { lost = std::move(p); });
  camObject.destroy();
  take(id, lost);
  ASSERT_TRUE(lost.has_value());
  EXPECT_FALSE(lost->isValid());
}

TEST(Supersample, BlocksAverageInPremultipliedFormAndComeOutStraight) {
  // A 4 x 2 tile (bottom row first), premultiplied: a solid red block on the
  // left; on the right one sample of half-clear green, the others clear.
  const std::uint8_t tile[] = {
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 128, 0, 128,  // bottom row
      255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0,      // top row
  };
  struct Case {
    const char* what;
    int factor, outX, outYUp, width, height;
    int x, y;  // a pixel of the result, top-down
    gfx::Rgba8 expected;
  };
  const Case cases[] = {
      {"a solid block stays solid", 2, 0, 0, 2, 1, 0, 0, {255, 0, 0, 255}},
      {"a partly covered block keeps its colour", 2, 0, 0, 2, 1, 1, 0, {0, 255, 0, 32}},
      {"one sample a pixel only turns the colour straight", 1, 0, 0, 4, 2, 3, 1, {0, 255, 0, 128}},
      {"bottom-up rows land top-down", 1, 0, 0, 4, 2, 0, 0, {255, 0, 0, 255}},
      {"an offset block lands at its place", 2, 1, 1, 3, 2, 2, 0, {0, 255, 0, 32}},
      {"blocks past the picture's edge are skipped", 2, 2, 0, 3, 1, 2, 0, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    gfx::Image out = gfx::makeImage(c.width, c.height, {9, 9, 9, 9});
    gfx::resolveTile(tile, 4, 2, c.factor, out, c.outX, c.outYUp);
    EXPECT_EQ(out.pixel(c.x, c.y), c.expected) << c.what << ": got " << gfxtest::describe(out.pixel(c.x, c.y));
  }
  // A clear block is transparent black, whatever the colour before.
  gfx::Image out = gfx::makeImage(1, 1, {9, 9, 9, 9});
  const std::uint8_t clear[16] = {};
  gfx::resolveTile(clear, 2, 2, 2, out, 0, 0);
  EXPECT_EQ(out.pixel(0, 0), (gfx::Rgba8{0, 0, 0, 0}));
}

TEST(Supersample, ResamplingKeepsEdgesFromGoingDark) {
  // White opaque on the left, clear black on the right, doubled in size.
  gfx::Image in = gfx::makeImage(2, 1);
  in.setPixel(0, 0, {255, 255, 255, 255});
  const gfx::Image out = gfx::resampled(in, 4, 2);
  ASSERT_TRUE(out.isValid());
  EXPECT_EQ(out.pixel(0, 0), (gfx::Rgba8{255, 255, 255, 255}));
  const gfx::Rgba8 edge = out.pixel(2, 1);
  EXPECT_EQ(edge.r, 255) << "the edge's colour is the white's, only fainter";
  EXPECT_GT(edge.a, 0);
  EXPECT_LT(edge.a, 255);
  EXPECT_EQ(out.pixel(3, 0).a, 0);
  EXPECT_FALSE(gfx::resampled(in, 0, 4).isValid());
  EXPECT_FALSE(gfx::resampled(gfx::Image{}, 4, 4).isValid());
}
