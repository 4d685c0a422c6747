#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "platform/support/gfx_gpu.h"
#include "platform/gfx/font.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/render_target.h"
#include "platform/os/log.h"

namespace vl::gfx {
namespace {

using gfxtest::gpu;
using gfxtest::pixelCamera;

constexpr Rgba8 kBlack{0, 0, 0, 255};
constexpr Rgba8 kRed{255, 0, 0, 255};
constexpr Rgba8 kGreen{0, 255, 0, 255};
constexpr Rgba8 kBlue{0, 0, 255, 255};

class GfxRender : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so tests may use the renderer without
  // checking it. The log is cleared because some tests look for lines in it, or for their absence.
  void SetUp() override {
    ASSERT_TRUE(gpu().context.isValid()) << gpu().context.error();
    ASSERT_TRUE(gpu().renderer.isValid());
    log::clearRecent();
  }
  Renderer& r() { return gpu().renderer; }

  // Draws what `draw` records into a fresh target and reads it back.
  template <typename F>
  Image render(const RenderTarget& target, F&& draw, glm::vec4 clear = {0, 0, 0, 1}) {
    // The target is read after its camera has ended but before the frame does. No context is
    // passed to endFrame, so nothing is swapped to the screen.
    r().beginFrame(gpu().context.drawableSize());
    r().beginCamera(pixelCamera(target, clear));
    draw();
    r().endCamera();
    Image shot = r().readPixels(target);
    stats = r().endFrame();
    return shot;
  }

  // A sprite covering world rect (x0, y0)-(x1, y1); the pixel camera maps
  // world x to column x + width/2 and world y to row height/2 - y.
  static Sprite rect(float x0, float y0, float x1, float y1, glm::vec4 color = {1, 1, 1, 1},
                     const Texture* texture = nullptr) {
    // Corners become origin and size, so (x0, y0) must be the lower left corner, with y pointing
    // up.
    Sprite s;
    s.texture = texture;
    s.rect = {x0, y0, x1 - x0, y1 - y0};
    s.color = color;
    return s;
  }

  static Texture texture(const Image& img) {
    // Nearest filtering keeps the tiny test pictures in hard-edged blocks when stretched, so
    // colours can be compared exactly.
    return Texture::load(img, {TextureFilter::nearest, false, TextureWrap::clamp});
  }

