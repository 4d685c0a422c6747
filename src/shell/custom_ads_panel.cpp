/*
 * Builds the promotion panel's object tree in code, and opens and closes it. Two components share
 * the root: CustomAds decides what the holders show, while MoreGamesPanel switches only the
 * overlay beneath, so hiding the panel deactivates neither of them. buildPromotionPanel hands both
 * their references before it returns, and button taps reach the methods through the names
 * registered with bind.
 */
#include "shell/custom_ads_panel.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/core/scene.h"
#include "platform/os/services.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"
#include "shell/custom_ads.h"
#include "shell/home_sound.h"
#include "shell/preference_keys.h"
#include "shell/shell_settings.h"

namespace vl {
namespace {

constexpr Vec2 kPanelSize{860, 560};
constexpr Vec2 kHolderSize{184, 184};
constexpr float kHolderColumns[] = {-246, 0, 246};
constexpr float kHolderRows[] = {62, -142};
constexpr Vec2 kClosePos{392, 222};
constexpr Vec2 kCloseSize{84, 84};
constexpr Color kBackdrop{0.10f, 0.04f, 0.16f, 0.55f};
constexpr float kPopSeconds = 0.35f;
constexpr float kPopFrom = 0.8f;

}  // namespace

void playShellClick() {
  // hasEngine comes first, so that preferences and sound sources are not asked for when no engine
  // exists.
  if (!hasEngine() || preferences().getInt(keys::Sound) != 1) return;
  playClick(firstSoundSource(), audio::clip(shell_settings::kClickClip));
}

MoreGamesPanel::MoreGamesPanel() {
  bind("OpenMoreGames", [this] { OpenMoreGames(); });
  bind("CloseMoreGames", [this] { CloseMoreGames(); });
}

bool MoreGamesPanel::isOpen() const { return overlay && overlay->activeSelf(); }

void MoreGamesPanel::OpenMoreGames() {
  if (!overlay || isOpen()) return;
  playShellClick();
  overlay->setActive(true);
  if (panel) {
    // Each opening starts from the same 0.8 scale, even when closing cut the previous pop short.
    panel->transform().setLocalScale({kPopFrom, kPopFrom, 1});
    tween::scale(*panel, {1, 1, 1}, kPopSeconds).ease(Ease::easeOutBack).replaceRunning();
  }
}

void MoreGamesPanel::CloseMoreGames() {
  // isOpen is also false for an unset overlay, so this guards the dereference below and keeps a
  // second close from playing a click.
  if (!isOpen()) return;
  playShellClick();
  overlay->setActive(false);
}

void MoreGamesPanel::update() {
  if (isOpen() && input().keyPressed("back")) CloseMoreGames();
}

GameObject& buildPromotionPanel(GameObject& canvas) {
  GameObject& root = ui::createElement(canvas, "MoreGames", {0, 0}, {kCanvasWidth, kCanvasHeight});
  auto& ads = root.addComponent<CustomAds>();
  auto& toggle = root.addComponent<MoreGamesPanel>();

  GameObject& overlay = ui::createElement(root, "PromoOverlay", {0, 0}, {kCanvasWidth, kCanvasHeight});
  overlay.addComponent<ui::Image>().color = kBackdrop;
  GameObject& panel = ui::createElement(overlay, "PromoPanel", {0, 0}, kPanelSize);
  panel.addComponent<ui::Image>().setSprite("UI/Promo/Panel");
  toggle.overlay = &overlay;
  toggle.panel = &panel;

  Ref<GameObject>* holders[] = {&ads.Ad_Holder1, &ads.Ad_Holder2, &ads.Ad_Holder3,
                                &ads.Ad_Holder4, &ads.Ad_Holder5, &ads.Ad_Holder6};
  for (int i = 0; i < CustomAds::kHolderCount; ++i) {
    // Fills row by row, three to a row: i = 4 gives column 1 and row 1, so Ad_Holder5 sits at (0,
    // -142).
    const Vec2 pos{kHolderColumns[i % 3], kHolderRows[i / 3]};
    GameObject& h = ui::createElement(panel, "Ad_Holder" + std::to_string(i + 1), pos, kHolderSize);
    h.addComponent<ui::Image>();
    h.addComponent<ui::Button>();
    *holders[i] = &h;
  }
  GameObject& close = ui::createElement(panel, "Close", kClosePos, kCloseSize);
  close.addComponent<ui::Image>().setSprite("UI/Buttons/Close");
  // The name must match the one bound in MoreGamesPanel's constructor.
  close.addComponent<ui::Button>().addOnClick({&toggle, "CloseMoreGames", {}});

  overlay.setActive(false);
  return root;
}

}  // namespace vl
