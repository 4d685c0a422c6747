// Buttons, panels, stars, the title art, backgrounds and the loading picture
// of every scene.
#include <algorithm>
#include <cmath>
#include <vector>

#include "style.h"
#include "common/portable_math.h"

namespace vl::art2d {

namespace {

// ---------------------------------------------------------------- buttons

// A soft shadow that runs into the picture's edge would end there in a hard
// line, drawn as a faint rectangle round the button on a light backdrop.
// Whatever lies outside the drawn shape (only shadow is that faint) fades
// out over the last few pixels, so the shadow dies away inside the picture.
Canvas softEdges(Canvas c, int band = 6) {
  // The canvas comes in by value, so a caller can move its own in and px edits this copy in place.
  // Pixels are stored row by row as four floats each, with alpha at index 3, which is what the
  // index arithmetic below relies on.
  const int w = c.width(), h = c.height();
  std::vector<float>& px = c.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Distance in pixels to the nearest of the four edges, 0 on the border itself. With the
      // default band of 6 only pixels at distance 0 to 5 go on; everything further in is left
      // untouched.
      const int d = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
      if (d >= band) continue;
      float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      // Pixels with alpha of 0.35 or more count as part of the drawn shape and keep their full
      // strength. A shadow meant to fade here therefore has to stay below that value, and a shape
      // fainter than that would be faded too if it reached the band.
      if (p[3] >= 0.35f) continue;
      // The half pixel keeps the factor strictly between 0 and 1. For a band of 6 it runs from 0.5
      // / 6 = 0.08 on the border to 5.5 / 6 = 0.92 at distance 5, so there is no visible step
      // where the fade begins.
      const float k = (d + 0.5f) / band;
      // Colour and alpha are scaled together, so the pixel gets weaker as a whole instead of only
      // more transparent.
      for (int i = 0; i < 4; ++i) p[i] *= k;
    }
  return c;
}

// The circle covers 6 to 122 across and 4 to 120 down in the 128 square, which leaves a few pixels
// for the shadow. iconScale is a share of the 116 pixel diameter: the default 0.5 gives a 58 pixel
// icon.
Canvas roundButton(Icon icon, Color base, float iconScale = 0.5f) {
  Canvas c(128, 128);
  Mask body = candyCircle(c, 64, 62, 58, base, 8);
  (void)body;
  // The icon sits at y 58, four pixels above the circle's centre, to look centred on the face
  // rather than on face and rim together.
  drawIcon(c, icon, 64, 58, 116 * iconScale, pal::white, {0.1f, 0, 0.2f, 0.3f});
  // The fade comes last because it works on finished pixels; anything drawn after it could again
  // meet the picture's edge in a hard line.
  return softEdges(std::move(c));
}

// The corner radius is half the body's height, so the ends are full half circles: 44 for the
// default 256 x 96, whose body is 248 x 88. The label is centred at y 43, a little above the
// body's middle at 46, to allow for the rim at the foot.
Canvas pillButton(const std::string& label, Color base, int w = 256, int h = 96) {
  Canvas c(w, h);
  candyRect(c, 4, 2, w - 8.0f, h - 8.0f, (h - 8) / 2.0f, base, 8);
  buttonLabel(c, label, w / 2.0f, (h - 10) / 2.0f, h * 0.42f, w - 40.0f);
  return softEdges(std::move(c));
}

// Everything scales with h, so other sizes keep the layout. At 320 x 120 the disc is centred at x
// 62 with radius 40.8 and ends near x 103, while the label is centred at x 208 with at most 170
// pixels, so it starts no earlier than x 123 and stays clear of the disc.
Canvas iconPillButton(Icon icon, const std::string& label, Color base, int w = 288, int h = 104) {
  Canvas c(w, h);
  candyRect(c, 4, 2, w - 8.0f, h - 8.0f, (h - 8) / 2.0f, base, 8);
  // The pale disc has to be filled before the icon, which is drawn over it at the same centre.
  Path disc;
  disc.circle(h / 2.0f + 2, (h - 10) / 2.0f, h * 0.34f);
  c.fill(disc, Color{1, 1, 1, 0.25f});
  drawIcon(c, icon, h / 2.0f + 2, (h - 10) / 2.0f, h * 0.42f);
  buttonLabel(c, label, (w + h * 0.8f) / 2.0f, (h - 10) / 2.0f, h * 0.36f, w - h - 30.0f);
  return softEdges(std::move(c));
}

// A big card button: an icon in a white disc, a headline and a caption.
// The card is drawn with a margin and scaled back to the picture's size, so
// its soft shadow fades out inside the picture instead of ending in a hard
// rectangle at the picture's edge.
Canvas modeCard(const std::string& big, const std::string& caption, Color base, Icon icon) {
  const int W = 320, H = 240;
  const float m = 18;  // room for the shadow on every side
  // The working canvas is 356 x 276, and every coordinate below carries the offset m. Code that
  // adds something to the card must add m as well, or it lands 18 pixels too far up and left.
  Canvas c(W + 2 * int(m), H + 2 * int(m));
  candyRect(c, m + 6, m + 4, W - 12.0f, H - 14.0f, 36, base, 10);
  Path deco;
  deco.circle(m + 270, m + 36, 48);
  deco.circle(m + 34, m + 196, 32);
  Path card;
  // This outline is 10 pixels shorter than the rectangle given to candyRect, the same amount as
  // the rim, so the decoration stays on the face.
  card.roundRect(m + 6, m + 4, W - 12.0f, H - 24.0f, 36);
  // Both circles reach past the card: the upper one spans 222 to 318 across before the margin,
  // while the card ends at 314. Intersecting the masks cuts off what would otherwise spill into
  // the transparent margin.
  c.fill(intersect(c.mask(deco), c.mask(card)), Paint::solid({1, 1, 1, 0.12f}));
  Path disc;
  disc.circle(m + 82, m + 84, 50);
  Mask dm = c.mask(disc);
  c.shadow(dm, {0.1f, 0, 0.2f, 0.3f}, 0, 4, 6);
  c.fill(dm, vgrad(m + 34, m + 134, pal::white, hex(0xf3e9f7)));
  // The icon takes the card's base colour because it lies on a near-white disc, where the usual
  // white icon would vanish.
  drawIcon(c, icon, m + 82, m + 84, 64, base, {0, 0, 0, 0.15f});
  LabelStyle st;
  st.size = 84;
  st.fill = vgrad(m + 40, m + 130, pal::white, hex(0xfff0fa));
  st.outline = darken(base, 0.45f);
  st.outlineWidth = 6;
  st.shadow = {0.1f, 0, 0.2f, 0.35f};
  st.shadowDy = 5;
  st.shadowBlur = 5;
  st.maxWidth = 150;  // long words keep clear of the card's right edge
  drawLabel(c, big, m + 216, m + 84, st);
  buttonLabel(c, caption, m + W / 2.0f, m + 176, 40, W - 50.0f, darken(base, 0.5f));
  // Going from 356 x 276 to 320 x 240 shrinks drawn sizes to about 0.90 across and 0.87 down, so
  // the numbers above are larger than what ends up in the picture.
  return resized(c, W, H);
}

// ---------------------------------------------------------------- title

Canvas titleArt() {
  const int W = 1024, H = 320;
  Canvas c(W, H);
  const std::string word = "Vorlanto";
  const Font& f = fonts().heading;
  float size = 220;
  float width = f.measure(word, size, 6);
  // Both assignments hang on the if, joined by the comma. A width of 1000, for instance, scales
  // the size to 220 * 0.88 = 193.6, and the word is measured again because the centring below
  // needs the new width.
  if (width > 880) size *= 880 / width, width = f.measure(word, size, 6);
  float x = (W - width) / 2, base = 220;
  // Vertical shift in pixels and turn in degrees for each letter, indexed by its position. The two
  // tables hold eight entries for the eight letters of the word; a longer word needs longer
  // tables, or the loop reads past their end. Negative shifts raise a letter.
  const float bob[] = {0, -12, 6, -8, 4, -14, 2, -6};
  const float tilt[] = {-6, 4, -3, 5, -4, 3, -5, 4};
  Path all;
  std::vector<Path> letters;
  for (size_t i = 0; i < word.size(); ++i) {
    std::string ch(1, word[i]);
    float adv = f.measure(ch, size);
    Path p = f.layout(ch, x, base + bob[i], size);
    Vec2 centre{x + adv / 2, base + bob[i] - size * 0.3f};
    // Each letter turns about a point halfway along its advance and 0.3 of the size above its own
    // baseline, roughly its middle. Turning about the origin instead would swing the letters far
    // out of line.
    p.applyToPoints(Affine::rotateAround(tilt[i] * kPi / 180, centre));
    letters.push_back(p);
    all.append(p);
    // The pen moves by the unturned advance plus a gap that scales with the size, so tilt and bob
    // never affect the spacing.
    x += adv + 6 * size / 230;
  }
  // Letters fattened a little for a bubbly look, then a white and a purple rim.
  Mask body = unite(c.mask(all), c.mask(strokeOutline(all, 10)));
  // Each mask contains the one before it: body, then white, then outer. They are painted from the
  // largest to the smallest, so only a rim of each larger one stays visible; another order would
  // bury the letters.
  Mask white = unite(body, c.mask(strokeOutline(all, 30)));
  Mask outer = unite(white, c.mask(strokeOutline(all, 50)));
  c.shadow(outer, {0.24f, 0.08f, 0.32f, 0.45f}, 0, 12, 14);
  c.fill(outer, vgrad(40, 260, hex(0x8e3fd1), hex(0x5a1f8f)));
  c.fill(white, Paint::solid(pal::white));
  c.fill(body, vgrad(60, 240, hex(0xff9fd0), hex(0xe0267d)));
  // Gloss on the top half of each letter, a darker base below.
  Path top;
  // The gloss ends at a fixed height for the whole word, y 140.8 at size 220, and does not follow
  // the bob of single letters.
  top.rect(0, 0, W, base - size * 0.36f);
  c.fill(intersect(body, c.mask(top)), Paint::solid({1, 1, 1, 0.28f}));
  // Taking the blurred body away from the sharp one leaves almost nothing deep inside and a soft
  // band along the inner edge, which tints the letters' whole contour. Atop keeps the tint on
  // pixels that are already painted.
  c.fill(subtract(body, blur(body, 10, W, H)), Paint::solid({0.5f, 0, 0.3f, 0.3f}), Blend::Atop);
  sparkle(c, 90, 62, 26, pal::white);
  sparkle(c, 948, 96, 20, pal::white);
  sparkle(c, 880, 272, 14, hex(0xfff3b0));
  sparkle(c, 150, 270, 12, hex(0xfff3b0));
  return c;
}

// Layers go down from back to front: shadow, dark end pieces, folds, then the bright middle band
// with its gloss, stitching and text. The band must come after the ends, since it hides their
// inner 30 pixels; on the left the ends run from x 8 to 78 and the band starts at 48.
Canvas ribbon(const std::string& text, Color base, int W = 640, int H = 128) {
  Canvas c(W, H);
  float y0 = 14, y1 = H - 26.0f, tail = 40;
  Path ends;
  for (float s : {-1.0f, 1.0f}) {
    // Outer end with a V notch; the inner side tucks under the middle band.
    float xe = s < 0 ? 8 : W - 8.0f, xi = s < 0 ? 8 + tail + 30 : W - 8 - tail - 30.0f;
    // s is -1 for the left end and 1 for the right, so xe - s * 22 always moves the notch inwards.
    // Its height is the middle of the end piece: with H 128 the piece spans y 30 to 116 and the
    // notch lies at 73.
    Vec2 pts[5] = {{xe, y0 + 16}, {xi, y0 + 16}, {xi, y1 + 14}, {xe, y1 + 14}, {xe - s * 22, (y0 + y1) / 2 + 15}};
    ends.polygon(pts);
  }
  Path mid;
  mid.roundRect(8 + tail, y0, W - 16 - 2 * tail, y1 - y0, 10);
  Mask em = c.mask(ends), mm = c.mask(mid);
  // One shadow is cast from the united shape; separate shadows would darken twice where the band
  // and the ends overlap.
  softShadow(c, unite(em, mm), 0.3f, 6, 10);
  c.fill(em, Paint::solid(darken(base, 0.28f)));
  // Folds where the ends tuck behind.
  for (float s : {-1.0f, 1.0f}) {
    float xi = s < 0 ? 8 + tail : W - 8 - tail;
    // A triangle hanging from the band's lower corner to the foot of the end piece, 14 pixels down
    // and 30 pixels outwards, in a darker tone than the end itself.
    Vec2 fold[3] = {{xi, y1}, {xi + s * 30, y1}, {xi + s * 30, y1 + 14}};
    Path f;
    f.polygon(fold);
    c.fill(f, darken(base, 0.5f));
  }
  c.fill(mm, vgrad(y0, y1, lighten(base, 0.25f), darken(base, 0.05f)));
  gloss(c, mm, 8 + tail, y0, W - 16 - 2 * tail, y1 - y0, 0.35f);
  Path stitch;
  // The stitch line runs 8 pixels inside the band at the sides and 7 at top and bottom, hence the
  // 16 and 14 taken off its width and height.
  stitch.roundRect(8 + tail + 8, y0 + 7, W - 32 - 2 * tail, y1 - y0 - 14, 6);
  c.fill(c.mask(strokeOutline(dashed(stitch, 10, 7), 2.2f, Cap::Butt)), Paint::solid({1, 1, 1, 0.55f}));
  buttonLabel(c, text, W / 2.0f, (y0 + y1) / 2, (y1 - y0) * 0.55f, W - 2 * tail - 50.0f, darken(base, 0.5f));
  return c;
}

Canvas titleShoe() {
  Canvas c(256, 256);
  Path glow;
  glow.circle(128, 128, 110);
  c.fill(glow, Paint::radial({128, 128}, 120, {{0, hex(0xffffff, 0.9f)}, {0.55f, hex(0xffd6ec, 0.6f)}, {1, hex(0xffd6ec, 0)}}));
  Mask shoe = iconMask(Icon::Shoe, 256, 256, 128, 134, 200);
  c.shadow(shoe, {0.3f, 0.05f, 0.3f, 0.35f}, 0, 8, 10);
  // The white shape is the shoe grown by 6 pixels and lies under the coloured one, so just a white
  // rim shows. Painted after the shoe, it would cover it.
  c.fill(dilate(shoe, 6, 256, 256), Paint::solid(pal::white));
  c.fill(shoe, vgrad(70, 200, hex(0xff6fb0), hex(0xc2187a)));
  Path top;
  top.rect(0, 0, 256, 128);
  c.fill(intersect(shoe, c.mask(top)), Paint::solid({1, 1, 1, 0.3f}));
  sparkle(c, 70, 70, 20, pal::white);
  sparkle(c, 196, 64, 14, hex(0xfff3b0));
  sparkle(c, 200, 200, 10, pal::white);
  return c;
}

// ---------------------------------------------------------------- backgrounds

void bokeh(Canvas& c, uint32_t seed, int count, Color col, float rmin, float rmax) {
  // A small repeatable generator. The seed is a copy, so equal arguments give the same circles on
  // every run, and the unsigned product wraps round by definition. Bits 8 to 23 become a value
  // from 0 to 1 inclusive: seed 7 first yields 8381 / 65535 = 0.128, which is x 131 on a 1024 wide
  // canvas.
  auto rnd = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < count; ++i) {
    // The declarations run from left to right, so each circle takes its x, y and radius from three
    // calls in that order. Adding, dropping or reordering a call changes every later circle in all
    // backgrounds.
    float x = rnd() * c.width(), y = rnd() * c.height(), r = rmin + rnd() * (rmax - rmin);
    Path p;
    p.circle(x, y, r);
    // The circle stays fairly even out to 80 percent of its radius and then fades to nothing, so
    // it has no hard edge. With col.a at 0.5 the alpha runs from 0.3 in the middle to 0.175 and
    // then 0.
    c.fill(p, Paint::radial({x, y}, r, {{0, withAlpha(col, col.a * 0.6f)}, {0.8f, withAlpha(col, col.a * 0.35f)}, {1, withAlpha(col, 0)}}));
  }
}

