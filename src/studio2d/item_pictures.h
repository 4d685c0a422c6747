#pragma once
// The designer's item pictures. The shoe's layers draw an item from its
// 512-pixel shoe frame, "items<category>/<name>". The item menus show it at
// little more than a hundred pixels: uppers, heels and patterns from their
// 256-pixel copies, "Items<category>/<name>", which take a quarter of the
// memory; the sole, gems and stickers have small pictures of their own.
#include <string>
#include <string_view>

namespace vl::item_pictures {

// The categories drawn at 512 pixels.
inline constexpr int kUppers = 0;
inline constexpr int kHeels = 1;
inline constexpr int kPatterns = 3;

// The folder of a category's layer pictures ("items0").
std::string layerFolder(int category);
// The folder of a category's menu pictures: its small copies where it has
// them, otherwise its layer pictures.
std::string menuFolder(int category);
// The layer picture of the item called `name` ("03", a picture's name).
std::string layerPath(int category, std::string_view name);

}  // namespace vl::item_pictures