  // Holds the numbers of the latest render() only, so read them before rendering again.
  FrameStats stats;
};

TEST_F(GfxRender, SpritesLandWhereTheyShouldAndPicturesStayUpright) {
  const RenderTarget target = RenderTarget::load(64, 48);
  ASSERT_TRUE(target.isValid());

  // Top row red, bottom row blue.
  Image picture = makeImage(1, 2, {0, 0, 255, 255});
  picture.setPixel(0, 0, kRed);
  const Texture tex = texture(picture);
  const Image shot = render(target, [&] {
    // On a 64 x 48 target, x = -32 lands on column -32 + 32 = 0 and y = 24 on row 24 - 24 = 0. Row
    // and column 16 are the first ones outside, and the checks below probe both sides of that
    // edge.
    r().drawSprite(rect(-32, 8, -16, 24, {1, 0, 0, 1}));  // rows 0..15, columns 0..15
    r().drawSprite(rect(0, -24, 32, 0, {1, 1, 1, 1}, &tex));  // rows 24..47, columns 32..63
  });
  ASSERT_EQ(shot.width, 64);
  ASSERT_EQ(shot.height, 48);
  EXPECT_PIXEL(shot, 0, 0, kRed);
  EXPECT_PIXEL(shot, 15, 15, kRed);
  EXPECT_PIXEL(shot, 16, 15, kBlack);
  EXPECT_PIXEL(shot, 15, 16, kBlack);
  // The two-pixel picture is stretched over rows 24 to 47 and changes colour at row 36, so row 26
  // is red and row 45 blue.
  EXPECT_PIXEL(shot, 40, 26, kRed);   // the picture's top row on top
  EXPECT_PIXEL(shot, 40, 45, kBlue);
  EXPECT_PIXEL(shot, 40, 10, kBlack);

  // A camera's picture shown through its render texture is upright too.
  const RenderTarget inner = RenderTarget::load(16, 16);
  // The inner target is finished in a frame of its own before its texture is used as a source.
  render(inner, [&] {
    r().drawSprite(rect(-8, 0, 8, 8, {1, 0, 0, 1}));
    r().drawSprite(rect(-8, -8, 8, 0, {0, 0, 1, 1}));
  });
  const Image shown = render(target, [&] {
    r().drawSprite(rect(-32, -24, 32, 24, {1, 1, 1, 1}, &inner.colorTexture()));
  });
  EXPECT_PIXEL(shown, 32, 5, kRed);
  EXPECT_PIXEL(shown, 32, 42, kBlue);
  // Row 0 of a texture read back is the top row, for render targets and loaded pictures alike.
  EXPECT_EQ(r().readTexture(inner.colorTexture()).pixel(0, 0), kRed);
  EXPECT_EQ(r().readTexture(tex).pixel(0, 1), kBlue);
}

TEST_F(GfxRender, MasksClipInsideAndOutside) {
  const RenderTarget target = RenderTarget::load(32, 32);
  // Mask picture: opaque left column, transparent right column.
  Image maskPic = makeImage(2, 1, {255, 255, 255, 0});
  maskPic.setPixel(0, 0, {255, 255, 255, 255});
  const Texture maskTex = texture(maskPic);

  const Image shot = render(target, [&] {
    SpriteMask mask;
    mask.texture = &maskTex;
    mask.rect = {-16, -16, 32, 32};
    mask.maskBit = 2;
    // The mask has to be drawn before the sprites that test it. Where its picture is transparent
    // it marks nothing, so only columns 0 to 15 count as inside, although the mask's rectangle
    // covers the whole target.
    r().drawSpriteMask(mask);
    Sprite inside = rect(-16, 0, 16, 16, {0, 1, 0, 1});  // top half
    inside.state.mask = MaskInteraction::visibleInside;
    inside.state.maskBit = 2;
    Sprite outside = rect(-16, -16, 16, 0, {0, 0, 1, 1});  // bottom half
    outside.state.mask = MaskInteraction::visibleOutside;
    outside.state.maskBit = 2;
    Sprite otherBit = inside;  // bit 5 was never written: nothing shows
    otherBit.state.maskBit = 5;
    otherBit.color = {1, 0, 0, 1};
    r().drawSprite(inside);
    r().drawSprite(outside);
    r().drawSprite(otherBit);
  });
  EXPECT_PIXEL(shot, 4, 4, kGreen);    // top left: inside the mask
  EXPECT_PIXEL(shot, 28, 4, kBlack);   // top right: outside, clipped away
  EXPECT_PIXEL(shot, 4, 28, kBlack);   // bottom left: inside, "outside" sprite hidden
  EXPECT_PIXEL(shot, 28, 28, kBlue);   // bottom right
  // The mask itself draws no colour.
  EXPECT_EQ(stats.sprites, 3);

  // A mask without a texture marks its whole rectangle. The sprite would therefore fill the target
  // if clearMasks() had left the marks in place.
  const Image cleared = render(target, [&] {
    SpriteMask mask;
    mask.rect = {-16, -16, 32, 32};
    r().drawSpriteMask(mask);
    r().clearMasks();
    Sprite s = rect(-16, -16, 16, 16, {0, 1, 0, 1});
    s.state.mask = MaskInteraction::visibleInside;
    r().drawSprite(s);
  });
  EXPECT_PIXEL(cleared, 16, 16, kBlack);
}

TEST_F(GfxRender, SecondMaterialLayersOverTheFirst) {
  const RenderTarget target = RenderTarget::load(32, 32);
  const Mesh quad = Mesh::load(makeQuad({32, 32}));
  ASSERT_TRUE(quad.isValid());
  // Pattern: opaque blue left half, transparent right half.
  Image pattern = makeImage(2, 1, {0, 0, 0, 0});
  pattern.setPixel(0, 0, kBlue);
  const Texture patternTex = texture(pattern);

  Material base;
  base.color = {1, 0, 0, 1};
  base.lit = false;
  Material layer;
  layer.mainTexture = &patternTex;
  layer.lit = false;
  // The mesh is drawn once for each material, in array order, so the layer must come after the
  // base. That is why two draw calls are expected.
  const Material both[] = {base, layer};
  const Image shot = render(target, [&] { r().drawMesh(quad, glm::mat4(1), both); });
  EXPECT_PIXEL(shot, 4, 16, kBlue);
  EXPECT_PIXEL(shot, 28, 16, kRed);
  EXPECT_EQ(stats.drawCalls, 2);

  // The layer's colour tints the pattern and its alpha fades it.
  Material tinted[] = {base, layer};
  // Blue times (0, 1, 1) is still blue. At alpha 0.5 over red it gives half of each, or 128, 0,
  // 128.
  tinted[1].color = {0, 1, 1, 0.5f};
  const Image faded = render(target, [&] { r().drawMesh(quad, glm::mat4(1), tinted); });
  EXPECT_PIXEL(faded, 4, 16, (Rgba8{128, 0, 128, 255}));

  // Seen from behind, a one-sided quad is culled; mirrored, it still shows.
  const glm::mat4 turned = glm::rotate(glm::mat4(1), glm::radians(180.0f), glm::vec3(0, 1, 0));
  // A scale of -1 on x reverses the winding on screen. Without allowing for that, the renderer
  // would take the front for the back and cull it.
  const glm::mat4 mirrored = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1));
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, turned, base); }), 16, 16, kBlack);
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, mirrored, base); }), 16, 16, kRed);
  Material twoSided = base;
  twoSided.doubleSided = true;
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, turned, twoSided); }), 16, 16, kRed);
}

