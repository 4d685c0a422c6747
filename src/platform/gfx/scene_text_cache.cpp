#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/core/tasks.h"
#include "platform/gfx/scene_renderer_internal.h"

namespace vl::render {
namespace {

// A new option has to be compared here too, or changing it would keep the old layout.
bool sameOptions(const gfx::TextLayoutOptions& a, const gfx::TextLayoutOptions& b) {
  return a.fontSize == b.fontSize && a.boxSize == b.boxSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

// Bakes go in steps of 4 pixels: near sizes share one atlas.
float bakedSize(float pixelSize) { return std::clamp(std::round(pixelSize / 4.0f) * 4.0f, 8.0f, 160.0f); }

}  // namespace

const std::string& TextCache::fontFile(const std::string& path) {
  auto found = fontFiles.find(path);
  if (found == fontFiles.end()) {
    auto file = Resources::locate(path, ResourceKind::font);
    // A font name the resources lack falls back to the game's own text face;
    // with that gone too the text stays empty (a logged failed load), never
    // a system font path that a phone does not have.
    if (!file) file = Resources::locate("fonts/Quicksand-Bold", ResourceKind::font);
    found = fontFiles.emplace(path, file ? file->string() : std::string()).first;
  }
  return found->second;
}

void TextCache::startBake(const std::string& file, float px) {
  if (bakes->started.contains({file, px})) return;
  bakes->started[{file, px}] =
      runAppTask([file, px] { return gfx::Font::load(file, px); },
                 [inbox = bakes, file, px](gfx::Font font) { inbox->done.push_back({file, px, std::move(font)}); });
}

void TextCache::takeBakes() {
  for (Bake& b : bakes->done) fonts.insert(b.file, b.pixelSize, std::move(b.font));
  bakes->done.clear();
}

const gfx::Font* TextCache::font(const std::string& path, float pixelSize) {
  const float px = bakedSize(pixelSize);
  const std::string& file = fontFile(path);
  takeBakes();
  if (fonts.has(file, px) || taskWorkerCount() == 0) return fonts.get(file, px);
  const gfx::Font* standIn = fonts.nearest(file, px);
  if (!standIn) {
    // The font's first size has nothing to stand in for it: a bake prepared
    // for it is taken when it is done or still waiting for a worker (one on
    // a worker now is left to finish for nobody); otherwise baked here.
    if (const auto bake = bakes->started.find({file, px}); bake != bakes->started.end()) {
      completeTaskUnlessRunning(bake->second);
      takeBakes();
    }
    return fonts.get(file, px);
  }
  startBake(file, px);
  return standIn;
}

void TextCache::prepare(const std::string& path, float pixelSize) {
  const float px = bakedSize(pixelSize);
  const std::string& file = fontFile(path);
  if (fonts.has(file, px) || taskWorkerCount() == 0) return;
  startBake(file, px);
}

const gfx::TextLayout& TextCache::layout(const Component* owner, const gfx::Font& f, const std::string& s,
                                         const gfx::TextLayoutOptions& options) {
  // A new entry has no font, so the test below lays it out.
  Entry& c = texts[owner];
  if (c.font != &f || c.text != s || !sameOptions(c.options, options) || c.frame == 0) {
    c.font = &f;
    c.text = s;
    c.options = options;
    c.layout = gfx::layoutText(f, s, options);
  }
  c.frame = frame;
  return c.layout;
}

void TextCache::endFrame() {
  if (std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.second.frame != frame; }))
    std::erase_if(texts, [&](const auto& t) { return t.second.frame != frame; });
  ++frame;
}

void TextCache::clear() {
  bakes = std::make_shared<BakeInbox>();  // bakes still running land in the old inbox
  texts.clear();
  fontFiles.clear();
  fonts.clear();
}

}  // namespace vl::render
