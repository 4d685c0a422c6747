// The game's look, shared by every 2D picture: palette, candy buttons,
// rounded panels with soft shadows, and the white icon set.
#pragma once

#include "art.h"

namespace vl::art2d {

namespace pal {
inline const Color pink = hex(0xff5fa2);
inline const Color rose = hex(0xff8fbf);
inline const Color magenta = hex(0xe0368a);
inline const Color purple = hex(0x8e5cf7);
inline const Color lilac = hex(0xc7a8ff);
inline const Color teal = hex(0x21c2b0);
inline const Color mint = hex(0x7fe3c9);
inline const Color blue = hex(0x4d9bff);
inline const Color sky = hex(0x9fd3ff);
inline const Color yellow = hex(0xffc93c);
inline const Color gold = hex(0xf5a623);
inline const Color orange = hex(0xff8a3d);
inline const Color coral = hex(0xff6b6b);
inline const Color red = hex(0xf2455c);
inline const Color green = hex(0x5ccf6b);
inline const Color cream = hex(0xfff6ec);
inline const Color ink = hex(0x3d2357);  // outlines and dark text
inline const Color white = hex(0xffffff);
}  // namespace pal

// Vertical gradient over [y0, y1].
Paint vgrad(float y0, float y1, Color top, Color bottom);

// Soft shadow of a shape, drawn before the shape itself.
void softShadow(Canvas& c, const Mask& shape, float alpha = 0.3f, int dy = 6, float blur = 12);

// Shades a shape already on the canvas: gloss on top, darker foot.
void gloss(Canvas& c, const Mask& shape, float x, float y, float w, float h, float strength = 0.45f);

// A raised candy button: shadow, darker rim below, gradient body, gloss.
// Returns the body mask (for placing icons or labels on it).
Mask candyRect(Canvas& c, float x, float y, float w, float h, float r, Color base, float rim = 7);
Mask candyCircle(Canvas& c, float cx, float cy, float r, Color base, float rim = 7);

// A rounded panel with a soft shadow, light body and a thin inner border.
void panel(Canvas& c, float x, float y, float w, float h, float r, Color body, Color border);

enum class Icon {
  Play, Sound, SoundOff, Star, Grid, Share, Back, Close, Check, Save, Edit, Exit, Next, Prev,
  Home, Heart, Palette, Foot, FootOff, MenuOpen, MenuClose, Cart, Plus, Trash, Gift, Shoe, Brush,
  Undo, Redo, Like, Box, Card, Cube, Pencil
};
// White-fill icon shape centred at (cx, cy) within a square of the given size.
Mask iconMask(Icon icon, int W, int H, float cx, float cy, float size);
// Icon drawn white with a soft dark shadow.
void drawIcon(Canvas& c, Icon icon, float cx, float cy, float size, Color fill = pal::white,
              Color shadow = {0, 0, 0, 0.25f});

// Label in the game's heading face, white with an ink outline.
void buttonLabel(Canvas& c, const std::string& text, float cx, float cy, float size, float maxWidth,
                 Color outline = {0.18f, 0.09f, 0.25f, 0.55f});

// Small sparkle (four-point star).
void sparkle(Canvas& c, float cx, float cy, float r, Color col);

}  // namespace vl::art2d