TEST_F(GfxRender, LightingShapesAColouredSphere) {
  const RenderTarget target = RenderTarget::load(160, 160);
  const Mesh sphere = Mesh::load(makeSphere(60, 48, 32));
  const Mesh box = Mesh::load(makeBox({40, 40, 40}));
  Material red;
  red.color = {0.85f, 0.15f, 0.2f, 1};
  Material teal;
  teal.color = {0.1f, 0.6f, 0.65f, 1};
  const glm::mat4 boxPlace = glm::translate(glm::mat4(1), glm::vec3(48, -48, -40)) *
                             glm::rotate(glm::mat4(1), glm::radians(35.0f), glm::vec3(1, 1, 0));
  const Image shot = render(
      target,
      [&] {
        r().drawMesh(sphere, glm::mat4(1), red);
        r().drawMesh(box, boxPlace, teal);
      },
      {0.93f, 0.90f, 0.85f, 1});
  // When the variable is set, the picture is also saved at that path to be judged by eye; the
  // checks do not depend on it.
  if (const char* path = std::getenv("VORLANTO_GFX_SHOT")) savePng(shot, path);

  // The sphere is centred on pixel (80, 80) with a radius of 60, so this point lies up and to the
  // left of the centre, and the next one down and to the right.
  const Rgba8 lit = shot.pixel(60, 55);      // facing the key light (upper left)
  const Rgba8 shade = shot.pixel(105, 100);  // turned away from it
  const Rgba8 centre = shot.pixel(80, 80);
  EXPECT_GT(lit.r, shade.r + 40) << gfxtest::describe(lit) << " vs " << gfxtest::describe(shade);
  EXPECT_GT(shade.r, 40) << "the shadow side keeps some colour";
  EXPECT_GT(centre.r, 2 * centre.g) << "still reads as red";
  // Where key, fill and highlight meet, the brightest red rolls off below
  // full instead of clipping flat (which would also shift the hue).
  int brightest = 0;
  for (int y = 20; y < 140; ++y)
    for (int x = 20; x < 140; ++x) brightest = std::max(brightest, int(shot.pixel(x, y).r));
  EXPECT_GT(brightest, 200);
  EXPECT_LT(brightest, 253);
  // The rim lifts the silhouette: the edge facing away from the light is
  // lighter than the shadow just inside it.
  const Rgba8 rim = shot.pixel(80 + 41, 80 + 41);
  EXPECT_GT(int(rim.r) + rim.g + rim.b, int(shade.r) + shade.g + shade.b);
}

