// The designer's way back: reading the design as a DesignerEditState,
// bringing the room to one through the layer changes a player's taps use,
// and the steps of the visit's history.
#include <algorithm>
#include <optional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/touch_gestures.h"
#include "platform/ui/ui.h"
#include "shell/global_values.h"
#include "studio2d/shoe_design_manager.h"

namespace vl {

namespace {

using Layer = DesignerEditState::Layer;

constexpr float kDimmedAlpha = 0.4f;  // a button with no step to take

Layer layerOf(const SpriteRenderer* r, bool fading) {
  Layer l;
  if (r) l.picture = r->sprite, l.color = r->color;
  l.settling = fading;
  return l;
}

// Red, green and blue of `look` with the alpha the renderer has now: a fade
// that starts next keeps them and drives the alpha itself.
void takeColorKeepAlpha(SpriteRenderer* r, Color look) {
  if (!r) return;
  look.a = r->color.a;
  r->color = look;
}

// A layer whose picture stays: the exact look, unless the state caught it in
// the middle of a fade, whose own end then decides the alpha.
void takeLook(SpriteRenderer* r, const Layer& l) {
  if (!r) return;
  if (l.settling)
    takeColorKeepAlpha(r, l.color);
  else
    r->color = l.color;
}

std::vector<GameObject*> decorationsUnder(const Ref<GameObject>& parent) {
  std::vector<GameObject*> out;
  if (parent)
    for (const auto& g : parent->children())
      if (g->tag() == "Gem" && !g->destroyPending()) out.push_back(g.get());
  return out;
}

// A finger that held a decoration without moving it still puts it back
// through the screen and the camera, which leaves float dust on its place.
bool unchangedSince(const DesignerEditState& before, DesignerEditState now) {
  constexpr float kDust = 1e-4f;
  if (now.decorations.size() == before.decorations.size())
    for (std::size_t i = 0; i < now.decorations.size(); ++i) {
      auto& d = now.decorations[i];
      const auto& was = before.decorations[i];
      if (d.name == was.name && glm::length(d.position - was.position) < kDust) d.position = was.position;
    }
  return now == before;
}

}  // namespace

DesignerEditState ShoeDesignManager::captureEditState() const {
  DesignerEditState s;
  s.upper = layerOf(rendererOf(shoes), fading_[kUpperFade] > 0);
  s.previousUpper = layerOf(previousRendererOf(shoes), fading_[kUpperFade] > 0);
  s.heel = layerOf(rendererOf(heel), fading_[kHeelFade] > 0);
  s.previousHeel = layerOf(previousRendererOf(heel), fading_[kHeelFade] > 0);
  s.sole = layerOf(rendererOf(sole), false);
  s.pattern = layerOf(rendererOf(patternShoes), fading_[kPatternFade] > 0);
  s.foot = layerOf(rendererOf(foot), fading_[kFootFade] > 0);
  s.footShown = !click;
  s.partColors = PartColor;
  s.chosenItems = selectedCat;
  s.pickerColor = pickerShown_;
  for (GameObject* g : decorationsUnder(decorParent)) {
    DesignerEditState::Decoration d;
    d.name = g->name();
    if (auto* r = g->getComponent<SpriteRenderer>()) d.picture = r->sprite;
    d.position = g->transform().localPosition();
    d.scale = g->transform().localScale();
    d.rotation = g->transform().localRotation();
    s.decorations.push_back(std::move(d));
  }
  return s;
}

void ShoeDesignManager::applyEditState(const DesignerEditState& s) {
  const DesignerEditState now = captureEditState();
  bool replaced = false;  // a picture, the foot or a decoration changed: the item sound plays
  // Where an undone fade rests; a state read mid-fade lets the fade end by itself.
  auto restOf = [](const Layer& l, const Layer* previous) -> std::optional<FadeRest> {
    if (l.settling) return std::nullopt;
    FadeRest r;
    r.alpha = l.color.a;
    if (previous) r.previous = previous->picture, r.previousColor = previous->color;
    return r;
  };

  // Upper and heel: a different picture cross-fades, as a tap on its item does.
  struct Faded {
    const Ref<GameObject>& layer;
    const Layer& want;
    const Layer& wantPrevious;
    const Layer& has;
    void (ShoeDesignManager::*show)(PictureRef, std::optional<FadeRest>);
  };
  for (const Faded& f : {Faded{shoes, s.upper, s.previousUpper, now.upper, &ShoeDesignManager::showUpper},
                         Faded{heel, s.heel, s.previousHeel, now.heel, &ShoeDesignManager::showHeel}}) {
    SpriteRenderer* r = rendererOf(f.layer);
    if (!r) continue;
    if (f.want.picture != f.has.picture) {
      takeColorKeepAlpha(r, f.want.color);
      (this->*f.show)(f.want.picture, restOf(f.want, &f.wantPrevious));
      replaced = true;
    } else {
      takeLook(r, f.want);
      if (SpriteRenderer* prev = previousRendererOf(f.layer); prev && !f.wantPrevious.settling) {
        prev->sprite = f.wantPrevious.picture;
        prev->color = f.wantPrevious.color;
      }
    }
  }
  if (SpriteRenderer* r = rendererOf(sole)) r->color = s.sole.color;
  if (SpriteRenderer* r = rendererOf(patternShoes)) {
    if (s.pattern.picture != now.pattern.picture) {
      takeColorKeepAlpha(r, s.pattern.color);
      showPattern(s.pattern.picture, restOf(s.pattern, nullptr));
      replaced = true;
    } else {
      takeLook(r, s.pattern);
    }
  }
  if (s.footShown != now.footShown) {
    switchFoot(restOf(s.foot, nullptr));
    replaced = true;
  } else {
    takeLook(rendererOf(foot), s.foot);
  }

  // Colors land at once, with the sparkle a picked color gets.
  if (s.partColors != PartColor && ParticlesShoes) ParticlesShoes->play();
  PartColor = s.partColors;
  if (picker && picker->color() != s.pickerColor) {
    // Showing the old color on the picker is no new pick.
    const bool picked = GlobalValues::markerClicked;
    picker->setColor(s.pickerColor);
    GlobalValues::markerClicked = picked;
  }
  pickerShown_ = s.pickerColor;
  if (s.chosenItems != selectedCat) {
    selectedCat = s.chosenItems;
    MainMenuChange();
  }

  // Decorations: by name, those the state lacks go, missing ones come back,
  // the rest return to their places; then they take the state's drawing order.
  const std::vector<GameObject*> live = decorationsUnder(decorParent);
  auto wanted = [&s](const std::string& name) {
    return std::any_of(s.decorations.begin(), s.decorations.end(), [&](const auto& d) { return d.name == name; });
  };
  for (GameObject* g : live)
    if (!wanted(g->name())) {
      g->destroy();
      replaced = true;
    }
  for (const DesignerEditState::Decoration& d : s.decorations) {
    auto at = std::find_if(live.begin(), live.end(), [&](GameObject* g) { return g->name() == d.name; });
    GameObject* g = at != live.end() ? *at : nullptr;
    if (!g) {
      if (!prefabDecor || !decorParent) continue;
      g = &prefabDecor(*decorParent);
      g->setName(d.name);
      replaced = true;
    }
    if (auto* r = g->getComponent<SpriteRenderer>()) r->sprite = d.picture;
    Transform& t = g->transform();
    t.setLocalPosition(d.position);
    t.setLocalScale(d.scale);
    t.setLocalRotation(d.rotation);
    if (auto* sel = g->getComponent<Selectable>()) sel->setEnabled(!finished_);
    g->setSiblingIndex(decorParent->childCount() - 1);
  }
  if (replaced) playSound(ItemSelect);
}

void ShoeDesignManager::recordStep() {
  settleStep();  // a gesture still open comes first
  history_.record(captureEditState());
}

void ShoeDesignManager::openStep() {
  if (stepOpen_) return;
  openedFrom_ = captureEditState();
  stepOpen_ = true;
}

void ShoeDesignManager::settleStep() {
  if (!stepOpen_) return;
  stepOpen_ = false;
  if (!unchangedSince(openedFrom_, captureEditState())) history_.record(std::move(openedFrom_));
}

bool ShoeDesignManager::editing() const {
  // The finished design is frozen; the save question and the loading overlay
  // stand over the room and keep it as it is.
  auto shown = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
  return !finished_ && !shown(SaveQuestion) && !shown(LoadingDialog);
}

void ShoeDesignManager::Undo() {
  if (!editing()) return;
  settleStep();
  if (auto back = history_.undo(captureEditState())) applyEditState(*back);
  refreshUndoButtons();
}

void ShoeDesignManager::Redo() {
  if (!editing()) return;
  settleStep();
  if (auto forward = history_.redo(captureEditState())) applyEditState(*forward);
  refreshUndoButtons();
}

void ShoeDesignManager::refreshUndoButtons() {
  auto show = [](const Ref<GameObject>& b, bool on) {
    if (!b) return;
    if (auto* button = b->getComponent<ui::Button>()) button->interactable = on;
    if (auto* img = b->getComponent<ui::Image>()) img->color.a = on ? 1 : kDimmedAlpha;
  };
  show(BtnUndo, editing() && history_.canUndo());
  show(BtnRedo, editing() && history_.canRedo());
}

}  // namespace vl
