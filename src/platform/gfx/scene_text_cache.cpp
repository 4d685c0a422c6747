#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/core/tasks.h"
#include "platform/gfx/scene_renderer_internal.h"

namespace vl::render {
namespace {

bool sameOptions(const gfx::TextLayoutOptions& a, const gfx::TextLayoutOptions& b) {
  return a.fontSize == b.fontSize && a.boxSize == b.boxSize && a.hAlign == b.hAlign && a.vAlign == b.vAlign &&
         a.wrap == b.wrap && a.lineSpacing == b.lineSpacing;
}

}  // namespace

const gfx::Font* TextCache::font(const std::string& path, float pixelSize) {
  auto found = fontFiles.find(path);
  if (found == fontFiles.end()) {
    auto file = Resources::locate(path, ResourceKind::font);
    // A font name the resources lack falls back to the game's own text face;
    // with that gone too the text stays empty (a logged failed load), never
    // a system font path that a phone does not have.
    if (!file) file = Resources::locate("fonts/Quicksand-Bold", ResourceKind::font);
    found = fontFiles.emplace(path, file ? file->string() : std::string()).first;
  }
  // Bake in steps of 4 pixels: near sizes share one atlas.
  const float px = std::clamp(std::round(pixelSize / 4.0f) * 4.0f, 8.0f, 160.0f);
  const std::string& file = found->second;
  for (Bake& b : bakes->done) fonts.insert(b.file, b.pixelSize, std::move(b.font));
  bakes->done.clear();
  if (fonts.has(file, px) || taskWorkerCount() == 0) return fonts.get(file, px);
  // The font's first size has nothing to stand in for it: baked here.
  const gfx::Font* standIn = fonts.nearest(file, px);
  if (!standIn) return fonts.get(file, px);
  if (bakes->started.insert({file, px}).second)
    runAppTask([file, px] { return gfx::Font::load(file, px); },
               [inbox = bakes, file, px](gfx::Font font) { inbox->done.push_back({file, px, std::move(font)}); });
  return standIn;
}

const gfx::TextLayout& TextCache::layout(const Component* owner, const gfx::Font& f, const std::string& s,
                                         const gfx::TextLayoutOptions& options) {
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
