// The scene renderer draws what the components describe: lit meshes with a
// layered second material, sprites, UI images and texts over the 3D view.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_fixture.h"
#include "gfx_gpu.h"
#include "platform/camera.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/render_components.h"
#include "platform/scene_renderer.h"
#include "platform/screen.h"
#include "platform/screenshot.h"
#include "platform/ui.h"

using namespace vl;
using vl::test::EngineTest;

namespace {

// Each test starts with the renderer attached and the screen size copied from the GPU drawable, so
// the layout code and the pixel checks below work from the same numbers.
class SceneRenderTest : public EngineTest {
 protected:
  SceneRenderTest() {
    const auto px = gfxtest::gpu().context.drawableSize();
    screen() = {px.x, px.y};
    installSceneRenderer(engine, gfxtest::gpu().renderer);
  }
  // A derived destructor runs before its base's, so the renderer is released while the engine
  // fixture is still whole.
  ~SceneRenderTest() override { releaseSceneRenderer(); }

  // The request has to come before the single frame, which draws the scene as it stands and leaves
  // the picture file to be loaded.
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
  // Anchor and pivot both sit at the top-left, with y pointing up, so the square hangs inward from
  // the canvas corner.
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
  // Pixels per world unit at distance 5 for a 60 degree vertical view: with h = 720 that is 720 /
  // 5.77 = 124.7, so x = -2 lies about 249 pixels left of the middle. The box's front face is
  // nearer, at 4.25, and covers roughly 183 to 403 pixels, so the sample has room on both sides.
  EXPECT_PIXEL(img, int(w * 0.5f - 2 * h / (2 * std::tan(glm::radians(30.0f)) * 5)), h / 2,
               (gfx::Rgba8{255, 0, 0, 255}));
  // Green at alpha 128/255 over white leaves red at 255 * (1 - 0.502) = 127, while green stays at
  // 255.
  const gfx::Rgba8 mix = img.pixel(int(w * 0.5f + 2 * h / (2 * std::tan(glm::radians(30.0f)) * 5)), h / 2);
  EXPECT_NEAR(mix.r, 127, 6) << "the layer covers the base by its alpha";
  EXPECT_NEAR(mix.g, 255, 3);
  EXPECT_PIXEL(img, w / 2, h / 2, (gfx::Rgba8{0, 0, 0, 255}));
  // The canvas is 1280 by 720 units around the screen middle. At 1280x720 with k = 1 this gives
  // pixel (50, 50), the centre of the 100 unit square.
  const int cornerX = int(w * 0.5f - 640 * k) + int(50 * k), cornerY = int(h * 0.5f - 360 * k) + int(50 * k);
  EXPECT_PIXEL(img, cornerX, cornerY, (gfx::Rgba8{0, 0, 255, 255}));
  int bright = 0;
  // The label's centre is 250 units below the middle and it is 80 high, hence rows 210 to 290;
  // image rows grow downward.
  for (int y = int(h * 0.5f + 210 * k); y < int(h * 0.5f + 290 * k); ++y)
    for (int x = int(w * 0.5f - 300 * k); x < int(w * 0.5f + 300 * k); ++x) bright += img.pixel(x, y).r > 200;
  // The threshold grows with k squared because glyph area does; 1000 of the label's 48000 square
  // units is about 2 percent.
  EXPECT_GT(bright, int(1000 * k * k)) << "the text put glyph pixels down";
}
