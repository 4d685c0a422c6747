#pragma once
// Settings of the game shell that are ours to choose: where the home screen
// and the 2D hub place their pieces, which clips they play, how the title
// view's shoe is shown, and the outside pages the shell's buttons open.
//
// Every number the scenes and controllers use for these lives here, so a
// designer tunes the screens in one place. Canvas values are in units of the
// 1280 x 720 canvas, origin at its centre, +Y up. The timings of the title
// view's moves, the carousel and the overlays are part of their behaviour and
// stay with the components that run them.
#include <string_view>

#include "platform/core/math.h"

namespace vl::shell_settings {

// --- Sounds ------------------------------------------------------------------
inline constexpr std::string_view kClickClip = "Sounds/Click";
// Music of the home screen and the 3D side, and of the 2D side.
inline constexpr std::string_view kHomeMusicClip = "Music/Home";
inline constexpr std::string_view kHub2DMusicClip = "Music/Studio2D";
inline constexpr float kMusicVolume = 0.6f;

// --- Home screen: title view ---------------------------------------------------
// End and start positions of the title group's children: the logo drops from
// above, the ribbon swings in from the left, the lower row rises from below.
inline constexpr Vec2 kTitleLogoEnd{0, 205};
inline constexpr Vec2 kTitleLogoStart{0, 580};
inline constexpr Vec2 kTitleRibbonEnd{0, 62};
inline constexpr Vec2 kTitleRibbonStart{-1100, 62};
inline constexpr Vec2 kLowerRowEnd{0, -300};
inline constexpr Vec2 kLowerRowStart{0, -560};
inline constexpr Vec2 kTitleLogoSize{720, 225};
inline constexpr Vec2 kTitleRibbonSize{440, 88};
inline constexpr Vec2 kTitleEmblemPos{250, 18};  // on the ribbon's right end
inline constexpr Vec2 kTitleEmblemSize{120, 120};
// The lower row: page button, play button, rate button, centred.
inline constexpr float kLowerRowSpacing = 300;
inline constexpr Vec2 kRoundButtonSize{104, 104};
inline constexpr Vec2 kPlayButtonSize{272, 102};
// The sound button sits in the top right corner on both views.
inline constexpr Vec2 kSoundButtonPos{568, 288};
// "My Designs" on both views, under the sound button: right of the title
// and of the mode heading, above the 2D mode button.
inline constexpr Vec2 kMyDesignsButtonPos{545, 196};
inline constexpr Vec2 kMyDesignsButtonSize{180, 68};

// --- Home screen: mode choice ------------------------------------------------------
// Where the mode buttons rest off the choice (fixed by the game's flow) and
// where they slide to.
inline constexpr float kModeButtonRestX = 700;
inline constexpr Vec2 kModeButton3DEnd{-245, 10};
inline constexpr Vec2 kModeButton2DEnd{245, 10};
inline constexpr Vec2 kModeButtonSize{400, 300};
inline constexpr Vec2 kModeHeadingPos{0, 238};
inline constexpr Vec2 kBackButtonPos{-568, 288};

// --- Home screen: the shoe on the stage --------------------------------------------
// The camera looks along +Z from the origin; the stage picture stands far
// behind and the carousel stands on its painted stage.
inline constexpr float kHomeCameraFov = 60;
inline constexpr float kHomeCameraPitch = 6;  // degrees down, to see the shoe a little from above
inline constexpr float kBackdropDistance = 12;
inline constexpr Vec3 kCarouselPosition{0, -1.16f, 2.7f};
inline constexpr float kCarouselScale = 6.2f;
// Taller shoes (a boot) are scaled down to this height, in model units.
inline constexpr float kCarouselMaxShoeHeight = 0.14f;
inline constexpr float kCarouselStartYaw = 70;  // the first shoe shows its side

// --- 2D hub ----------------------------------------------------------------------------
inline constexpr Vec2 kHubDesignButtonPos{-225, -95};
inline constexpr Vec2 kHubStoreButtonPos{225, -95};
inline constexpr Vec2 kHubHeadingPos{0, 205};
inline constexpr float kHubSideButtonsX = 568;  // rate and page buttons down the right edge

// --- Toasts ------------------------------------------------------------------------------
inline constexpr Vec2 kToastPosition{0, -250};
inline constexpr Vec2 kToastSize{512, 112};

}  // namespace vl::shell_settings
