// What a busy frame costs the renderer at 1280 x 720 headless: 500 sprites,
// 100 lit meshes of about 1,000 triangles and 50 texts, the way the game
// draws a 3D scene with a UI on top (two cameras). Beside the whole frame it
// reports our own share (culling, batching, building vertices, recording),
// which is what must stay under 2 ms; the rest is llvmpipe rasterising,
// which a phone's GPU does instead. scene_frame_bench.cpp runs the same
// frame through the engine and the scene renderer, built from components.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/context.h"
#include "platform/gfx/font.h"
#include "platform/gfx/image.h"
#include "platform/gfx/mesh_shapes.h"
#include "platform/gfx/renderer.h"

namespace {

using namespace vl::gfx;

struct Gpu {
  Context context;
  Renderer renderer;
};

Gpu& gpu() {
  static Gpu g = [] {
    Gpu made;
    ContextOptions o;
    o.headless = true;
    o.width = 1280;
    o.height = 720;
    made.context = Context::create(o);
    if (made.context.isValid()) made.renderer = Renderer::load();
    return made;
  }();
  return g;
}

// A stand-in UI picture: a rounded, outlined badge with soft alpha edges.
Image badge(vl::gfx::Rgba8 fill) {
  Image img = makeImage(77, 36);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const float dx = std::max(0.0f, std::abs(x - 38.0f) - 20.0f);
      const float dy = std::max(0.0f, std::abs(y - 17.5f) - 0.0f);
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(18.0f - d, 0.0f, 1.0f);
      img.setPixel(x, y, {fill.r, fill.g, fill.b, uint8_t(a * 255)});
    }
  }
  return img;
}

struct Scene {
  Mesh mesh;
  std::vector<glm::mat4> meshPlaces;
  std::vector<Material> materials;
  std::vector<Texture> textures;
  std::vector<Sprite> sprites;
  Font font;
  std::vector<TextLayout> layouts;
  std::vector<glm::mat4> textPlaces;

  Scene() {
    // 2 * 24 * 21 = 1,008 triangles.
    mesh = Mesh::load(makeSphere(0.4f, 24, 22));
    for (int i = 0; i < 100; ++i) {
      const float x = float(i % 10) - 4.5f, y = float(i / 10) - 4.5f;
      meshPlaces.push_back(glm::translate(glm::mat4(1), glm::vec3(x * 1.1f, y * 0.62f, 0)) *
                           glm::scale(glm::mat4(1), glm::vec3(1.0f, 0.6f, 0.8f)));
      Material m;
      m.color = {0.3f + 0.07f * float(i % 10), 0.2f + 0.06f * float(i / 10), 0.5f, 1};
      materials.push_back(m);
    }
    for (Rgba8 c : {Rgba8{240, 90, 90, 255}, Rgba8{90, 200, 120, 255}, Rgba8{90, 120, 240, 255},
                    Rgba8{240, 200, 80, 255}}) {
      textures.push_back(Texture::load(badge(c)));
    }
    // Four groups of 125 sprites, each group one texture (an atlas's worth).
    for (int i = 0; i < 500; ++i) {
      Sprite s;
      s.texture = &textures[size_t(i / 125)];
      const float x = float((i * 37) % 1200) - 600.0f, y = float((i * 53) % 680) - 340.0f;
      s.transform = glm::translate(glm::mat4(1), glm::vec3(x, y, 0));
      s.rect = {-38.5f, -18, 77, 36};
      s.color = {1, 1, 1, 0.9f};
      sprites.push_back(s);
    }
    font = Font::load(VORLANTO_FONT_HEADING, 24);
    TextLayoutOptions o;
    o.fontSize = 24;
    o.boxSize = {200, 40};
    o.hAlign = HAlign::center;
    o.vAlign = VAlign::middle;
    for (int i = 0; i < 50; ++i) {
      layouts.push_back(layoutText(font, "Price " + std::to_string(10 + i) + ".50", o));
      textPlaces.push_back(glm::translate(
          glm::mat4(1), glm::vec3(float((i % 5) * 240 - 480), float((i / 5) * 66 - 300), 0)));
    }
  }

  void draw(Renderer& r, glm::ivec2 screen) const {
    Camera world;
    const glm::mat4 eye = glm::translate(glm::mat4(1), glm::vec3(0, 0, -9));
    world.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(eye);
    world.projection.fieldOfView = 40;
    r.beginCamera(world);
    for (size_t i = 0; i < meshPlaces.size(); ++i) r.drawMesh(mesh, meshPlaces[i], materials[i]);
    r.endCamera();

    Camera ui;
    ui.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) *
              glm::translate(glm::mat4(1), glm::vec3(0, 0, 10));
    ui.projection.orthographic = true;
    ui.projection.orthoSize = float(screen.y) * 0.5f;
    ui.clear = ClearMode::depthOnly;
    r.beginCamera(ui);
    r.drawSprites(sprites);
    for (size_t i = 0; i < layouts.size(); ++i) {
      TextDraw t;
      t.font = &font;
      t.layout = &layouts[i];
      t.transform = textPlaces[i];
      t.color = {0.1f, 0.1f, 0.15f, 1};
      r.drawText(t);
    }
    r.endCamera();
  }
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double percentile95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 95 / 100];
}
double slowest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void BM_BusyFrame(benchmark::State& state) {
  Gpu& g = gpu();
  if (!g.context.isValid() || !g.renderer.isValid()) {
    state.SkipWithError("no GL context");
    return;
  }
  static const Scene scene;
  const glm::ivec2 screen = g.context.drawableSize();
  // The first frame pays for llvmpipe compiling the shaders' pipeline
  // variants; it is reported apart so it does not hide in the steady figures.
  const auto first = std::chrono::steady_clock::now();
  g.renderer.beginFrame(screen);
  scene.draw(g.renderer, screen);
  g.renderer.endFrame(&g.context);
  state.counters["first_frame_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  std::vector<double> frame, ours, gl;
  FrameStats last;
  for (auto _ : state) {
    const auto t = std::chrono::steady_clock::now();
    g.renderer.beginFrame(screen);
    scene.draw(g.renderer, screen);
    last = g.renderer.endFrame(&g.context);
    frame.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    ours.push_back(last.ourMs());
    gl.push_back(last.driverMs + last.waitMs);
  }
  state.counters["frame_median_ms"] = median(frame);
  state.counters["frame_p95_ms"] = percentile95(frame);
  state.counters["frame_slowest_ms"] = slowest(frame);
  state.counters["ours_median_ms"] = median(ours);
  state.counters["ours_p95_ms"] = percentile95(ours);
  state.counters["ours_slowest_ms"] = slowest(ours);
  state.counters["gl_median_ms"] = median(gl);
  state.counters["draw_calls"] = last.drawCalls;
  state.counters["triangles"] = last.triangles;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

void BM_EncodePng512(benchmark::State& state) {
  Image img = makeImage(512, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      img.setPixel(x, y, {uint8_t(x), uint8_t(y), uint8_t((x * y) >> 8), 255});
  const int level = int(state.range(0));
  size_t bytes = 0;
  for (auto _ : state) bytes = encodePng(img, {level}).size();
  state.counters["kilobytes"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_EncodePng512)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
