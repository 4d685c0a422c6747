#pragma once
// The sound clips each scene's build loads besides the click (which home
// reads before the window opens), so the scene before can read them on the
// workers: a build that reads a clip from the disk itself may wait for it.
#include <array>
#include <string_view>

namespace vl::scene_sounds {

inline constexpr std::array<std::string_view, 3> kShop = {"Sounds/GiftPickup", "Sounds/KeyBeep", "Sounds/ShoeTap"};
inline constexpr std::array<std::string_view, 3> kStudio = {"Sounds/MenuOpen", "Sounds/PanelClose",
                                                             "Sounds/PaletteOpen"};

}  // namespace vl::scene_sounds