Canvas homeBackground() {
  const int W = 1024, H = 576;
  Canvas c(W, H);
  Path all;
  all.rect(0, 0, W, H);
  c.fill(all, Paint::radial({512, 250}, 700, 520, {{0, hex(0xffe7f3)}, {0.6f, hex(0xffbfe0)}, {1, hex(0xd99cf0)}}));
  // Soft sun-ray fan behind the title.
  for (int i = 0; i < 16; ++i) {
    // Each ray fills half of its sixteenth of the circle, 11.25 degrees lit and 11.25 left plain.
    // The reach of 1200 is well beyond the farthest corner, about 618 pixels away, so the
    // triangles' outer sides stay out of sight.
    float a0 = i * 2 * kPi / 16, a1 = a0 + kPi / 16;
    Vec2 tri[3] = {{512, 230}, {512 + 1200 * pm::cos(a0), 230 + 1200 * pm::sin(a0)}, {512 + 1200 * pm::cos(a1), 230 + 1200 * pm::sin(a1)}};
    Path r;
    r.polygon(tri);
    c.fill(r, Color{1, 1, 1, 0.09f});
  }
  bokeh(c, 7, 26, {1, 1, 1, 0.5f}, 10, 46);
  // Stage for the turning shoe.
  Path stage;
  stage.ellipse(512, 500, 300, 56);
  c.shadow(c.mask(stage), {0.4f, 0.1f, 0.4f, 0.3f}, 0, 10, 16);
  // The gradient's ends match the ellipse's top and bottom, 500 - 56 = 444 and 500 + 56 = 556.
  // Move the stage and these must move too.
  c.fill(stage, Paint::linear({0, 444}, {0, 556}, hex(0xffffff), hex(0xf1c6e6)));
  Path top;
  top.ellipse(512, 492, 280, 44);
  c.fill(top, Paint::radial({512, 480}, 300, 50, {{0, hex(0xffffff)}, {1, hex(0xffe3f2)}}));
  // The sparkles are spread by arithmetic, not by chance: x steps by 80, y is 40 plus a remainder
  // below 120 and the radius cycles through 4, 7 and 10. For i = 4 that gives x 400, y 40 + 148 %
  // 120 = 68 and radius 7.
  for (int i = 0; i < 12; ++i) sparkle(c, 80 + i * 80.0f, 40 + ((i * 37) % 120), 4 + (i % 3) * 3, {1, 1, 1, 0.9f});
  return c;
}

