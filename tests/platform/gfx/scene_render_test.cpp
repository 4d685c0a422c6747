// The scene renderer draws what the components describe: lit meshes with a
// layered second material, sprites, UI images and texts over the 3D view;
// pictures cropped to what they draw land where their whole canvas would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/support/engine_fixture.h"
#include "platform/support/placed_png.h"
#include "platform/support/gfx_gpu.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/layering.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/picture.h"
#include "platform/input/physics.h"
#include "platform/gfx/render_components.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/gfx/scene_renderer_internal.h"
#include "platform/ui/screen.h"
#include "platform/gfx/screenshot.h"
#include "platform/ui/ui.h"
#include "platform/support/resource_folder.h"
#include "platform/support/scratch_folder.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

class SceneRenderTest : public EngineTest {
 protected:
  SceneRenderTest() : EngineTest({.renderer = &gfxtest::gpu().renderer}) {
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
  }

  gfx::Image shoot(const std::string& name) {
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    requestScreenshot(file);
    frames(1);
    return gfx::loadImage(file);
  }
};

Picture solid(int w, int h, gfx::Rgba8 c) {
  return Picture(gfx::makeImage(w, h, c), "solid");
}

}  // namespace

TEST_F(SceneRenderTest, MeshesSpritesAndUiLandWhereTheyShould) {
  GameObject& cam = scene().createObject("Main Camera");
  cam.setTag("MainCamera");
  auto& camera = cam.addComponent<Camera>();
  camera.clearColor = {0, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});

  // A red box left of centre; a white box right of centre with a half-clear
  // green layer over it.
  auto box = std::make_shared<const MeshAsset>(gfx::makeBox({1.5f, 1.5f, 1.5f}), "box");
  GameObject& red = scene().createObject("red");
  red.transform().setPosition({-2, 0, 0});
  red.addComponent<MeshRenderer>().mesh = box;
  red.getComponent<MeshRenderer>()->material().color = {1, 0, 0, 1};
  red.getComponent<MeshRenderer>()->material().lit = false;
  GameObject& layered = scene().createObject("layered");
  layered.transform().setPosition({2, 0, 0});
  auto& lr = layered.addComponent<MeshRenderer>();
  lr.mesh = box;
  lr.material().lit = false;
  Material layer;
  layer.lit = false;
  layer.color = {0, 1, 0, 1};
  layer.mainTexture = std::make_shared<const Picture>(solid(4, 4, {255, 255, 255, 128}));
  lr.materials.push_back(layer);

  // A blue UI square in the top-left corner, and a text line.
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& square = ui::createElement(canvas, "square", {0, 0}, {100, 100});
  auto& r = *square.transform().rect();
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0, 1};
  square.addComponent<ui::Image>().color = {0, 0, 1, 1};
  GameObject& label = ui::createElement(canvas, "label", {0, -250}, {600, 80});
  auto& text = label.addComponent<ui::Text>();
  text.text = "Vorlanto";
  text.fontSize = 60;
  text.color = Color::white();

  const gfx::Image img = shoot("vorlanto-scene-render.png");
  ASSERT_EQ(img.width, screen().width);
  const int w = img.width, h = img.height;
  const float k = screen().canvasScale();
  EXPECT_PIXEL(img, int(w * 0.5f - 2 * h / (2 * std::tan(glm::radians(30.0f)) * 5)), h / 2,
               (gfx::Rgba8{255, 0, 0, 255}));
  const gfx::Rgba8 mix = img.pixel(int(w * 0.5f + 2 * h / (2 * std::tan(glm::radians(30.0f)) * 5)), h / 2);
  EXPECT_NEAR(mix.r, 127, 6) << "the layer covers the base by its alpha";
  EXPECT_NEAR(mix.g, 255, 3);
  EXPECT_PIXEL(img, w / 2, h / 2, (gfx::Rgba8{0, 0, 0, 255}));
  const int cornerX = int(w * 0.5f - 640 * k) + int(50 * k), cornerY = int(h * 0.5f - 360 * k) + int(50 * k);
  EXPECT_PIXEL(img, cornerX, cornerY, (gfx::Rgba8{0, 0, 255, 255}));
  int bright = 0;
  for (int y = int(h * 0.5f + 210 * k); y < int(h * 0.5f + 290 * k); ++y)
    for (int x = int(w * 0.5f - 300 * k); x < int(w * 0.5f + 300 * k); ++x) bright += img.pixel(x, y).r > 200;
  EXPECT_GT(bright, int(1000 * k * k)) << "the text put glyph pixels down";
}