TEST_F(GfxRender, TextPutsGlyphPixelsInsideItsBox) {
  const RenderTarget target = RenderTarget::load(128, 64);
  const Font font = Font::load(VORLANTO_FONT_HEADING, 24);
  ASSERT_TRUE(font.isValid());
  TextLayoutOptions o;
  o.fontSize = 24;
  o.boxSize = {100, 40};  // columns 14..113, rows 12..51
  o.hAlign = HAlign::center;
  o.vAlign = VAlign::middle;
  const TextLayout layout = layoutText(font, "Hi shoe", o);
  ASSERT_EQ(layout.lineCount, 1);
  ASSERT_FALSE(font.atlas().empty());
  const auto draw = [&] {
    TextDraw t;
    t.font = &font;
    t.layout = &layout;
    t.color = {1, 1, 1, 1};
    r().drawText(t);
  };
  const Image shot = render(target, draw);
  // Once on the GPU the atlas's CPU pixels are gone, and the text draws the same.
  EXPECT_TRUE(font.atlas().empty());
  EXPECT_EQ(font.atlasWidth(), font.texture().width());
  EXPECT_EQ(render(target, draw).rgba, shot.rgba);
  int in = 0, out = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      if (shot.pixel(x, y).r < 100) continue;
      (x >= 14 && x < 114 && y >= 12 && y < 52 ? in : out)++;
    }
  }
  EXPECT_GT(in, 100);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(stats.drawCalls, 1);
}

TEST_F(GfxRender, SpritesSharingATextureBatchAndHiddenMeshesAreCulled) {
  const RenderTarget target = RenderTarget::load(32, 32);
  const Texture a = texture(makeImage(1, 1, {255, 255, 255, 255}));
  const Texture b = texture(makeImage(1, 1, {255, 255, 255, 255}));
  const Mesh box = Mesh::load(makeBox(glm::vec3(4)));
  render(target, [&] {
    std::vector<Sprite> same(50, rect(-4, -4, 4, 4, {1, 1, 1, 1}, &a));
    r().drawSprites(same);
    for (int i = 0; i < 10; ++i) r().drawSprite(rect(-4, -4, 4, 4, {1, 1, 1, 1}, i % 2 ? &b : &a));
    r().drawMesh(box, glm::translate(glm::mat4(1), glm::vec3(0, 0, -600)), Material{});  // behind the camera
    r().drawMesh(box, glm::translate(glm::mat4(1), glm::vec3(500, 0, 0)), Material{});  // aside
    r().drawMesh(box, glm::translate(glm::mat4(1), glm::vec3(17, 0, 0)), Material{});  // across the edge
    r().drawMesh(box, glm::mat4(1), Material{});
  });
  // 50 shared + 10 alternating (the first joins the run of 50) + 2 meshes.
  EXPECT_EQ(stats.drawCalls, 1 + 9 + 2);
  EXPECT_EQ(stats.meshesCulled, 2);
  EXPECT_EQ(stats.meshesDrawn, 2);
  EXPECT_EQ(stats.triangles, 60 * 2 + 2 * 12);
  EXPECT_GT(stats.submitMs, 0);
}