Canvas designerBackground() {
  const int W = 1024, H = 576;
  Canvas c(W, H);
  Path all;
  all.rect(0, 0, W, H);
  c.fill(all, vgrad(0, H, hex(0xfdf0ff), hex(0xf4d9ff)));
  // A big soft backdrop card where the shoe sits, with a dotted rim.
  Path card;
  card.roundRect(250, 40, 520, 470, 60);
  c.shadow(c.mask(card), {0.4f, 0.2f, 0.5f, 0.2f}, 0, 10, 24);
  c.fill(card, Paint::radial({510, 260}, 420, {{0, hex(0xffffff)}, {1, hex(0xfbeaff)}}));
  Path rim;
  // The rim is the card inset by 16 pixels on every side, and its corner radius is smaller so that
  // it follows the card's corners.
  rim.roundRect(266, 56, 488, 438, 48);
  c.fill(c.mask(strokeOutline(dashed(rim, 3, 12), 4)), Paint::solid(hex(0xe2b8ff)));
  Path floor;
  floor.ellipse(510, 430, 210, 26);
  // A flat blurred ellipse reads as the shadow on the floor beneath the shoe, so the shoe seems to
  // stand on the card.
  c.fill(blur(c.mask(floor), 12, W, H), Paint::solid({0.5f, 0.3f, 0.6f, 0.25f}));
  bokeh(c, 11, 18, hex(0xffffff, 0.7f), 8, 30);
  return c;
}

