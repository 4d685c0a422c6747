#pragma once
// The game's scenes by build index and name. Scene 0 "home" starts the game;
// the 2D designer and the 2D store are loaded by name from their buttons.
#include <string_view>

namespace vl {

class Engine;

namespace scenes {
inline constexpr int kHome = 0;
inline constexpr int kShop = 1;
inline constexpr int kStudio = 2;
inline constexpr int kHub2D = 3;
inline constexpr int kDesigner2D = 4;
inline constexpr int kStore2D = 5;
inline constexpr std::string_view kHomeName = "home";
inline constexpr std::string_view kDesigner2DName = "ShoeDesign";
inline constexpr std::string_view kStore2DName = "Store";
}  // namespace scenes

// Registers every scene of the game with its builder.
void registerGameScenes(Engine& engine);

}  // namespace vl
