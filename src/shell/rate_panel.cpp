/*
 * Builds the rate prompt's object tree: a canvas-wide overlay, the panel below it, then the
 * answers, two sparkles and the star row, in that creation order because the prompt code finds the
 * star row by child index. The buttons hold no logic; each passes an operation name to the
 * controller, which must have that operation bound. Everything is left at rest, with the overlay
 * inactive and the panel and full stars at scale zero.
 */
#include "shell/rate_panel.h"

#include "platform/ui/ui.h"

namespace vl {
namespace {

constexpr Vec2 kPanelSize{560, 420};
constexpr Vec2 kStarRowPos{0, -58};  // on the panel picture's star track
constexpr int kStarCount = 5;
// Wider than a 76-unit star, so neighbouring stars stand 10 units apart.
constexpr float kStarSpacing = 86;
constexpr Vec2 kStarSize{76, 76};
constexpr float kAnswerY = -147;
constexpr Color kBackdrop{0.10f, 0.04f, 0.16f, 0.55f};

GameObject& answer(GameObject& row, Component& controller, const char* name, const char* picture,
                   std::string_view operation, Vec2 pos, Vec2 size) {
  GameObject& b = ui::createElement(row, name, pos, size);
  b.addComponent<ui::Image>().setSprite(picture);
  b.addComponent<ui::Button>().addOnClick({&controller, std::string(operation), {}});
  return b;
}

// The row is as large as the panel and centred on it, so the positions below are panel
// coordinates. It is created for every variant, which keeps it child 0.
void buildAnswers(GameObject& panel, Component& controller, RatePromptVariant variant) {
  const RatePromptTable& t = ratePromptTable(variant);
  GameObject& row = ui::createElement(panel, "Answers", {0, 0}, kPanelSize);
  switch (variant) {
    case RatePromptVariant::designer2D: {
      const Vec2 size{152, 57};
      answer(row, controller, "RateNow", "UI/Buttons/LabelRateNow", t.yesOperation, {-166, kAnswerY}, size);
      answer(row, controller, "Later", "UI/Buttons/LabelLater", "RateLater", {0, kAnswerY}, size);
      answer(row, controller, "Never", "UI/Buttons/LabelNever", "RateNever", {166, kAnswerY}, size);
      break;
    }
    case RatePromptVariant::store2D: {
      const Vec2 size{168, 63};
      answer(row, controller, "RateNow", "UI/Buttons/LabelRateNow", t.yesOperation, {-98, kAnswerY}, size);
      answer(row, controller, "Later", "UI/Buttons/LabelLater", "RateLater", {98, kAnswerY}, size);
      break;
    }
    case RatePromptVariant::rack3D:
      answer(row, controller, "RateNow", "UI/Buttons/LabelRateNow", t.yesOperation, {0, kAnswerY}, {184, 69});
      // Centred at x 298 with a width of 72, it reaches from 262 to 334, across the panel's right
      // edge at 280.
      answer(row, controller, "Close", "UI/Buttons/Close", "CloseRateUsPanel", {298, 198}, {72, 72});
      break;
  }
}

void sparkle(GameObject& panel, const char* name, Vec2 pos, float turn) {
  GameObject& s = ui::createElement(panel, name, pos, {40, 40});
  auto& img = s.addComponent<ui::Image>();
  img.setSprite("UI/Rate/StarFull");
  img.raycastTarget = false;
  s.transform().setLocalEulerAngles({0, 0, turn});
}

}  // namespace

GameObject& buildRatePanel(GameObject& canvas, Component& controller, RatePromptVariant variant) {
  const RatePromptTable& t = ratePromptTable(variant);
  GameObject& overlay = ui::createElement(canvas, "RateOverlay", {0, 0}, {kCanvasWidth, kCanvasHeight});
  overlay.addComponent<ui::Image>().color = kBackdrop;

  GameObject& panel = ui::createElement(overlay, std::string(t.panelField), {0, 0}, kPanelSize);
  panel.addComponent<ui::Image>().setSprite("UI/Rate/Panel");
  panel.transform().setLocalScale({0, 0, 0});

  buildAnswers(panel, controller, variant);
  sparkle(panel, "SparkleLeft", {-232, 196}, -18);
  sparkle(panel, "SparkleRight", {232, 196}, 18);

  GameObject& row = ui::createElement(panel, "Stars", kStarRowPos, {kStarSpacing * kStarCount, kStarSize.y});
  for (int i = 0; i < kStarCount; ++i) {
    // Centres the row on zero: with five stars, i = 0 gives (0 - 2) * 86 = -172, i = 2 gives 0 and
    // i = 4 gives 172.
    const float x = (i - (kStarCount - 1) * 0.5f) * kStarSpacing;
    GameObject& holder = ui::createElement(row, "Star" + std::to_string(i + 1), {x, 0}, kStarSize);
    holder.addComponent<ui::Image>().setSprite("UI/Rate/StarEmpty");
    holder.addComponent<ui::Button>().addOnClick({&controller, std::string(t.yesOperation), {}});
    GameObject& star = ui::createElement(holder, "Star", {0, 0}, kStarSize);
    auto& img = star.addComponent<ui::Image>();
    img.setSprite("UI/Rate/StarFull");
    // The full star covers its holder, so it must let taps through to the holder's button.
    img.raycastTarget = false;
    star.transform().setLocalScale({0, 0, 0});
  }
  overlay.setActive(false);
  return panel;
}

}  // namespace vl