Canvas hubBackground() {
  const int W = 1024, H = 576;
  Canvas c(W, H);
  Path all;
  all.rect(0, 0, W, H);
  c.fill(all, Paint::linear({0, 0}, {W, H}, hex(0xffd9ec), hex(0xd7c4ff)));
  // Big rounded blobs for depth.
  Path b1;
  b1.circle(120, 480, 260);
  Path b2;
  b2.circle(960, 80, 220);
  c.fill(b1, Color{1, 1, 1, 0.25f});
  c.fill(b2, Color{1, 1, 1, 0.2f});
  // Scattered outline shoes and hearts.
  for (int i = 0; i < 10; ++i) {
    // Multiplying by a stride and taking the remainder scatters the shapes while keeping their
    // centres between 60 and 999 across and 60 and 519 down. For i = 5, x is 60 + 1055 % 940 = 175
    // and y is 60 + 685 % 460 = 285.
    float x = 60 + (i * 211) % 940, y = 60 + (i * 137) % 460;
    Mask m = iconMask(i % 2 ? Icon::Heart : Icon::Shoe, W, H, x, y, 60 + (i % 3) * 14);
    c.fill(m, Paint::solid({1, 1, 1, 0.22f}));
  }
  bokeh(c, 3, 20, {1, 1, 1, 0.45f}, 8, 30);
  return c;
}

Canvas loadingPicture() {
  // The home background and the title are drawn afresh here, so a change to either one shows up in
  // the loading picture as well.
  Canvas c = homeBackground();
  Canvas t = titleArt();
  // The title shrinks to three quarters in both directions, and x 128 centres it: (1024 - 768) /
  // 2.
  c.draw(resized(t, 768, 240), 128, 120);
  LabelStyle st;
  st.size = 46;
  st.fill = Paint::solid(pal::white);
  st.outline = hex(0x8e3fd1);
  st.outlineWidth = 4;
  st.shadow = {0.2f, 0, 0.3f, 0.35f};
  drawLabel(c, "Loading...", 512, 420, st);
  for (int i = 0; i < 5; ++i) {
    Path d;
    // The five dots are centred on x 512, and the middle one is the largest: the radii are 7, 8.5,
    // 10, 8.5 and 7.
    d.circle(432 + i * 40.0f, 478, 10 - std::abs(i - 2) * 1.5f);
    c.fill(d, mix(pal::pink, pal::purple, i / 4.0f));
  }
  return c;
}

// ---------------------------------------------------------------- panels

Canvas plainPanel(int W, int H, Color body, Color border) {
  Canvas c(W, H);
  // The panel leaves 6 pixels above but 16 below, because its shadow falls downwards and needs the
  // room there.
  panel(c, 8, 6, W - 16.0f, H - 22.0f, 34, body, border);
  return softEdges(std::move(c));
}