// A window of another shape than 16:9 shows the game in the centred area
// the 1280 x 720 reference scales to, black bars beside it, and the UI cut
// at the canvas edge; presses on the bars reach nothing, and the 3D maths
// agrees with what is drawn. The test draws into the lower-left part of the
// shared 320 x 180 surface, as a window of that size would.
// A UI picture wholly off the screen is not uploaded in the frame that lays
// it out but queued with the uploads ahead, and goes up in a later frame;
// one that reaches the screen by a pixel is drawn (and uploaded) at once.
TEST_F(SceneRenderTest, UiPicturesOffTheScreenGoUpInALaterFrame) {
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  struct Case {
    const char* name;
    Vec2 pos;  // of a 100 x 100 image, from the canvas's centre
    bool drawnAtOnce;
  };
  const float hw = kCanvasWidth / 2, hh = kCanvasHeight / 2;
  const Case cases[] = {{"inside", {0, 0}, true},
                        {"over the right edge", {hw + 49, 0}, true},
                        {"right of it", {hw + 50, 0}, false},
                        {"above the top", {0, hh + 51}, false},
                        {"below the bottom", {-hw, -hh - 60}, false}};
  std::vector<PictureRef> pictures;
  for (const Case& c : cases) {
    GameObject& o = ui::createElement(canvas, c.name, c.pos, {100, 100});
    pictures.push_back(std::make_shared<const Picture>(solid(8, 8, {0, 200, 0, 255})));
    o.addComponent<ui::Image>().sprite = pictures.back();
  }
  frames(1);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(pictures[i]->onGpu(), cases[i].drawnAtOnce) << cases[i].name;
  EXPECT_EQ(texturesQueued(), 3u);
  // They go up with the uploads ahead, which wait for a frame whose own work
  // leaves them room (a slow machine, or an emulator, may take a few).
  ASSERT_TRUE(framesUntil([] { return texturesQueued() == 0; }));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_TRUE(pictures[i]->onGpu()) << cases[i].name;
}

// A frame's deletes of dropped GL objects take what its own draws left of the
// upload budget, up to a millisecond: a room's first frame, busy uploading
// what it shows, leaves them to the quiet frames after it.
TEST(SceneRenderBudget, DeletesTakeWhatTheDrawsLeft) {
  struct Case {
    double ownMs, deleteMs;
  };
  for (const Case c : {Case{0.0, 1.0}, Case{1.0, 1.0}, Case{2.0, 0.5}, Case{2.5, 0.0}, Case{4.0, 0.0}}) {
    SCOPED_TRACE(c.ownMs);
    EXPECT_DOUBLE_EQ(render::deleteBudgetMs(c.ownMs), c.deleteMs);
  }
}