TEST_F(GfxRender, BlendShapeWeightsMoveTheMesh) {
  const RenderTarget target = RenderTarget::load(32, 32);
  MeshData data = makeQuad({16, 16});
  // Each vertex gets the same delta of 100 along x. At full weight the quad is centred on x = 100,
  // far outside a target that reaches from -16 to 16.
  MorphTarget away{"away", std::vector<glm::vec3>(data.positions.size(), glm::vec3(100, 0, 0)), {}};
  data.morphTargets.push_back(away);
  Mesh quad = Mesh::load(data);
  // Weights are set by index, so this confirms that index 0 used below is the shape named "away".
  ASSERT_EQ(quad.morphTargetIndex("away"), 0);
  Material m;
  m.lit = false;
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, glm::mat4(1), m); }), 16, 16,
               (Rgba8{255, 255, 255, 255}));
  quad.setMorphWeight(0, 1.0f);
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, glm::mat4(1), m); }), 16, 16, kBlack);
  quad.setMorphWeight(0, 0.0f);  // back to the base shape exactly
  EXPECT_PIXEL(render(target, [&] { r().drawMesh(quad, glm::mat4(1), m); }), 16, 16,
               (Rgba8{255, 255, 255, 255}));
}

TEST_F(GfxRender, ScreenReadsBackAtTheDrawableSize) {
  const glm::ivec2 size = gpu().context.drawableSize();
  r().beginFrame(size);
  Camera cam;
  cam.clearColor = {0, 1, 0, 1};
  // The viewport is given in fractions of the screen: x, y, width, height.
  cam.viewport = {0.5f, 0, 0.5f, 1};  // right half only
  r().beginCamera(cam);
  r().endCamera();
  // Read before endFrame, because passing the context there swaps, and the back buffer's contents
  // are not guaranteed after a swap.
  const Image shot = r().readScreen();
  r().endFrame(&gpu().context);
  ASSERT_EQ(shot.width, size.x);
  ASSERT_EQ(shot.height, size.y);
  EXPECT_PIXEL(shot, size.x - 1, 0, kGreen);
  // The clear must stay inside the camera's viewport, so this side may hold any colour but the
  // green.
  EXPECT_NE(shot.pixel(0, 0), (Rgba8{0, 255, 0, 255}));  // left half untouched
}

// A renderer clears the screen as it loads (the driver's first touch of the
// screen's memory starts there), and leaves no state behind that changes a
// frame drawn after it. The one loaded before let the driver free its shader
// compiler: this one's programs compile and draw all the same.
TEST_F(GfxRender, LoadingClearsTheScreenAndFramesDrawAsBefore) {
  const glm::ivec2 size = gpu().context.drawableSize();
  auto paint = [&](Renderer& renderer, glm::vec4 colour) {
    renderer.beginFrame(size);
    Camera cam;
    cam.clearColor = colour;
    cam.viewport = {0, 0, 0.5f, 1};  // the left half
    renderer.beginCamera(cam);
    renderer.endCamera();
    const Image shot = renderer.readScreen();
    renderer.endFrame(&gpu().context);
    return shot;
  };
  paint(r(), {1, 0, 0, 1});
  Renderer loaded = Renderer::load();
  ASSERT_TRUE(loaded.isValid());
  loaded.beginFrame(size);
  const Image cleared = loaded.readScreen();
  loaded.endFrame(&gpu().context);
  for (const glm::ivec2 p : {glm::ivec2(0, 0), size / 2, size - 1}) EXPECT_PIXEL(cleared, p.x, p.y, kBlack);
  const Image after = paint(loaded, {0, 0, 1, 1});
  EXPECT_PIXEL(after, 0, 0, kBlue);
  EXPECT_PIXEL(after, size.x - 1, size.y - 1, kBlack);

  const RenderTarget target = RenderTarget::load(16, 16);
  const Mesh quad = Mesh::load(makeQuad({8, 8}));
  Material red;
  red.color = {1, 0, 0, 1};
  red.lit = false;
  loaded.beginFrame(size);
  loaded.beginCamera(pixelCamera(target, {0, 0, 0, 1}));
  loaded.drawMesh(quad, glm::mat4(1), red);
  loaded.endCamera();
  const Image drawn = loaded.readPixels(target);
  loaded.endFrame();
  EXPECT_PIXEL(drawn, 8, 8, kRed);
  EXPECT_PIXEL(drawn, 0, 0, kBlack);
  EXPECT_TRUE(log::recent().empty());
}