// The panel starts at y 36 so that the ribbon, drawn over it from the top, straddles its upper
// edge. The ribbon takes 92 percent of the width: for a 560 pixel panel that is 515, placed at x
// 22.
Canvas titledPanel(const std::string& title, int W, int H, Color body, Color border, Color header) {
  Canvas c(W, H);
  panel(c, 8, 36, W - 16.0f, H - 52.0f, 34, body, border);
  Canvas rib = ribbon(title, header, static_cast<int>(W * 0.92f), 112);
  c.draw(rib, (W - rib.width()) / 2, 0);
  return softEdges(std::move(c));
}

Canvas star(bool full) {
  Canvas c(96, 96);
  Path s;
  s.roundStar(48, 50, 44, 20, 5, 0.35f);
  // Both states share this one mask, so a full star laid over or swapped for an empty one lines up
  // exactly.
  Mask m = c.mask(s);
  if (full) {
    softShadow(c, m, 0.3f, 4, 6);
    c.fill(m, vgrad(6, 94, hex(0xffe270), hex(0xf5a000)));
    // The same inner-edge shading as on the title's letters: sharp mask minus blurred mask leaves
    // a soft band just inside the outline.
    c.fill(subtract(m, blur(m, 6, 96, 96)), Paint::solid(hex(0xd07a00, 0.5f)), Blend::Atop);
    Path hl;
    hl.roundStar(42, 40, 16, 7, 5, 0.4f);
    c.fill(blur(c.mask(hl), 4, 96, 96), Paint::solid({1, 1, 1, 0.75f}));
    // The outline follows the shading and highlight so that it stays crisp on top of them.
    c.fill(c.mask(strokeOutline(s, 2.6f)), Paint::solid(hex(0xc06a00)));
    sparkle(c, 74, 22, 8, pal::white);
  } else {
    c.fill(m, Paint::solid(hex(0xe8dcef)));
    c.fill(subtract(m, blur(m, 6, 96, 96)), Paint::solid(hex(0xb9a7c6, 0.6f)), Blend::Atop);
    c.fill(c.mask(strokeOutline(s, 2.6f)), Paint::solid(hex(0xb09cc0)));
  }
  return c;
}

Canvas ratePanel() {
  const int W = 560, H = 420;
  Canvas c = titledPanel("Rate Vorlanto", W, H, hex(0xfff6fb), hex(0xff8fc4), pal::purple);
  LabelStyle st;
  st.size = 34;
  st.font = &fonts().body;
  st.fill = Paint::solid(pal::ink);
  drawLabel(c, "Enjoying your shoe studio?", W / 2.0f, 148, st);
  // The style is reused, so this line keeps the body font set above and changes only size and
  // colour.
  st.size = 28;
  st.fill = Paint::solid(hex(0x8a6f9e));
  drawLabel(c, "Tap a star and tell the world!", W / 2.0f, 190, st);
  // Star row track (the stars themselves are separate pictures).
  Path track;
  // The radius of 46 is half the height of 92, which makes the track's ends round. It covers x 60
  // to 500 and y 222 to 314; the separate stars have to be placed over that area.
  track.roundRect(60, 222, W - 120.0f, 92, 46);
  c.fill(track, hex(0xf7e6f3));
  return softEdges(std::move(c));
}

Canvas toast() {
  Canvas c(512, 112);
  Path p;
  p.roundRect(8, 8, 496, 90, 45);
  Mask m = c.mask(p);
  softShadow(c, m, 0.3f, 5, 10);
  c.fill(m, Paint::solid(hex(0x3d2357, 0.86f)));
  c.fill(c.mask(strokeOutline(p, 3)), Paint::solid(hex(0xff8fc4, 0.9f)));
  return c;
}

Canvas speechBubble(bool tailLeft, Color body) {
  const int W = 448, H = 208;
  Canvas c(W, H);
  Path b;
  b.roundRect(10, 10, W - 20.0f, 150, 56);
  Path tail;
  // s mirrors the bend of the tail. On the left the root is centred at x 96 and the tip lies at 96
  // - 34 = 62; on the right they are at 352 and 386.
  float tx = tailLeft ? 96 : W - 96.0f, s = tailLeft ? -1.0f : 1.0f;
  // The root starts at y 140, inside the body that ends at 160, so uniting the two masks leaves no
  // gap or seam.
  tail.moveTo(tx - 26, 140);
  tail.quadTo(tx + s * 8, 170, tx + s * 34, 196);
  tail.quadTo(tx + s * 4, 176, tx + 26, 140);
  tail.close();
  Mask m = unite(c.mask(b), c.mask(tail));
  softShadow(c, m, 0.3f, 6, 12);
  // The pink border is the united shape grown by 5 pixels and painted beneath the body, so it runs
  // round bubble and tail as one line.
  c.fill(dilate(m, 5, W, H), Paint::solid(hex(0xff8fc4)));
  c.fill(m, vgrad(10, 196, lighten(body, 0.5f), body));
  Path shine;
  shine.roundRect(40, 22, W - 80.0f, 26, 13);
  c.fill(blur(c.mask(shine), 6, W, H), Paint::solid({1, 1, 1, 0.7f}));
  return c;
}