TEST_F(SceneRenderTest, OtherWindowShapesLetterboxTheGame) {
  GameObject& cam = scene().createObject("Main Camera");
  cam.setTag("MainCamera");
  auto& camera = cam.addComponent<Camera>();
  camera.clearColor = {0, 1, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  GameObject& box = scene().createObject("box");
  auto& mr = box.addComponent<MeshRenderer>();
  mr.mesh = std::make_shared<const MeshAsset>(gfx::makeBox({1, 1, 1}), "box");
  mr.material().color = {1, 0, 0, 1};
  mr.material().lit = false;
  box.addComponent<BoxCollider>();

  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& corner = ui::createElement(canvas, "corner", {0, 0}, {200, 200});
  auto& cr = *corner.transform().rect();
  cr.anchorMin = cr.anchorMax = {0, 1};
  cr.pivot = {0, 1};
  corner.addComponent<ui::Image>().color = {0, 0, 1, 1};
  // Half of each hangs past the canvas edge, left and bottom.
  GameObject& left = ui::createElement(canvas, "left", {-640, 0}, {400, 200});
  left.addComponent<ui::Image>().color = {1, 1, 0, 1};
  GameObject& bottom = ui::createElement(canvas, "bottom", {300, -360}, {200, 300});
  bottom.addComponent<ui::Image>().color = {1, 1, 0, 1};

  struct Case {
    Screen size;
    const char* what;
  };
  const gfx::Rgba8 black{0, 0, 0, 255}, green{0, 255, 0, 255}, red{255, 0, 0, 255}, blue{0, 0, 255, 255},
      yellow{255, 255, 0, 255};
  for (const Case& c : {Case{{180, 180}, "square: bars above and below"}, Case{{320, 120}, "wide: bars beside"}}) {
    SCOPED_TRACE(c.what);
    screen() = c.size;
    const Vec4 a = screen().gameArea();
    ASSERT_TRUE(screen().letterboxed());
    EXPECT_NEAR(a.z / a.w, 16.0f / 9.0f, 0.02f);
    const gfx::Image img = shoot(std::string("vorlanto-letterbox-") + std::to_string(c.size.width) + ".png");
    ASSERT_EQ(img.width, c.size.width);
    // Screen pixels from the bottom-left to image rows from the top.
    auto px = [&](float x, float y) { return img.pixel(int(x), img.height - 1 - int(y)); };
    auto expectAt = [&](float x, float y, gfx::Rgba8 want, const char* where) {
      EXPECT_TRUE(gfxtest::near(px(x, y), want)) << where << " at (" << x << ", " << y << ") is "
                                                 << gfxtest::describe(px(x, y));
    };
    const float cx = a.x + a.z * 0.5f, cy = a.y + a.w * 0.5f;
    expectAt(cx, cy, red, "the box, in the middle of the game area");
    expectAt(a.x + a.z * 0.75f, a.y + a.w * 0.75f, green, "the camera's clear colour");
    expectAt(a.x + 3, a.y + a.w - 3, blue, "the corner square");
    expectAt(a.x + 3, cy, yellow, "the left panel inside the canvas");
    expectAt(a.x + a.z * 0.5f + 300 * screen().canvasScale(), a.y + 2, yellow, "the bottom panel inside the canvas");
    if (a.x >= 2) {
      expectAt(a.x - 2, cy, black, "the left bar beside the panel");
      expectAt(a.x - 2, a.y + a.w - 3, black, "the left bar");
      EXPECT_EQ(ui::hitTest({a.x - 2, cy}), nullptr) << "a press on the bar reaches no UI";
    }
    if (a.y >= 2) {
      expectAt(a.x + a.z * 0.5f + 300 * screen().canvasScale(), a.y - 2, black, "the bottom bar under the panel");
      expectAt(cx, a.y + a.w + 1, black, "the top bar");
      EXPECT_EQ(ui::hitTest({a.x + a.z * 0.5f + 300 * screen().canvasScale(), a.y - 2}), nullptr);
    }
    EXPECT_EQ(ui::hitTest({a.x + 3, cy}), &left);

    const Vec3 onScreen = camera.worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(onScreen.x, cx, 0.5f);
    EXPECT_NEAR(onScreen.y, cy, 0.5f);
    const auto hit = physics::raycast(camera.screenPointToRay({cx, cy}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->gameObject(), &box);

    // A capture for sharing holds the game area only, without the bars.
    gfx::Image captured;
    requestScreenCapture([&](gfx::Image i) { captured = std::move(i); });
    frames(1);
    EXPECT_EQ(captured.width, int(a.z));
    EXPECT_EQ(captured.height, int(a.w));
    if (captured.width > 6 && captured.height > 6) {
      EXPECT_PIXEL(captured, captured.width / 2, captured.height / 2, red);
      EXPECT_PIXEL(captured, 2, 2, blue);
    }
  }
  screen() = {gfxtest::gpu().context.drawableSize().x, gfxtest::gpu().context.drawableSize().y};
}

// Texts in the world: glyphs land where the text stands, read left to right
// as the camera sees them, and hide behind what stands in front.
TEST_F(SceneRenderTest, WorldTextsDrawInPlaceAndHideBehindMeshes) {
  GameObject& cam = scene().createObject("Main Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.clearColor = {0, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  GameObject& sign = scene().createObject("sign");
  auto& text = sign.addComponent<TextMesh>();
  text.text = "SALE";
  text.fontSize = 1.2f;
  text.color = Color::white();
  text.hAlign = gfx::HAlign::left;  // starts at the sign and runs right

  auto whiteLeftRight = [&](const gfx::Image& img) {
    std::pair<int, int> counts{0, 0};
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.pixel(x, y).g > 200) (x < img.width / 2 ? counts.first : counts.second)++;
    return counts;
  };
  const auto shown = whiteLeftRight(shoot("vorlanto-world-text.png"));
  EXPECT_LT(shown.first, 10) << "nothing left of where the text starts";
  EXPECT_GT(shown.second, 150) << "the glyphs run right of it";

  GameObject& wall = scene().createObject("wall");
  wall.transform().setPosition({1, 0, -2});
  auto& mr = wall.addComponent<MeshRenderer>();
  mr.mesh = std::make_shared<const MeshAsset>(gfx::makeBox({4, 3, 0.2f}), "wall");
  mr.material().color = {1, 0, 0, 1};
  mr.material().lit = false;
  const auto hidden = whiteLeftRight(shoot("vorlanto-world-text-hidden.png"));
  EXPECT_EQ(hidden.second, 0) << "the wall in front hides the text";
}

// See-through meshes blend far to near whatever their order in the tree.
TEST_F(SceneRenderTest, SeeThroughMeshesBlendFarToNear) {
  GameObject& cam = scene().createObject("Main Camera");
  cam.addComponent<Camera>().clearColor = {0, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  auto box = std::make_shared<const MeshAsset>(gfx::makeBox({1, 1, 0.1f}), "pane");
  auto pane = [&](const char* name, float z, Color c) {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition({0, 0, z});
    auto& mr = o.addComponent<MeshRenderer>();
    mr.mesh = box;
    mr.material().color = c;
    mr.material().lit = false;
    mr.material().transparent = true;
  };
  pane("near", 0, {1, 0, 0, 0.5f});  // first in the tree
  pane("far", 2, {0, 0, 1, 0.5f});
  const gfx::Image img = shoot("vorlanto-see-through.png");
  const gfx::Rgba8 c = img.pixel(img.width / 2, img.height / 2);
  EXPECT_NEAR(c.r, 128, 6) << "the near red pane lies over the far blue one: " << gfxtest::describe(c);
  EXPECT_NEAR(c.b, 64, 6);
}

// A scroll view shows its content only inside its own rectangle, and only
// there can the content be pressed.
TEST_F(SceneRenderTest, ScrollViewsClipTheirContent) {
  GameObject& cam = scene().createObject("Main Camera");
  cam.addComponent<Camera>().clearColor = {0, 0, 0, 1};
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& view = ui::createElement(canvas, "view", {0, 0}, {400, 200});
  view.addComponent<ui::Image>().color = {0.2f, 0.2f, 0.2f, 1};
  view.addComponent<ui::ScrollRect>().vertical = false;
  GameObject& content = ui::createElement(view, "content", {0, 0}, {1200, 200});
  auto& r = *content.transform().rect();
  r.anchorMin = r.anchorMax = {0, 0.5f};
  r.pivot = {0, 0.5f};
  view.getComponent<ui::ScrollRect>()->content = &content;
  const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  for (int i = 0; i < 3; ++i) {
    GameObject& tile = ui::createElement(content, "tile" + std::to_string(i), {0, 0}, {400, 200});
    auto& tr = *tile.transform().rect();
    tr.anchorMin = tr.anchorMax = {0, 0.5f};
    tr.pivot = {0, 0.5f};
    tile.transform().setAnchoredPosition({400.0f * float(i), 0});
    tile.addComponent<ui::Image>().color = colours[i];
  }
  // A label after the view draws unclipped again.
  GameObject& label = ui::createElement(canvas, "after", {500, 0}, {100, 100});
  label.addComponent<ui::Image>().color = {1, 1, 1, 1};

  const gfx::Image img = shoot("vorlanto-scroll-clip.png");
  auto at = [&](Vec2 canvasPoint) {
    const Vec2 p = screen().canvasToPixels(canvasPoint);
    return img.pixel(int(p.x), img.height - 1 - int(p.y));
  };
  EXPECT_PIXEL(img, int(screen().canvasToPixels({0, 0}).x), img.height / 2, (gfx::Rgba8{255, 0, 0, 255}));
  EXPECT_TRUE(gfxtest::near(at({300, 0}), {0, 0, 0, 255})) << "the green tile beyond the view is cut off: "
                                                          << gfxtest::describe(at({300, 0}));
  EXPECT_TRUE(gfxtest::near(at({500, 0}), {255, 255, 255, 255})) << "what follows the view is not clipped";
  EXPECT_EQ(ui::hitTest(screen().canvasToPixels({0, 0})), content.child(0));
  EXPECT_EQ(ui::hitTest(screen().canvasToPixels({300, 0})), nullptr) << "a hidden tile takes no press";
}

// Sprites in the world stack by sorting order, not by tree order, and a
// sprite mask shows the sprites set to be clipped only where it is opaque.
TEST_F(SceneRenderTest, SpritesStackBySortingOrderAndMasksClip) {
  GameObject& cam = scene().createObject("Main Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthoSize = 1;  // 90 pixels a unit on the 320 x 180 surface
  camera.clearColor = {0, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  auto sprite = [&](const char* name, float x, gfx::Rgba8 c, int order) -> SpriteRenderer& {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition({x, 0, 0});
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = std::make_shared<const Picture>(solid(100, 100, c));
    sr.sortingOrder = order;
    return sr;
  };
  sprite("top", 0, {255, 0, 0, 255}, 1);  // made first, drawn last
  sprite("below", 0.5f, {0, 0, 255, 255}, 0);
  SpriteRenderer& clipped = sprite("clipped", -1.2f, {0, 255, 0, 255}, 0);
  clipped.maskInteraction = MaskInteraction::visibleInside;
  gfx::Image half = gfx::makeImage(100, 100, {255, 255, 255, 0});
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 50; ++x) half.setPixel(x, y, {255, 255, 255, 255});
  GameObject& maskObj = scene().createObject("mask");
  maskObj.transform().setPosition({-1.2f, 0, 0});
  maskObj.addComponent<SpriteMask>().sprite = std::make_shared<const Picture>(Picture(std::move(half), "half"));

  const gfx::Image img = shoot("vorlanto-sprites.png");
  const int row = img.height / 2;
  EXPECT_PIXEL(img, 185, row, (gfx::Rgba8{255, 0, 0, 255}));  // the overlap: higher order on top
  EXPECT_PIXEL(img, 230, row, (gfx::Rgba8{0, 0, 255, 255}));
  EXPECT_PIXEL(img, 30, row, (gfx::Rgba8{0, 255, 0, 255}));  // inside the mask's opaque half
  EXPECT_PIXEL(img, 75, row, (gfx::Rgba8{0, 0, 0, 255}));    // its clear half hides the sprite
}

// Masks on two channels side by side: each sprite is cut by its own
// channel's mask only, and one set outside a channel shows everywhere but
// there.
TEST_F(SceneRenderTest, MaskChannelsClipOnlyTheirOwnSprites) {
  GameObject& cam = scene().createObject("Main Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthoSize = 1;  // 90 pixels a unit: x to column 160 + 90x, y to row 90 - 90y
  camera.clearColor = {0, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  auto mask = [&](const char* name, float x, int channel) {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition({x, 0, 0});
    auto& m = o.addComponent<SpriteMask>();
    m.sprite = std::make_shared<const Picture>(solid(100, 160, {255, 255, 255, 255}));
    m.channel = channel;
  };
  mask("left mask", -0.8f, 0);
  mask("right mask", 0.8f, 1);
  // Bands three units wide, across both masks.
  auto band = [&](const char* name, float y, gfx::Rgba8 c, MaskInteraction interaction, int channel) {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition({0, y, 0});
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = std::make_shared<const Picture>(solid(300, 40, c));
    sr.maskInteraction = interaction;
    sr.maskChannel = channel;
  };
  band("inside left", 0.4f, {0, 255, 0, 255}, MaskInteraction::visibleInside, 0);
  band("inside right", 0, {0, 0, 255, 255}, MaskInteraction::visibleInside, 1);
  band("outside right", -0.4f, {255, 0, 0, 255}, MaskInteraction::visibleOutside, 1);

  const gfx::Image img = shoot("vorlanto-mask-channels.png");
  const gfx::Rgba8 black{0, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, red{255, 0, 0, 255};
  struct Case {
    int x, y;
    gfx::Rgba8 want;
  };
  for (const Case& c : {Case{88, 54, green}, Case{160, 54, black}, Case{232, 54, black},  // channel 0 only
                        Case{88, 90, black}, Case{160, 90, black}, Case{232, 90, blue},   // channel 1 only
                        Case{88, 126, red}, Case{160, 126, red}, Case{232, 126, black}})  // outside 1
    EXPECT_PIXEL(img, c.x, c.y, c.want);
}

// A mask inside a scroll view's content: what it clips shows only where the
// mask's picture is opaque and the view's rectangle is, both.
TEST_F(SceneRenderTest, UiMasksClipInsideScrollViews) {
  GameObject& cam = scene().createObject("Main Camera");
  cam.addComponent<Camera>().clearColor = {0, 0, 0, 1};
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& view = ui::createElement(canvas, "view", {0, 0}, {400, 200});  // x -200 .. 200
  view.addComponent<ui::ScrollRect>().vertical = false;
  GameObject& content = ui::createElement(view, "content", {0, 0}, {1200, 200});
  auto& r = *content.transform().rect();
  r.anchorMin = r.anchorMax = {0, 0.5f};
  r.pivot = {0, 0.5f};
  view.getComponent<ui::ScrollRect>()->content = &content;
  auto leftOf = [&](GameObject& parent, const char* name, Vec2 size) -> GameObject& {
    GameObject& o = ui::createElement(parent, name, {0, 0}, size);
    auto& tr = *o.transform().rect();
    tr.anchorMin = tr.anchorMax = {0, 0.5f};
    tr.pivot = {0, 0.5f};
    return o;
  };
  // 800 wide from the view's left edge, clear in its first quarter: opaque
  // from x 0 to 600, well past the view's right edge.
  gfx::Image shape = gfx::makeImage(100, 100, {255, 255, 255, 255});
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 25; ++x) shape.setPixel(x, y, {255, 255, 255, 0});
  auto& mask = leftOf(content, "mask", {800, 200}).addComponent<ui::Mask>();
  mask.sprite = std::make_shared<const Picture>(Picture(std::move(shape), "shape"));
  mask.channel = 2;
  auto& inside = leftOf(content, "pattern", {1200, 100}).addComponent<ui::Image>();
  inside.color = {0, 1, 0, 1};
  inside.maskInteraction = MaskInteraction::visibleInside;
  inside.maskChannel = 2;
  // Outside the view, a graphic on another channel is not touched by the mask.
  GameObject& free = ui::createElement(canvas, "free", {0, 150}, {600, 40});
  auto& other = free.addComponent<ui::Image>();
  other.color = {1, 1, 1, 1};
  other.maskInteraction = MaskInteraction::visibleOutside;
  other.maskChannel = 3;

  const gfx::Image img = shoot("vorlanto-ui-mask.png");
  auto at = [&](Vec2 canvasPoint) {
    const Vec2 p = screen().canvasToPixels(canvasPoint);
    return img.pixel(int(p.x), img.height - 1 - int(p.y));
  };
  struct Case {
    Vec2 where;
    gfx::Rgba8 want;
    const char* what;
  };
  for (const Case& c : {Case{{-100, 0}, {0, 0, 0, 255}, "over the mask's clear part"},
                        Case{{30, 0}, {0, 255, 0, 255}, "inside the mask and the view"},
                        Case{{170, 0}, {0, 255, 0, 255}, "inside the mask near the view's edge"},
                        Case{{250, 0}, {0, 0, 0, 255}, "beyond the view, where the mask would not stop it"},
                        Case{{250, 150}, {255, 255, 255, 255}, "another channel, outside any view"}})
    EXPECT_TRUE(gfxtest::near(at(c.where), c.want)) << c.what << ": " << gfxtest::describe(at(c.where));
}

// Group alpha fades everything below it, world sprites and UI alike, and
// nested groups multiply.
TEST_F(SceneRenderTest, GroupAlphaFadesASubtree) {
  GameObject& cam = scene().createObject("Main Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthoSize = 1;
  camera.clearColor = {1, 0, 0, 1};
  cam.transform().setPosition({0, 0, -5});
  GameObject& stack = scene().createObject("stack");
  stack.addComponent<GroupAlpha>().alpha = 0.5f;
  auto sprite = [&](GameObject& parent, const char* name, float x) -> GameObject& {
    GameObject& o = parent.createChild(name);
    o.transform().setPosition({x, 0, 0});
    o.addComponent<SpriteRenderer>().sprite = std::make_shared<const Picture>(solid(50, 50, {255, 255, 255, 255}));
    return o;
  };
  sprite(stack, "half", -1.2f);
  GameObject& inner = sprite(stack, "quarter", -0.4f);
  inner.addComponent<GroupAlpha>().alpha = 0.5f;
  sprite(scene().createObject("plain"), "full", 0.4f);
  GameObject& gone = sprite(stack, "gone", 1.2f);
  gone.addComponent<GroupAlpha>().alpha = 0;

  // On the canvas: a white panel faded to half, over the red background.
  GameObject& canvas = ui::createCanvas(scene(), "canvas");
  GameObject& panel = ui::createElement(canvas, "panel", {0, 250}, {300, 100});
  panel.addComponent<GroupAlpha>().alpha = 0.5f;
  ui::createElement(panel, "face", {0, 0}, {300, 100}).addComponent<ui::Image>().color = Color::white();

  const gfx::Image img = shoot("vorlanto-group-alpha.png");
  const int row = img.height / 2;
  EXPECT_PIXEL(img, 160 - 108, row, (gfx::Rgba8{255, 128, 128, 255}));  // white at half over red
  EXPECT_PIXEL(img, 160 - 36, row, (gfx::Rgba8{255, 64, 64, 255}));    // a half inside a half
  EXPECT_PIXEL(img, 160 + 36, row, (gfx::Rgba8{255, 255, 255, 255}));  // no group: as drawn
  EXPECT_PIXEL(img, 160 + 108, row, (gfx::Rgba8{255, 0, 0, 255}));     // faded out entirely
  const Vec2 p = screen().canvasToPixels({0, 250});
  EXPECT_PIXEL(img, int(p.x), img.height - 1 - int(p.y), (gfx::Rgba8{255, 128, 128, 255}));
}

// A picture stored as what it draws and a clear pixel round it, with its
// canvas's size and place (as the 2D rooms' pictures are), decodes to just
// that, and every draw that shows it (a sprite plain and mirrored, a mask
// and the sprite it clips, a UI image keeping its aspect, scaled by
// fractions) gives the same pixels as the whole canvas, read back.
TEST_F(SceneRenderTest, CroppedPicturesDrawTheSamePixelsAsTheirWholeCanvas) {
  // A blob with soft edges off the centre of a mostly clear canvas.
  gfx::Image canvas = gfx::makeImage(64, 48, {0, 0, 0, 0});
  for (int y = 9; y < 30; ++y)
    for (int x = 35; x < 52; ++x)
      canvas.setPixel(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 6), 90, std::uint8_t(y == 9 || x == 51 ? 70 : 255)});
  test::ScratchFolder scratch;
  const std::filesystem::path oldRoot = Resources::root();
  std::filesystem::create_directories(scratch.path() / "Shoe2D");
  const gfx::PixelRect drawn = gfx::drawnBounds(canvas);
  const gfx::Image kept = gfx::cropImage(canvas, drawn.x - 1, drawn.y - 1, drawn.width + 2, drawn.height + 2);
  const std::vector<std::uint8_t> png = test::placedPng(kept, test::canvasChunk(64, 48, drawn.x - 1, drawn.y - 1), false);
  std::ofstream(scratch.path() / "Shoe2D/Blob.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  test::useResourceFolder(scratch.path());
  releasePictures();
  const PictureRef cropped = loadPicture("Shoe2D/Blob");
  const PictureRef whole = std::make_shared<const Picture>(Picture(canvas, "whole"));
  ASSERT_TRUE(cropped->cropped());
  EXPECT_EQ(cropped->width(), 64) << "the canvas's size";
  EXPECT_EQ(cropped->height(), 48);
  EXPECT_EQ(cropped->image.width, 17 + 2) << "what it draws and a clear pixel each side";
  EXPECT_EQ(cropped->image.height, 21 + 2);

  GameObject& cam = scene().createObject("Main Camera");
  auto& camera = cam.addComponent<Camera>();
  camera.orthographic = true;
  camera.orthoSize = 1;
  camera.clearColor = {0.2f, 0.3f, 0.4f, 1};
  cam.transform().setPosition({0, 0, -5});
  auto sprite = [&](const char* name, Vec3 at, float ppu, bool flip) -> SpriteRenderer& {
    GameObject& o = scene().createObject(name);
    o.transform().setPosition(at);
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.pixelsPerUnit = ppu;
    sr.flipX = flip;
    return sr;
  };
  SpriteRenderer& plain = sprite("plain", {-1.1f, 0.3f, 0}, 37.3f, false);
  SpriteRenderer& mirrored = sprite("mirrored", {0.2f, -0.2f, 0}, 51.7f, true);
  mirrored.pivot = {0.3f, 0.6f};
  GameObject& maskObj = scene().createObject("mask");
  maskObj.transform().setPosition({1.1f, 0.1f, 0});
  auto& mask = maskObj.addComponent<SpriteMask>();
  mask.pixelsPerUnit = 29.1f;
  SpriteRenderer& clipped = sprite("clipped", {1.1f, 0.1f, 0}, 100, false);
  clipped.sprite = std::make_shared<const Picture>(solid(300, 300, {250, 240, 10, 255}));
  clipped.maskInteraction = MaskInteraction::visibleInside;
  GameObject& ui = ui::createCanvas(scene(), "canvas");
  GameObject& element = ui::createElement(ui, "image", {-300, -180}, {333, 157});
  auto& image = element.addComponent<ui::Image>();
  image.preserveAspect = true;

  auto drawWith = [&](const PictureRef& picture, const std::string& file) {
    plain.sprite = mirrored.sprite = mask.sprite = image.sprite = picture;
    return shoot(file);
  };
  const gfx::Image fromWhole = drawWith(whole, "vorlanto-whole-canvas.png");
  const gfx::Image fromCropped = drawWith(cropped, "vorlanto-cropped-canvas.png");
  ASSERT_EQ(fromWhole.width, fromCropped.width);
  int differing = 0, blob = 0;
  for (int y = 0; y < fromWhole.height; ++y)
    for (int x = 0; x < fromWhole.width; ++x) {
      differing += fromWhole.pixel(x, y) != fromCropped.pixel(x, y);
      blob += fromWhole.pixel(x, y) != gfx::Rgba8{51, 77, 102, 255};
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(blob, 400) << "the blobs and the clipped square are on screen";

  // A reader of its pixels gets the whole canvas back.
  const PictureRef read = loadPicture("Shoe2D/Blob", PixelUse::read);
  EXPECT_FALSE(read->cropped());
  EXPECT_EQ(read->image.width, 64);
  EXPECT_EQ(read->image.pixel(40, 20), canvas.pixel(40, 20));
  releasePictures();
  Resources::setRoot(oldRoot);
}
