#pragma once
// FadeInOut: short-lived notices ("toasts") made by fading one UI picture or
// text.
//
// A toast fades its target's alpha from `a` to `b` over one second of frame
// time, holds it for two seconds, and then gives the target back, in one
// step, the full color it had before the toast. Only alpha moves: red, green
// and blue keep the values the target had when the fade began.
//
// Three families, one per kind of target, each with the same three pieces:
//
//   family  starts a toast here   toast routine, unstarted   fade routine
//   plain   showToast             showToastCOR               fadeInAndOut        (ui::Image)
//   splash  showToastSplash       showToastCORSplash         fadeInAndOutSplash  (ui::Image)
//   text    showToastText         showToastCORText           fadeInAndOutText    (ui::Text)
//
// The splash family holds for two further seconds after every fade step
// whose alpha is 0.95 or more, so an opaque loading picture lingers before it
// clears; how often that happens depends on the frame rate (at 30 frames a
// second a fade from 1 to 0 holds once, at 60 twice).
//
// Rules of use:
// - The component keeps no state: every request is an independent timed
//   routine on the component it was started on, so toasts may overlap. Two
//   routines on one target write it in turn; the last write of a frame shows.
// - A routine keeps running while its target is hidden and ends when its
//   component's object is destroyed or deactivated (or its scene ends). A
//   target that is destroyed ends its routine at the next step, silently.
// - One FadeInOut sits on the main camera of each scene; `fadeOnMainCamera`
//   finds it. A COR routine does nothing until started with startRoutine.
// - The `FadeIn` flag of a toast is true for every caller: the saved color
//   returns after the hold. With false the fade runs a second time before
//   the color returns. The fade routines ignore their direction flag; the
//   direction follows from `a` and `b`.
//
// Depends on the engine's routines and frame time, and ui::Image / ui::Text.
#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace vl {

class FadeInOut : public Component {
 public:
  void showToast(ui::Image& obj, bool FadeIn, float a, float b);
  Routine showToastCOR(ui::Image& obj, bool FadeIn, float a, float b);
  static Routine fadeInAndOut(ui::Image& targetImage, bool fadeIn, float a, float b);

  void showToastSplash(ui::Image& obj, bool FadeIn, float a, float b);
  Routine showToastCORSplash(ui::Image& obj, bool FadeIn, float a, float b);
  static Routine fadeInAndOutSplash(ui::Image& targetImage, bool fadeIn, float a, float b);

  void showToastText(ui::Text& obj, bool FadeIn, float a, float b);
  Routine showToastCORText(ui::Text& obj, bool FadeIn, float a, float b);
  static Routine fadeInAndOutText(ui::Text& targetText, bool fadeIn, float a, float b);
};

// The FadeInOut on the main camera of the running scene; nullptr (and a log
// line) when the scene has none.
FadeInOut* fadeOnMainCamera();

}  // namespace vl