Canvas handPointer() {
  Canvas c(160, 160);
  // A cartoon hand pointing up-left, white glove look with a pink cuff.
  Path finger;
  finger.roundRect(60, 14, 30, 80, 15);
  Path palm;
  palm.roundRect(48, 70, 80, 70, 26);
  Path knuckles;
  knuckles.circle(104, 76, 16);
  knuckles.circle(122, 88, 14);
  // The rotation is given to the path before the rectangle is added, so the thumb can be described
  // upright and comes out turned by 0.7 radians about (52, 96).
  Path thumb(Affine::rotateAround(-0.7f, {52, 96}));
  thumb.roundRect(26, 86, 48, 24, 12);
  Mask hand = unite(unite(c.mask(finger), c.mask(palm)), unite(c.mask(knuckles), c.mask(thumb)));
  Path cuff;
  cuff.roundRect(58, 128, 68, 26, 10);
  Mask cm = c.mask(cuff);
  // The ink border is grown from hand and cuff together, which keeps it on the outside only. The
  // cuff is then painted after the hand, covering the 12 pixels where it overlaps the palm.
  Mask all = unite(hand, cm);
  softShadow(c, all, 0.35f, 6, 8);
  c.fill(dilate(all, 4, 160, 160), Paint::solid(pal::ink));
  c.fill(hand, vgrad(14, 140, hex(0xffffff), hex(0xeadff0)));
  c.fill(cm, vgrad(128, 154, pal::rose, pal::magenta));
  Path line;
  line.moveTo(90, 100);
  line.lineTo(90, 116);
  line.moveTo(108, 104);
  line.lineTo(108, 116);
  c.fill(c.mask(strokeOutline(line, 3)), Paint::solid(hex(0xc4b4d0)));
  return c;
}

// Unlike the pill buttons, the body here leaves 6 pixels at each side, and the two sparkles are
// drawn last so that they lie over the body and the text.
Canvas badge(const std::string& text, Color base, int W, int H) {
  Canvas c(W, H);
  candyRect(c, 6, 4, W - 12.0f, H - 12.0f, (H - 12) / 2.0f, base, 8);
  buttonLabel(c, text, W / 2.0f, (H - 12) / 2.0f, H * 0.42f, W - 60.0f);
  sparkle(c, W - 34.0f, 18, 12, pal::white);
  sparkle(c, 30, H - 22.0f, 8, pal::white);
  return c;
}

Canvas hintBubble(const std::string& text) {
  Canvas c = speechBubble(true, hex(0xfff3fa));
  LabelStyle st;
  st.size = 34;
  st.font = &fonts().body;
  st.fill = Paint::solid(pal::ink);
  st.maxWidth = 380;
  // The text is centred on the bubble's body, which spans y 10 to 160, and not on the whole
  // picture with its tail.
  drawLabel(c, text, 224, 84, st);
  return c;
}

// Both pictures are 160 square so that they can be laid over each other. The plain slot covers x
// 10 to 150, and the selected one paints no centre, only a ring from 6 to 154 with its hole from
// 14 to 146, so the ring overlaps the slot's edge by 4 pixels and leaves the item visible.
Canvas itemSlot(bool selected) {
  Canvas c(160, 160);
  if (!selected) {
    Path p;
    p.roundRect(10, 8, 140, 140, 30);
    Mask m = c.mask(p);
    softShadow(c, m, 0.25f, 5, 8);
    c.fill(m, vgrad(8, 148, hex(0xe9d8ff), hex(0xcdb2f7)));
    Path in;
    in.roundRect(16, 14, 128, 128, 25);
    c.fill(c.mask(in), Paint::radial({80, 70}, 100, {{0, hex(0xdcc6ff)}, {1, hex(0xb692f0)}}));
    c.fill(c.mask(strokeOutline(in, 2)), Paint::solid({1, 1, 1, 0.6f}));
  } else {
    Path p;
    p.roundRect(6, 4, 148, 148, 34);
    Path in;
    in.roundRect(14, 12, 132, 132, 27);
    Mask ringM = subtract(c.mask(p), c.mask(in));
    // The blurred copy of the ring goes first and forms a glow on both sides of the sharp ring
    // painted over it.
    c.fill(blur(ringM, 8, 160, 160), Paint::solid(hex(0xffe066, 0.9f)));
    c.fill(ringM, Paint::linear({0, 4}, {0, 152}, hex(0xffe98a), hex(0xffa81f)));
    c.fill(c.mask(strokeOutline(p, 2)), Paint::solid(hex(0xd77f00)));
    Path tick;
    tick.circle(136, 24, 17);
    Mask tm = c.mask(tick);
    softShadow(c, tm, 0.3f, 3, 4);
    c.fill(tm, Paint::solid(hex(0x4fc56a)));
    // The shadow colour has zero alpha, which turns off the icon's own shadow on this small green
    // disc.
    drawIcon(c, Icon::Check, 136, 24, 24, pal::white, {0, 0, 0, 0});
  }
  return c;
}

Canvas scrollPanel(int W, int H, Color body) {
  Canvas c(W, H);
  Path p;
  p.roundRect(6, 6, W - 12.0f, H - 14.0f, 36);
  Mask m = c.mask(p);
  softShadow(c, m, 0.25f, 6, 12);
  // The body's own alpha is replaced by 0.92, so the background shows through slightly whatever
  // colour is passed in.
  c.fill(m, Paint::solid(withAlpha(body, 0.92f)));
  c.fill(c.mask(strokeOutline(p, 4)), Paint::solid({1, 1, 1, 0.8f}));
  return c;
}

Canvas trashBin() {
  Canvas c(128, 128);
  Path disc;
  disc.circle(64, 64, 56);
  Mask m = c.mask(disc);
  softShadow(c, m, 0.25f, 4, 8);
  c.fill(m, Paint::solid(hex(0xffe3ea, 0.95f)));
  c.fill(c.mask(strokeOutline(dashed(disc, 9, 7), 4, Cap::Butt)), Paint::solid(hex(0xf2455c)));
  drawIcon(c, Icon::Trash, 64, 64, 64, hex(0xf2455c), {0, 0, 0, 0.15f});
  return c;
}

