#pragma once
// The rate prompt's panel, built for any of the three scenes that carry the
// prompt (shell/rate_prompt.h).
//
//   RateOverlay            dimmed backdrop over the whole canvas, hidden at rest
//     RateusPanel|RateUs   the panel picture, scale 0 at rest
//       #0 Answers         the variant's answer buttons, bound to the controller
//       #1 SparkleLeft     small stars at the ribbon's ends
//       #2 SparkleRight
//       #3 Stars           five holders (empty stars); child 0 of each is the
//                          full star that pops in, scale 0 at rest. A star is
//                          a yes answer too, as the panel's "Tap a star" says.
//
// Answer buttons by variant: designer2D "Rate now" (RateYes), "Later"
// (RateLater), "Never" (RateNever); store2D "Rate now", "Later"; rack3D
// "Rate now" (Rate) and a round close button (CloseRateUsPanel).
//
// Use: build the controller first (its RatePrompt member binds the
// operations), then
//   manager.RateusPanel = &buildRatePanel(canvas, manager, RatePromptVariant::store2D);
// Build it after the rest of the canvas so the overlay draws on top and
// takes every tap while it shows.
#include "shell/rate_prompt.h"

namespace vl {

class GameObject;
class Component;

// The panel (the controller's panel field); its parent is the overlay,
// appended as the last child of `canvas`.
GameObject& buildRatePanel(GameObject& canvas, Component& controller, RatePromptVariant variant);

}  // namespace vl
