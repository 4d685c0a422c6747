// The 2D picture generator's catalogue: every picture the game shows that is
// drawn flat (designer layers and items, store art, buttons, panels, title,
// promotion pictures), each with its resource path and a line saying what it
// is. main.cpp renders the catalogue into the resources folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/draw_canvas.h"
#include "common/draw_png.h"
#include "common/draw_text.h"

namespace vl::art2d {

using namespace vl::draw;

struct Picture {
  std::string path;  // resource path without ".png"
  std::string what;  // one line for the README
  std::function<Canvas()> draw;
  PngOptions png{true, false};
};
using Catalogue = std::vector<Picture>;

void addShoePictures(Catalogue& c);        // shoe_layers.cpp: uppers, masks, heels, sole, patterns, foot
void addDecorationPictures(Catalogue& c);  // decorations.cpp: gems, stickers, category icons, swatches
void addStorePictures(Catalogue& c);       // store_art.cpp: boxes, figures, shelf, counter, machine
void addUiPictures(Catalogue& c);          // ui_art.cpp: buttons, panels, stars, title, loading
void addPromoPictures(Catalogue& c);       // promos.cpp: the 32 made-up apps
void addAppIconPictures(Catalogue& c);     // app_icon.cpp: the launcher icon in its desktop sizes

// Stacked combinations of the shoe layers, as the designer shows them.
Canvas shoePreviewSheet();

}  // namespace vl::art2d
