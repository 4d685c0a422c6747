#pragma once
// The shopkeeper's animation set: idle, walking ("Counter"), the payment pose
// ("AtCounter", whose last moment runs `stop`) and the gift pick-up
// ("PayDone", whose reach runs `test` on the gift relay). The clips move the
// limbs only, so the face pieces, which hang from the figure's root, stay on
// the head.
namespace vl {

class Animator;

inline constexpr float kPayPoseSeconds = 1.5f;
inline constexpr float kPickUpSeconds = 1.2f;
inline constexpr float kPickUpReach = 0.8f;  // when the hands reach the box

// Adds the parameters, states and transitions to `animator`.
void addShopkeeperMoves(Animator& animator);
// A gentle idle sway for the customer.
void addCustomerMoves(Animator& animator);

}  // namespace vl
