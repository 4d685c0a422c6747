/*
 * Builds limb animation in code as keyed Euler angles by bone path, then wires the clips into a
 * state machine steered by three flags. A flag going true pulls the shopkeeper into its state from
 * any other, and going false releases it to Idle. The payment and pick-up clips also fire events
 * at set moments, by which the animation reports back to game code. The customer gets a lone Idle
 * state with no flags.
 */
#include "shop3d/shopkeeper_moves.h"

#include <memory>
#include <string>
#include <tuple>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator.h"

namespace vl {
namespace {

// A bone renamed in the rig must be renamed here too. The longer paths are built from the shorter
// ones, so the order of these lines matters.
const std::string kArmL = "Hips/Spine/Chest/UpperArmL", kArmR = "Hips/Spine/Chest/UpperArmR";
const std::string kForeL = kArmL + "/LowerArmL", kForeR = kArmR + "/LowerArmR";
const std::string kLegL = "Hips/UpperLegL", kLegR = "Hips/UpperLegR";
const std::string kShinL = kLegL + "/LowerLegL", kShinR = kLegR + "/LowerLegR";
constexpr float kArmRest = 8;  // the arms hang a little away from the body

// First and last keys match, so the two-second loop has no jump. The single-key tracks hold
// forearms and legs straight, whatever pose the clip before it left.
std::shared_ptr<AnimationClip> idle(float sway) {
  auto c = std::make_shared<AnimationClip>("Idle", 2.0f, true);
  c->eulerAngles(kArmL, {{0, {0, 0, kArmRest}}, {1, {sway, 0, kArmRest + 1}}, {2, {0, 0, kArmRest}}}, Interpolation::smooth)
      .eulerAngles(kArmR, {{0, {0, 0, -kArmRest}}, {1, {sway, 0, -kArmRest - 1}}, {2, {0, 0, -kArmRest}}},
                   Interpolation::smooth)
      .eulerAngles(kForeL, {{0, {0, 0, 0}}}).eulerAngles(kForeR, {{0, {0, 0, 0}}})
      .eulerAngles(kLegL, {{0, {0, 0, 0}}}).eulerAngles(kLegR, {{0, {0, 0, 0}}})
      .eulerAngles(kShinL, {{0, {0, 0, 0}}}).eulerAngles(kShinR, {{0, {0, 0, 0}}});
  return c;
}

// Each arm swings against the leg on its side: at 0 s the left leg is at 24 and the left arm at
// -18, at 0.5 s the signs have swapped. The knees bend half a cycle apart, at 0.25 and 0.75 s.
std::shared_ptr<AnimationClip> walk() {
  auto c = std::make_shared<AnimationClip>("Walk", 1.0f, true);
  const float leg = 24, arm = 18, knee = 30;
  c->eulerAngles(kLegL, {{0, {leg, 0, 0}}, {0.5f, {-leg, 0, 0}}, {1, {leg, 0, 0}}}, Interpolation::smooth)
      .eulerAngles(kLegR, {{0, {-leg, 0, 0}}, {0.5f, {leg, 0, 0}}, {1, {-leg, 0, 0}}}, Interpolation::smooth)
      .eulerAngles(kShinL, {{0, {0, 0, 0}}, {0.25f, {knee, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {0, 0, 0}}}, Interpolation::smooth)
      .eulerAngles(kShinR, {{0, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {knee, 0, 0}}, {1, {0, 0, 0}}}, Interpolation::smooth)
      .eulerAngles(kArmL, {{0, {-arm, 0, kArmRest}}, {0.5f, {arm, 0, kArmRest}}, {1, {-arm, 0, kArmRest}}},
                   Interpolation::smooth)
      .eulerAngles(kArmR, {{0, {arm, 0, -kArmRest}}, {0.5f, {-arm, 0, -kArmRest}}, {1, {arm, 0, -kArmRest}}},
                   Interpolation::smooth);
  return c;
}

// The right hand comes forward over the counter (a positive turn about x
// swings an arm forward) and settles.
std::shared_ptr<AnimationClip> payPose() {
  auto c = std::make_shared<AnimationClip>("AtCounter", kPayPoseSeconds, false);
  c->eulerAngles(kArmR, {{0, {0, 0, -kArmRest}}, {0.6f, {55, 0, -kArmRest}}, {kPayPoseSeconds, {40, 0, -kArmRest}}},
                 Interpolation::smooth)
      .eulerAngles(kForeR, {{0, {0, 0, 0}}, {0.6f, {30, 0, 0}}, {kPayPoseSeconds, {20, 0, 0}}}, Interpolation::smooth)
      .event(kPayPoseSeconds, "stop");
  return c;
}

// Both hands reach down to the box on the counter and lift it.
std::shared_ptr<AnimationClip> pickUp() {
  auto c = std::make_shared<AnimationClip>("PickUp", kPickUpSeconds, false);
  // `side` mirrors the z angle: the left arm goes from 8 to 4, the right from -8 to -4, so both
  // draw in alike.
  for (const auto& [arm, fore, side] : {std::tuple{kArmL, kForeL, 1.0f}, std::tuple{kArmR, kForeR, -1.0f}}) {
    c->eulerAngles(arm, {{0, {0, 0, side * kArmRest}}, {kPickUpReach, {50, 0, side * 4}}, {kPickUpSeconds, {40, 0, side * 4}}},
                   Interpolation::smooth)
        .eulerAngles(fore, {{0, {0, 0, 0}}, {kPickUpReach, {25, 0, 0}}, {kPickUpSeconds, {45, 0, 0}}},
                     Interpolation::smooth);
  }
  // Fires at the reach key, so what it triggers coincides with the hands' arrival.
  c->event(kPickUpReach, "test");
  return c;
}

}  // namespace

// Transitions refer to parameters and states by name, so both are added before them.
void addShopkeeperMoves(Animator& a) {
  a.addBool("Counter").addBool("AtCounter").addBool("PayDone");
  a.addState("Idle", idle(3)).addState("Walk", walk()).addState("AtCounter", payPose()).addState("PickUp", pickUp());
  a.addTransition({.from = std::string(kAnyState), .to = "Walk", .conditions = {{"Counter", true}}, .fade = 0.2f});
  a.addTransition({.from = "Walk", .to = "Idle", .conditions = {{"Counter", false}}, .fade = 0.2f});
  a.addTransition({.from = std::string(kAnyState), .to = "AtCounter", .conditions = {{"AtCounter", true}}, .fade = 0.15f});
  a.addTransition({.from = "AtCounter", .to = "Idle", .conditions = {{"AtCounter", false}}, .fade = 0.3f});
  a.addTransition({.from = std::string(kAnyState), .to = "PickUp", .conditions = {{"PayDone", true}}, .fade = 0.15f});
  a.addTransition({.from = "PickUp", .to = "Idle", .conditions = {{"PayDone", false}}, .fade = 0.3f});
}

void addCustomerMoves(Animator& a) { a.addState("Idle", idle(-3)); }

}  // namespace vl