TEST_F(GfxRender, FailedLoadsGiveSafeEmptyValues) {
  EXPECT_FALSE(Texture::load(Image{}).isValid());
  EXPECT_TRUE(log::contains("[Texture]"));
  EXPECT_FALSE(Mesh::load(MeshData{}).isValid());
  MeshData broken = makeQuad();
  // Index 99 lies past the quad's vertices. It must be refused at load, before GL could read
  // outside the vertex buffer.
  broken.indices.push_back(99);
  EXPECT_FALSE(Mesh::load(broken).isValid());
  EXPECT_TRUE(log::contains("[Mesh]"));
  EXPECT_FALSE(RenderTarget::load(0, 16).isValid());
  EXPECT_TRUE(log::contains("[RenderTarget]"));
  EXPECT_FALSE(r().readPixels(RenderTarget{}).isValid());

  // Drawing invalid things draws nothing and breaks nothing.
  const RenderTarget target = RenderTarget::load(8, 8);
  const Texture none;
  const Image shot = render(target, [&] {
    r().drawMesh(Mesh{}, glm::mat4(1), Material{});
    // A pointer to an invalid texture is treated like a null one, so the sprite's own colour is
    // still drawn.
    r().drawSprite(rect(-4, -4, 4, 4, {1, 1, 1, 1}, &none));  // white, as with no texture
  });
  EXPECT_PIXEL(shot, 4, 4, (Rgba8{255, 255, 255, 255}));
  // The failed loads above have already logged their own lines, so only GL errors are looked for.
  EXPECT_FALSE(log::contains("GL error"));
}

// A picture sampled from fewer channels draws exactly as from all four:
// magnified through linear filtering, shrunk through its mipmaps, tinted and
// blended over a coloured background.
TEST_F(GfxRender, PicturesOfFewerChannelsDrawAsTheirRgba) {
  // 16 x 16: alpha and grey vary along both axes, with see-through corners.
  auto picture = [](bool white) {
    Image img = makeImage(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const auto grey = white ? uint8_t(255) : uint8_t(x * 17);
        const auto alpha = (x + y < 4 || x + y > 26) ? uint8_t(0) : uint8_t(255 - y * 15);
        img.setPixel(x, y, {grey, grey, grey, alpha});
      }
    return img;
  };
  struct Case {
    const char* what;
    Image image;
    TextureChannels channels;
  };
  const Case cases[] = {
      {"grey with alpha", picture(false), TextureChannels::greyAlpha},
      {"white with alpha", picture(true), TextureChannels::whiteAlpha},
  };
  const RenderTarget target = RenderTarget::load(64, 48);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(fewestChannels(c.image), c.channels);
    for (const bool mipmaps : {false, true}) {
      SCOPED_TRACE(mipmaps ? "mipmapped" : "single level");
      const TextureOptions all{TextureFilter::linear, mipmaps, TextureWrap::repeat};
      TextureOptions fewer = all;
      fewer.channels = c.channels;
      const Texture full = Texture::load(c.image, all);
      const Texture packed = Texture::load(c.image, fewer);
      ASSERT_TRUE(packed.isValid());
      auto draw = [&](const Texture& tex) {
        return render(target, [&] {
          r().drawSprite(rect(-30, -20, 10, 20, {1, 0.8f, 0.6f, 0.9f}, &tex));  // magnified
          r().drawSprite(rect(14, -4, 19, 1, {1, 1, 1, 1}, &tex));             // shrunk to 5 x 5
          Sprite tiled = rect(20, -20, 32, -8, {1, 1, 1, 1}, &tex);
          tiled.uvRect = {0.3f, 0.3f, 2.5f, 2.5f};  // wraps around
          r().drawSprite(tiled);
        }, {0.2f, 0.4f, 0.6f, 1});
      };
      const Image expected = draw(full);
      EXPECT_EQ(draw(packed).rgba, expected.rgba);
    }
  }
  // A texture of fewer channels takes a new picture whole, in the channels it
  // needs, and refuses a region it could not hold.
  TextureOptions fewer;
  fewer.channels = TextureChannels::whiteAlpha;
  Texture tex = Texture::load(picture(true), fewer);
  Image colour = makeImage(2, 2, kRed);
  EXPECT_FALSE(tex.updateRegion(0, 0, colour));
  ASSERT_TRUE(tex.update(colour));
  EXPECT_EQ(tex.options().channels, TextureChannels::rgba);
  const Image shot = render(target, [&] { r().drawSprite(rect(-32, -24, 32, 24, {1, 1, 1, 1}, &tex)); });
  EXPECT_PIXEL(shot, 32, 24, kRed);
}