Canvas partButton(int n) {
  Canvas c(128, 128);
  const Color cols[3] = {pal::pink, pal::purple, pal::teal};
  // n counts from 1, and the colours repeat after three: 1 is pink, 2 purple, 3 teal and 4 would
  // be pink again. Passing 0 would give index -1, so n must be at least 1.
  candyCircle(c, 64, 62, 58, cols[(n - 1) % 3], 8);
  LabelStyle st;
  st.size = 64;
  st.fill = Paint::solid(pal::white);
  st.outline = {0.2f, 0.05f, 0.3f, 0.5f};
  st.outlineWidth = 4;
  drawLabel(c, std::to_string(n), 64, 56, st);
  return c;
}

}  // namespace

// Appends one entry for each picture: its path, a description and a function that draws it.
// Nothing is painted here; the canvas is made only when an entry's function is called. Functions
// without parameters are stored directly, the others are wrapped in a lambda that fixes their
// arguments.
void addUiPictures(Catalogue& cat) {
  struct RB {
    const char* name;
    const char* what;
    Icon icon;
    Color base;
  };
  // Each row becomes one entry, with name as the last part of its path. Renaming a row therefore
  // renames the picture.
  const RB round[] = {
      {"Play", "play", Icon::Play, pal::green},
      {"SoundOn", "sound is on (speaker with waves)", Icon::Sound, pal::blue},
      {"SoundOff", "sound is off (speaker crossed), lies over SoundOn", Icon::SoundOff, hex(0x9a8fb0)},
      {"Rate", "rate the game (star)", Icon::Star, pal::gold},
      {"MoreGames", "more games (grid)", Icon::Grid, pal::purple},
      {"Share", "share a screenshot", Icon::Share, pal::teal},
      {"Back", "back (arrow)", Icon::Back, pal::orange},
      {"Close", "close (cross)", Icon::Close, pal::red},
      {"Ok", "ok (tick)", Icon::Check, pal::green},
      {"Done", "done: finish the design (tick)", Icon::Check, hex(0x2fbf71)},
      {"Save", "save (disk)", Icon::Save, pal::blue},
      {"Edit", "edit again (pencil)", Icon::Edit, pal::purple},
      {"Exit", "exit (door)", Icon::Exit, pal::coral},
      {"Next", "next (chevron right)", Icon::Next, pal::pink},
      {"Prev", "previous (chevron left)", Icon::Prev, pal::pink},
      {"Home", "home (house)", Icon::Home, pal::pink},
      {"Like", "the maker's page (thumbs up)", Icon::Like, hex(0x3f7cf0)},
      {"Palette", "open the color panel", Icon::Palette, hex(0xff7a59)},
      {"Undo", "back to editing; a step back (curved arrow)", Icon::Undo, pal::purple},
      {"Redo", "a step forward again (curved arrow to the right)", Icon::Redo, pal::purple},
      {"Download", "save a picture of a design into the player's pictures (arrow into a tray)", Icon::Download,
       pal::blue},
      {"StepBack", "undo the last change of a design (arrow turning back)", Icon::Undo, pal::teal},
      {"StepForward", "redo the change just undone (arrow turning forward)", Icon::Redo, pal::teal},
      {"Store", "go to the store (cart)", Icon::Cart, pal::teal},
      {"Design", "design a shoe (brush)", Icon::Brush, pal::pink},
      {"Gift", "gift box", Icon::Gift, pal::magenta},
      {"FootShow", "foot toggle while the foot is hidden (press to show it)", Icon::Foot, hex(0xf59e6b)},
      {"FootHide", "foot toggle while the foot is shown (press to hide it)", Icon::FootOff, hex(0xb07ad8)},
  };
  for (const RB& b : round) {
    // The lambda captures this copy by value because it outlives both the loop and the local
    // table; a reference would dangle once the function returns. The text pointers inside stay
    // valid, since they point to string literals.
    RB k = b;
    cat.push_back({std::string("UI/Buttons/") + k.name, std::string("round button 128: ") + k.what,
                   [k] { return roundButton(k.icon, k.base); }});
  }
  // These two take a slightly smaller icon, 116 * 0.46 = 53 pixels instead of 58.
  cat.push_back({"3D/UI_new/Main1_23", "studio menu toggle while the menu is hidden: press to show (bars)",
                 [] { return roundButton(Icon::MenuOpen, pal::purple, 0.46f); }});
  cat.push_back({"3D/UI_new/Main1_24", "studio menu toggle while the menu is shown: press to hide (chevrons)",
                 [] { return roundButton(Icon::MenuClose, pal::pink, 0.46f); }});

  struct PB {
    const char* name;
    const char* label;
    Color base;
  };
  const PB pills[] = {
      {"Yes", "Yes", pal::green},          {"No", "No", pal::red},
      {"Later", "Later", pal::gold},       {"Never", "Never", hex(0x9a8fb0)},
      {"RateNow", "Rate Now", pal::pink},  {"Ok", "OK", pal::green},
      {"Done", "Done", hex(0x2fbf71)},     {"Save", "Save", pal::blue},
      {"Edit", "Edit", pal::purple},       {"Buy", "Buy", pal::magenta},
      {"NextCustomer", "Next Customer", pal::teal}, {"Home", "Home", pal::pink},
      {"Store", "Store", pal::teal},       {"Design", "Design", pal::pink},
      {"Showcase", "Showcase", pal::purple}, {"NewDesign", "New Design", pal::pink},
      {"Start", "Start", pal::green},      {"Proceed", "Proceed", pal::teal},
      {"Cancel", "Cancel", hex(0x9a8fb0)}, {"Exit", "Exit", pal::coral},
      {"MyDesigns", "My Designs", pal::purple},
      {"Back", "Back", pal::orange},       {"Close", "Close", pal::red},
      {"Play", "Play", pal::green},        {"Counter", "To Counter", pal::orange},
  };
  for (const PB& b : pills) {
    PB k = b;
    // The Label prefix keeps the pills apart from round buttons of the same name: Ok gives
    // UI/Buttons/Ok above and UI/Buttons/LabelOk here.
    cat.push_back({std::string("UI/Buttons/Label") + k.name, std::string("pill button 256 x 96 reading \"") + k.label + "\"",
                   [k] { return pillButton(k.label, k.base); }});
  }
  cat.push_back({"UI/Home/Play3D", "mode button: 3D shoe shop", [] { return modeCard("3D", "Shoe Shop", pal::purple, Icon::Cube); }});
  cat.push_back({"UI/Home/Play2D", "mode button: 2D designer", [] { return modeCard("2D", "Designer", pal::pink, Icon::Pencil); }});
  cat.push_back({"UI/Hub/DesignButton", "2D hub mode button: the designer", [] { return modeCard("Design", "New Shoe", pal::pink, Icon::Brush); }});
  cat.push_back({"UI/Hub/StoreButton", "2D hub mode button: the store", [] { return modeCard("Store", "Sell Shoes", pal::teal, Icon::Cart); }});
  cat.push_back({"UI/Home/PlayButton", "title view's big play button", [] { return iconPillButton(Icon::Play, "PLAY", pal::green, 320, 120); }});
  cat.push_back({"UI/Home/Title", "title art: the Vorlanto logo", titleArt});
  cat.push_back({"UI/Home/Subtitle", "title ribbon: Shoe Designer", [] { return ribbon("Shoe Designer", pal::purple); }});
  cat.push_back({"UI/Home/TitleShoe", "title emblem that breathes: sparkling stiletto", titleShoe});
  cat.push_back({"UI/Home/Background", "home screen background with the shoe stage", homeBackground});
  cat.push_back({"UI/Home/Loading", "loading picture (full screen)", loadingPicture});
  cat.push_back({"UI/Hub/Background", "2D hub background", hubBackground});
  cat.push_back({"UI/Designer/Background", "2D designer background with the shoe card", designerBackground});

  cat.push_back({"UI/Panels/Panel", "plain panel 512 x 384", [] { return plainPanel(512, 384, hex(0xfff6fb), hex(0xff8fc4)); }});
  cat.push_back({"UI/Panels/PanelWide", "plain wide panel 768 x 432", [] { return plainPanel(768, 432, hex(0xfff6fb), hex(0xc7a8ff)); }});
  cat.push_back({"UI/Panels/Toast", "dark rounded strip for short notices", toast});
  cat.push_back({"UI/Panels/SaveDesign", "save question panel: Save your design?", [] {
                   return titledPanel("Save your design?", 560, 380, hex(0xfff6fb), hex(0xff8fc4), pal::pink); }});
  cat.push_back({"UI/Panels/WhatNext", "panel after saving: What next?", [] {
                   return titledPanel("What next?", 560, 380, hex(0xfff6fb), hex(0xc7a8ff), pal::purple); }});
  cat.push_back({"UI/Panels/Sold", "sold panel with room for next-customer and home buttons", [] {
                   return titledPanel("Sold!", 560, 380, hex(0xfffbea), hex(0xffc93c), pal::green); }});
  cat.push_back({"UI/Panels/Choice", "shop choice panel (message set by the game)", [] {
                   return titledPanel("Welcome!", 600, 380, hex(0xfff6fb), hex(0xff8fc4), pal::teal); }});
  cat.push_back({"UI/Panels/Proceed", "studio proceed panel: Go to the shop?", [] {
                   return titledPanel("Go to the shop?", 560, 340, hex(0xf4fffd), hex(0x7fe3c9), pal::teal); }});
  cat.push_back({"UI/Rate/Panel", "rate prompt panel (stars and buttons are separate)", ratePanel});
  cat.push_back({"UI/Rate/StarFull", "rate star, full", [] { return star(true); }});
  cat.push_back({"UI/Rate/StarEmpty", "rate star, empty", [] { return star(false); }});
  cat.push_back({"UI/Promo/Panel", "cross-promotion panel: More Games", [] {
                   return titledPanel("More Games", 860, 560, hex(0xf7f2ff), hex(0xc7a8ff), pal::purple); }});
  cat.push_back({"UI/Bubbles/Left", "speech bubble, tail at the bottom left", [] { return speechBubble(true, pal::white); }});
  cat.push_back({"UI/Bubbles/Right", "speech bubble, tail at the bottom right", [] { return speechBubble(false, hex(0xfff3fa)); }});
  cat.push_back({"UI/Hint/Hand", "pointing hand of the first-time hints", handPointer});
  cat.push_back({"UI/Designer/ItemSlot", "item button background (lilac, so white items show)", [] { return itemSlot(false); }});
  cat.push_back({"UI/Designer/ItemSelected", "item highlight ring (tag Selected)", [] { return itemSlot(true); }});
  cat.push_back({"UI/Designer/ItemPanel", "item list panel", [] { return scrollPanel(320, 600, hex(0xf3e8ff)); }});
  cat.push_back({"UI/Designer/CategoryPanel", "category list panel", [] { return scrollPanel(168, 600, hex(0xffe3f2)); }});
  cat.push_back({"UI/Designer/ColorPanel", "color panel behind the picker", [] { return scrollPanel(640, 300, hex(0xfff6fb)); }});
  cat.push_back({"UI/Designer/Saved", "notice: Saved!", [] { return badge("Saved!", pal::green, 400, 128); }});
  cat.push_back({"UI/Designer/GemHint", "first-decoration hint bubble", [] { return hintBubble("Drag it onto your shoe!"); }});
  cat.push_back({"UI/Designer/Trash", "drop area that removes a decoration", trashBin});
  // n is captured by value, so each entry keeps its own number after the loop has moved on. The
  // range from 1 to 3 uses each of partButton's colours once.
  for (int n = 1; n <= 3; ++n)
    cat.push_back({"UI/Studio/Part" + std::to_string(n), "studio sub-mesh button " + std::to_string(n),
                   [n] { return partButton(n); }});
}

}  // namespace vl::art2d
