#pragma once
// The picker's proportions and its pictures, shared by the widget and its art.
#include "platform/gfx/picture.h"

namespace vl::picker {

// Everything in fractions of the picker's width S; origin at the panel centre,
// +Y up.
inline constexpr float kHeight = 1.16f;      // panel height / S
inline constexpr float kCorner = 0.08f;      // panel corner radius
inline constexpr float kMargin = 0.05f;      // room around the panel for its shadow
inline constexpr float kRingY = 0.08f;       // ring (and square) centre
inline constexpr float kRingOuter = 0.43f;
inline constexpr float kRingInner = 0.32f;
inline constexpr float kSquareHalf = 0.20f;
inline constexpr float kSquareCorner = 0.018f;
inline constexpr float kPreviewY = -0.47f;
inline constexpr float kPreviewHalfW = 0.28f;
inline constexpr float kPreviewHalfH = 0.05f;
inline constexpr float kPreviewFrame = 0.014f;  // white frame around the swatch
inline constexpr float kHueKnob = 0.145f;       // knob diameters
inline constexpr float kSvKnob = 0.095f;
// A knob picture is this much wider than the knob, for its shadow.
inline constexpr float kKnobPad = 96.0f / 76.0f;
// The ring picture is this much wider than the ring's outer diameter.
inline constexpr float kRingPad = 512.0f / 508.0f;

// Shared pictures (made on first use, kept while some picker shows them).
PictureRef panelPicture();     // panel, its shadow, the ring's and square's shadows, the swatch frame
PictureRef ringPicture();      // hue ring, transparent outside and in the hole
PictureRef squarePicture();    // white rounded square (tinted with the hue)
PictureRef whiteFadePicture(); // white, opaque at the left, clear at the right
PictureRef blackFadePicture(); // black, clear at the top, opaque at the bottom
PictureRef pillPicture();      // white pill (the swatch)
PictureRef knobPicture();      // white ring knob with a dark rim and a soft shadow
PictureRef starPicture();      // four-point star with a glow (the sparkle's particles)

}  // namespace vl::picker
