#pragma once
// DesignerEditState: everything that makes the 2D designer's shoe look the
// way it does at one moment, as a plain value, for the designer's undo and
// redo (shell/edit_history.h).
//
// `ShoeDesignManager::captureEditState()` reads it from the live designer;
// `applyEditState(s)` brings the designer to it through the same steps a
// player's change takes: a different upper or heel cross-fades, a different
// pattern fades in, the foot fades in or out with its mask, colors land at
// once with the shoe's sparkle. Undone fades come to rest on the exact look
// that was captured (alpha, and the outgoing layer under the upper and the
// heel), so a design undone after its fades have ended is the same picture,
// pixel for pixel, as before the change.
//
// What is not in it: the category shown, the panels, the camera, the hints
// and every stored key or saved picture. Undo changes the view only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/picture.h"

namespace vl {

struct DesignerEditState {
  // One sprite layer as it shows.
  struct Layer {
    PictureRef picture;  // empty: nothing drawn (the pattern before one is chosen)
    Color color;
    // A fade was still running on the layer when it was read, so its alpha
    // is a moment of that fade; the layer rests where a fade ends by itself.
    bool settling = false;
    friend bool operator==(const Layer&, const Layer&) = default;
  };

  // One decoration, by the name that keeps it apart from the others.
  struct Decoration {
    std::string name;
    PictureRef picture;
    Vec3 position{0, 0, 0};  // local, under the decorations' parent
    Vec3 scale{1, 1, 1};
    Quat rotation{1, 0, 0, 0};
    friend bool operator==(const Decoration&, const Decoration&) = default;
  };

  Layer upper, previousUpper;  // the previous upper holds the picture the last cross-fade let go
  Layer heel, previousHeel;
  Layer sole;
  Layer pattern;
  Layer foot;
  bool footShown = false;
  std::vector<Color> partColors;            // `PartColor`: upper, heel, sole, pattern, ...
  std::vector<std::int32_t> chosenItems;    // `selectedCat`: the item marked in each category
  Color pickerColor;                        // what the color picker shows
  std::vector<Decoration> decorations;      // in drawing order

  friend bool operator==(const DesignerEditState&, const DesignerEditState&) = default;
};

}  // namespace vl
