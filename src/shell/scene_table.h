#pragma once
// The game's scenes by build index and name. Scene 0 "home" starts the game;
// the 2D designer and the 2D store are loaded by name from their buttons;
// "Gallery" (My Designs) opens from the home screen.
// The scenes' builders are registered by registerGameScenes
// (scenes/scene_table.h), which knows every layer above the shell.
#include <string_view>

namespace vl {

namespace scenes {
inline constexpr int kHome = 0;
inline constexpr int kShop = 1;
inline constexpr int kStudio = 2;
inline constexpr int kHub2D = 3;
inline constexpr int kDesigner2D = 4;
inline constexpr int kStore2D = 5;
inline constexpr int kGallery = 6;
inline constexpr std::string_view kHomeName = "home";
inline constexpr std::string_view kDesigner2DName = "ShoeDesign";
inline constexpr std::string_view kStore2DName = "Store";
inline constexpr std::string_view kGalleryName = "Gallery";
}  // namespace scenes

}  // namespace vl
