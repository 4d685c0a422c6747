// The designer's layers: new uppers, heels and patterns with their fades, the
// foot toggle, and the finish and undo transitions with their camera slides.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/tween.h"
#include "platform/os/services.h"
#include "platform/store/preference_store.h"
#include "platform/ui/touch_gestures.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "shell/preference_keys.h"
#include "studio2d/item_pictures.h"
#include "studio2d/layer_masks.h"
#include "studio2d/shoe_design_manager.h"

namespace vl {

namespace {

float frameTime() { return time().deltaTime; }

SpriteRenderer* previousOf(const Ref<GameObject>& layer) { return ShoeDesignManager::previousRendererOf(layer); }

Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

// Where the slides put the camera: only x moves.
void placeCamera(const Ref<GameObject>& camera, float x) {
  if (camera) camera->transform().setPosition({x, 0, -10});
}

constexpr float kSlideSpeed = 2.5f;
constexpr float kFinishedX = 3;

}  // namespace

// The layer picture of the item button the player touched: the menu shows a
// small copy. It is asked for without waiting (it is decoded on a worker): the
// layer fades in from nothing, and shows it from the frame it lands in.
static PictureRef touchedPicture(int category) {
  GameObject* o = ui::currentSelected();
  ui::Image* img = o ? o->getComponent<ui::Image>() : nullptr;
  if (!img || !img->sprite) return {};
  return requestPicture(item_pictures::layerPath(category, img->sprite->name));
}

void ShoeDesignManager::changeShoesSprite() {
  PictureRef next = touchedPicture(item_pictures::kUppers);
  SpriteRenderer* upper = rendererOf(shoes);
  if (!upper || !next) return;
  if (next != upper->sprite) recordStep();  // the upper already shown changes nothing
  showUpper(next, std::nullopt);
  OnCategoryChange(Cat);
  playSound(ItemSelect);
}

void ShoeDesignManager::showUpper(PictureRef next, std::optional<FadeRest> rest) {
  SpriteRenderer* upper = rendererOf(shoes);
  if (!upper) return;
  if (SpriteRenderer* prev = previousOf(shoes)) prev->sprite = upper->sprite;
  upper->sprite = next;
  // "items0/03" -> "03": the mask pictures carry the upper's own name.
  const std::string path = next ? next->name : std::string();
  Global::shoesMask = path.substr(path.find_last_of('/') + 1);
  if (shoesMask) setMaskPicture(*shoesMask, maskPicturePath(Global::shoesMask, Global::footActive));
  startRoutine(SpriteSmoothness(std::move(rest)));
}

void ShoeDesignManager::changeHeelSprite() {
  PictureRef next = touchedPicture(item_pictures::kHeels);
  SpriteRenderer* h = rendererOf(heel);
  if (!h || !next) return;
  if (next != h->sprite) recordStep();
  showHeel(next, std::nullopt);
  playSound(ItemSelect);
  OnCategoryChange(Cat);
}

void ShoeDesignManager::showHeel(PictureRef next, std::optional<FadeRest> rest) {
  SpriteRenderer* h = rendererOf(heel);
  if (!h) return;
  if (SpriteRenderer* prev = previousOf(heel)) prev->sprite = h->sprite;
  h->sprite = std::move(next);
  h->color.a = 0;
  startRoutine(SpriteHeelSmoothness(std::move(rest)));
}

void ShoeDesignManager::changePatternSprite() {
  PictureRef next = touchedPicture(item_pictures::kPatterns);
  SpriteRenderer* p = rendererOf(patternShoes);
  if (!p || !next) return;
  if (next != p->sprite) recordStep();
  showPattern(next, std::nullopt);
  playSound(ItemSelect);
  OnCategoryChange(Cat);
}

void ShoeDesignManager::showPattern(PictureRef next, std::optional<FadeRest> rest) {
  SpriteRenderer* p = rendererOf(patternShoes);
  if (!p) return;
  p->sprite = std::move(next);
  startRoutine(patternSmoothness(std::move(rest)));
}

// Each fade: a first step at once, then one step a frame while t meets its
// condition; the last value written is the last t that met it. An undone
// fade then lands on the look it was asked to rest on, unless a later change
// of the same layer has started a fade of its own since.
Routine ShoeDesignManager::SpriteSmoothness(std::optional<FadeRest> rest) {
  const std::uint32_t mine = ++fadesStarted_[kUpperFade];
  ++fading_[kUpperFade];
  for (float t = 0; t < 1; t += frameTime()) {
    if (SpriteRenderer* u = rendererOf(shoes)) u->color = withAlpha(u->color, t);
    if (SpriteRenderer* prev = previousOf(shoes)) prev->color = withAlpha(prev->color, 1 - t);
    co_await nextFrame();
  }
  --fading_[kUpperFade];
  if (!rest || mine != fadesStarted_[kUpperFade]) co_return;
  if (SpriteRenderer* u = rendererOf(shoes)) u->color.a = rest->alpha;
  if (SpriteRenderer* prev = previousOf(shoes)) prev->sprite = rest->previous, prev->color = rest->previousColor;
}

Routine ShoeDesignManager::SpriteHeelSmoothness(std::optional<FadeRest> rest) {
  const std::uint32_t mine = ++fadesStarted_[kHeelFade];
  ++fading_[kHeelFade];
  for (float t = 0; t < 1; t += frameTime()) {
    SpriteRenderer* h = rendererOf(heel);
    if (h) h->color = withAlpha(h->color, t);
    // The outgoing heel fades in the current heel's color.
    if (SpriteRenderer* prev = previousOf(heel); prev && h) prev->color = withAlpha(h->color, 1 - t);
    co_await nextFrame();
  }
  --fading_[kHeelFade];
  if (!rest || mine != fadesStarted_[kHeelFade]) co_return;
  if (SpriteRenderer* h = rendererOf(heel)) h->color.a = rest->alpha;
  if (SpriteRenderer* prev = previousOf(heel)) prev->sprite = rest->previous, prev->color = rest->previousColor;
}

Routine ShoeDesignManager::patternSmoothness(std::optional<FadeRest> rest) {
  const std::uint32_t mine = ++fadesStarted_[kPatternFade];
  ++fading_[kPatternFade];
  for (float t = 0.3f; t < 0.75f; t += frameTime()) {
    if (SpriteRenderer* p = rendererOf(patternShoes)) p->color = withAlpha(p->color, t);
    co_await nextFrame();
  }
  --fading_[kPatternFade];
  if (rest && mine == fadesStarted_[kPatternFade])
    if (SpriteRenderer* p = rendererOf(patternShoes)) p->color.a = rest->alpha;
}

Routine ShoeDesignManager::footSmoothlyChange(std::optional<FadeRest> rest) {
  const std::uint32_t mine = ++fadesStarted_[kFootFade];
  ++fading_[kFootFade];
  for (float t = 0; t < 1; t += frameTime()) {
    if (SpriteRenderer* f = rendererOf(foot)) f->color = {1, 1, 1, t};
    co_await nextFrame();
  }
  --fading_[kFootFade];
  if (rest && mine == fadesStarted_[kFootFade])
    if (SpriteRenderer* f = rendererOf(foot)) f->color.a = rest->alpha;
}

Routine ShoeDesignManager::footSmoothlyChangeFadeOut(std::optional<FadeRest> rest) {
  const std::uint32_t mine = ++fadesStarted_[kFootFade];
  ++fading_[kFootFade];
  for (float t = 1; t > 0; t -= frameTime()) {
    if (SpriteRenderer* f = rendererOf(foot)) f->color = {1, 1, 1, t};
    co_await nextFrame();
  }
  --fading_[kFootFade];
  if (rest && mine == fadesStarted_[kFootFade])
    if (SpriteRenderer* f = rendererOf(foot)) f->color.a = rest->alpha;
}

void ShoeDesignManager::FootChange() {
  recordStep();
  switchFoot(std::nullopt);
}

void ShoeDesignManager::switchFoot(std::optional<FadeRest> rest) {
  const bool show = click;
  if (shoesMask) setMaskPicture(*shoesMask, maskPicturePath(Global::shoesMask, show));
  startRoutine(show ? footSmoothlyChange(std::move(rest)) : footSmoothlyChangeFadeOut(std::move(rest)));
  Global::footActive = show;
  click = !show;
  if (footButtonIcon) footButtonIcon->sprite = footIcon[show ? 1 : 0];
}

void ShoeDesignManager::Done() {
  finished_ = true;
  settleStep();
  if (particale) particale->play();
  for (const auto& o : deactive) playTweenOf(o, 1);
  for (const auto& o : active)
    if (o) o->setActive(true);
  for (GameObject* g : scene().findAllWithTag("Gem"))
    if (auto* s = g->getComponent<Selectable>()) s->setEnabled(false);
  // An open color panel goes too, so the finished view shows the shoe alone.
  if (uitweenerColor) tween::moveLocalY(*uitweenerColor, kColorPanelHiddenY, 0.5f).ease(Ease::easeInQuad);
  startRoutine(smoothMove());
  rate.RateUsPanel();
  playTweenOf(colorButton, 1);
}

void ShoeDesignManager::ReDo() {
  finished_ = false;
  if (particale) particale->stop();
  for (const auto& o : deactive) playTweenOf(o, 0);
  for (const auto& o : active)
    if (o) o->setActive(false);
  // The panel offered after a save would stand over the shoe while editing.
  if (Modes) Modes->setActive(false);
  for (GameObject* g : scene().findAllWithTag("Gem"))
    if (auto* s = g->getComponent<Selectable>()) s->setEnabled(true);
  loadItemsFromCatagory(0);
  startRoutine(smoothMoveBack());
  playTweenOf(colorButton, 0);
}

Routine ShoeDesignManager::smoothMove() {
  for (float x = 0; x < kFinishedX; x += kSlideSpeed * frameTime()) {
    placeCamera(cameraa, x);
    co_await nextFrame();
  }
  if (preferences().getInt(keys::firstTime) == 0) {
    if (BG) BG->setActive(true);
    if (Hand) Hand->setActive(true);
  }
}

Routine ShoeDesignManager::smoothMoveBack() {
  for (float x = kFinishedX; x > 0; x -= kSlideSpeed * frameTime()) {
    placeCamera(cameraa, x);
    co_await nextFrame();
  }
}

}  // namespace vl