TEST(GfxTextureChannels, FewestChannelsHoldEveryPixel) {
  auto withPixel = [](Rgba8 fill, Rgba8 odd) {
    Image img = makeImage(3, 2, fill);
    img.setPixel(2, 1, odd);
    return img;
  };
  struct Case {
    const char* what;
    Image image;
    TextureChannels expected;
  };
  const Case cases[] = {
      {"white at any alpha", withPixel({255, 255, 255, 40}, {255, 255, 255, 0}), TextureChannels::whiteAlpha},
      {"white but one grey", withPixel({255, 255, 255, 255}, {254, 254, 254, 255}), TextureChannels::greyAlpha},
      // See-through black keeps its colour: filtering blends it into neighbours.
      {"white but see-through black", withPixel({255, 255, 255, 255}, {0, 0, 0, 0}), TextureChannels::greyAlpha},
      {"grey but one with colour", withPixel({90, 90, 90, 255}, {90, 91, 90, 255}), TextureChannels::rgba},
      {"colour in blue only", withPixel({90, 90, 90, 255}, {90, 90, 91, 255}), TextureChannels::rgba},
      {"empty", Image{}, TextureChannels::rgba},
  };
  for (const Case& c : cases) EXPECT_EQ(fewestChannels(c.image), c.expected) << c.what;
}

TEST(GfxShapes, ShapesWindClockwiseWithOutwardNormals) {
  for (const MeshData& m : {makeBox({1, 2, 3}), makeSphere(1, 12, 8), makeQuad()}) {
    ASSERT_TRUE(m.isValid());
    for (size_t k = 0; k < m.indices.size(); k += 3) {
      const glm::vec3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]],
                      c = m.positions[m.indices[k + 2]];
      // In this left-handed frame, a triangle that runs clockwise seen from outside has a cross
      // product pointing outward, along its normals.
      const glm::vec3 face = glm::cross(b - a, c - a);
      EXPECT_GT(glm::dot(face, m.normals[m.indices[k]]), 0) << "triangle " << k / 3;
    }
  }
  MeshData sphere = makeSphere(1, 12, 8);
  // The 12 segments form 8 bands. The two at the poles have one triangle per segment and the six
  // between have two: 24 + 144 = 168.
  EXPECT_EQ(sphere.triangleCount(), size_t(2 * 12 * 7));
  // Copied first, because computeNormals() overwrites the normals in place.
  const std::vector<glm::vec3> given = sphere.normals;
  computeNormals(sphere);
  // Normals worked out from flat faces only come close to the true sphere's. For unit vectors a
  // dot product of 0.95 allows about 18 degrees between them.
  for (size_t i = 0; i < given.size(); i += 7) EXPECT_GT(glm::dot(given[i], sphere.normals[i]), 0.95f);
}

}  // namespace
}  // namespace vl::gfx
