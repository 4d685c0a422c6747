// The designer's layers: new uppers, heels and patterns with their fades, the
// foot toggle, and the finish and undo transitions with their camera slides.
#include <string>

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
#include "studio2d/layer_masks.h"
#include "studio2d/shoe_design_manager.h"

namespace vl {

namespace {

float frameTime() { return time().deltaTime; }

SpriteRenderer* previousOf(const Ref<GameObject>& layer) {
  GameObject* prev = layer && layer->childCount() > 0 ? layer->child(0) : nullptr;
  return prev ? prev->getComponent<SpriteRenderer>() : nullptr;
}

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

// The picture of the item button the player touched.
static PictureRef touchedPicture() {
  GameObject* o = ui::currentSelected();
  ui::Image* img = o ? o->getComponent<ui::Image>() : nullptr;
  return img ? img->sprite : PictureRef{};
}

void ShoeDesignManager::changeShoesSprite() {
  SpriteRenderer* upper = rendererOf(shoes);
  PictureRef next = touchedPicture();
  if (!upper || !next) return;
  if (SpriteRenderer* prev = previousOf(shoes)) prev->sprite = upper->sprite;
  upper->sprite = next;
  // "items0/03" -> "03": the mask pictures carry the upper's own name.
  const std::string& path = next->name;
  Global::shoesMask = path.substr(path.find_last_of('/') + 1);
  if (shoesMask) setMaskPicture(*shoesMask, maskPicturePath(Global::shoesMask, Global::footActive));
  OnCategoryChange(Cat);
  startRoutine(SpriteSmoothness());
  playSound(ItemSelect);
}

void ShoeDesignManager::changeHeelSprite() {
  SpriteRenderer* h = rendererOf(heel);
  PictureRef next = touchedPicture();
  if (!h || !next) return;
  if (SpriteRenderer* prev = previousOf(heel)) prev->sprite = h->sprite;
  h->sprite = next;
  h->color.a = 0;
  startRoutine(SpriteHeelSmoothness());
  playSound(ItemSelect);
  OnCategoryChange(Cat);
}

void ShoeDesignManager::changePatternSprite() {
  SpriteRenderer* p = rendererOf(patternShoes);
  PictureRef next = touchedPicture();
  if (!p || !next) return;
  p->sprite = next;
  startRoutine(patternSmoothness());
  playSound(ItemSelect);
  OnCategoryChange(Cat);
}

// Each fade: a first step at once, then one step a frame while t meets its
// condition; the last value written is the last t that met it.
Routine ShoeDesignManager::SpriteSmoothness() {
  for (float t = 0; t < 1; t += frameTime()) {
    if (SpriteRenderer* u = rendererOf(shoes)) u->color = withAlpha(u->color, t);
    if (SpriteRenderer* prev = previousOf(shoes)) prev->color = withAlpha(prev->color, 1 - t);
    co_await nextFrame();
  }
}

Routine ShoeDesignManager::SpriteHeelSmoothness() {
  for (float t = 0; t < 1; t += frameTime()) {
    SpriteRenderer* h = rendererOf(heel);
    if (h) h->color = withAlpha(h->color, t);
    // The outgoing heel fades in the current heel's color.
    if (SpriteRenderer* prev = previousOf(heel); prev && h) prev->color = withAlpha(h->color, 1 - t);
    co_await nextFrame();
  }
}

Routine ShoeDesignManager::patternSmoothness() {
  for (float t = 0.3f; t < 0.75f; t += frameTime()) {
    if (SpriteRenderer* p = rendererOf(patternShoes)) p->color = withAlpha(p->color, t);
    co_await nextFrame();
  }
}

Routine ShoeDesignManager::footSmoothlyChange() {
  for (float t = 0; t < 1; t += frameTime()) {
    if (SpriteRenderer* f = rendererOf(foot)) f->color = {1, 1, 1, t};
    co_await nextFrame();
  }
}

Routine ShoeDesignManager::footSmoothlyChangeFadeOut() {
  for (float t = 1; t > 0; t -= frameTime()) {
    if (SpriteRenderer* f = rendererOf(foot)) f->color = {1, 1, 1, t};
    co_await nextFrame();
  }
}

void ShoeDesignManager::FootChange() {
  const bool show = click;
  if (shoesMask) setMaskPicture(*shoesMask, maskPicturePath(Global::shoesMask, show));
  startRoutine(show ? footSmoothlyChange() : footSmoothlyChangeFadeOut());
  Global::footActive = show;
  click = !show;
  if (footButtonIcon) footButtonIcon->sprite = footIcon[show ? 1 : 0];
}

void ShoeDesignManager::Done() {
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
