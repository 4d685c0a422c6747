#pragma once
// The pictures each scene lays out in its first frame, so a scene can be
// prepared before it is entered. A scene's builder preloads its own list (a
// parallel decode of what has not landed yet); the scenes that lead to it
// start those decodes on the workers, and for the 2D rooms their uploads,
// while the player is still choosing (platform/gfx/picture.h). A picture
// left out of a list still shows; it is only decoded on its own, on the frame
// thread, when it is first asked for.
#include <string>
#include <vector>

namespace vl::scene_pictures {

// Home's title view, its buttons and its panels: the game's first frame.
std::vector<std::string> home();
// Of those, what the game's first frame draws (the title's pieces wait off
// the screen then), its background first.
std::vector<std::string> homeFirstFrame();
std::vector<std::string> hub();
// The shop's panels and bubbles (its models are its own list).
std::vector<std::string> shop();
// The studio's panels and buttons, and the first item of each menu.
std::vector<std::string> studio();
// The studio menus' other thumbnails, wanted once a menu opens.
std::vector<std::string> studioLater();
// The designer's panels and buttons, the category icons, the first
// category's menu pictures and the shoe's first layers: what its first frame
// shows, and what it keeps hidden until the player gets there.
std::vector<std::string> designerFirstView();
std::vector<std::string> designerHidden();
// The menu pictures of the designer's other categories, a list of them shown
// at each category change (a chosen item's layer picture comes when chosen).
std::vector<std::string> designerLater();
// The layers' masks, one wanted at each change of upper or foot.
std::vector<std::string> designerMasks();
// The store, its shoe boxes, its people's first frames and the shoe on its
// counter included: what its first frame shows, and what it keeps hidden.
std::vector<std::string> storeFirstView();
std::vector<std::string> storeHidden();
// The people's other animation frames, wanted from their first steps.
std::vector<std::string> storePeople();

}  // namespace vl::scene_pictures
