// The 2D store: gift box designs, the sales girl and the customer with their
// animation frames, the shelf, counter, card machine and the small signs.
#include <cmath>

#include "style.h"
#include "common/portable_math.h"

namespace vl::art2d {

namespace {

// ---------------------------------------------------------------- gift boxes
//
// Every box design is three 256 x 256 pictures in one frame: the body, the
// lid and the bow. Stacked in that order at the same position they make the
// closed gift box.

struct BoxStyle {
  // One row of the box table. boxBody, boxLid and boxBow read the same row, so the three pictures
  // of a design share their colours.
  const char* what;
  Color box, ribbon;
  // Selects the branch in boxMotif; a value outside 0 to 3 ends up in the dashed-frame branch
  // there.
  int motif;  // 0 dots, 1 stripes, 2 stars, 3 hearts, 4 plain kraft
};

// The order sets the picture numbers: addStorePictures gives each row three consecutive ones, so
// row 0 becomes Box/01 to Box/03 and row 4 becomes Box/13 to Box/15. Inserting or moving a row
// renumbers the pictures after it.
const BoxStyle kBoxes[] = {
    {"pink with white polka dots", hex(0xff7fb6), hex(0xffffff), 0},
    {"mint with pink stripes", hex(0x6fdcc0), hex(0xff5fa2), 1},
    {"purple with golden stars", hex(0x9b6bff), hex(0xffc93c), 2},
    {"sunny yellow with hearts", hex(0xffd35a), hex(0x4d9bff), 3},
    {"kraft paper with a red ribbon", hex(0xd9a36b), hex(0xe23b4e), 4},
};

// Draws the pattern for the body and the lid. The rectangle only positions the shapes, which may
// run over its edge; what keeps them inside the rounded outline is the intersection with area. The
// pattern colour is derived from the box colour: lighter for the motifs, darker for kraft.
void boxMotif(Canvas& c, const Mask& area, const BoxStyle& s, float x0, float y0, float x1, float y1) {
  Color m = s.motif == 4 ? darken(s.box, 0.2f) : lighten(s.box, 0.55f);
  Path p;
  switch (s.motif) {
    case 0:
      // Odd rows move right by half a step, 13 of 26, so the dots are staggered. On the body, y0 =
      // 112 gives rows at 122, 148, 174, 200 and 226. The lid is 36 high and gets the single row
      // at 98, because the next would be at 124, which is y1.
      for (float y = y0 + 10; y < y1; y += 26)
        for (float x = x0 + 10 + (static_cast<int>((y - y0) / 26) % 2) * 13; x < x1; x += 26) p.circle(x, y, 5);
      break;
    case 1:
      // A stripe leans right by the height of the area, 120 on the body, so the ones that cross
      // the top left corner start far outside. Starting 200 to the left covers that; an area
      // higher than about 200 would show a bare corner.
      for (float x = x0 - 200; x < x1; x += 28) {
        Vec2 q[4] = {{x, y1}, {x + 12, y1}, {x + 12 + (y1 - y0), y0}, {x + (y1 - y0), y0}};
        p.polygon(q);
      }
      break;
    case 2:
      // Same staggering as the dots, with a step of 32 and a shift of 16.
      for (float y = y0 + 14; y < y1; y += 32)
        for (float x = x0 + 14 + (static_cast<int>((y - y0) / 32) % 2) * 16; x < x1; x += 32) p.star(x, y, 8, 3.5f, 5);
      break;
    case 3:
      for (float y = y0 + 14; y < y1; y += 30)
        for (float x = x0 + 14 + (static_cast<int>((y - y0) / 30) % 2) * 15; x < x1; x += 30) p.heart(x, y, 13);
      break;
    // Kraft paper gets a dashed frame 8 inside the edges instead of a repeated pattern. It does
    // its own fill with a different opacity and returns, since p is still empty here.
    default: {
      Path st;
      st.rect(x0 + 8, y0 + 8, x1 - x0 - 16, y1 - y0 - 16);
      c.fill(intersect(area, c.mask(strokeOutline(dashed(st, 7, 5), 2, Cap::Butt))), Paint::solid(withAlpha(m, 0.8f)));
      return;
    }
  }
  c.fill(intersect(area, c.mask(p)), Paint::solid(withAlpha(m, 0.85f)));
}

// The body covers x 40 to 216 and y 112 to 232. The lid covers x 30 to 226 and y 88 to 124, so it
// overhangs by 10 on both sides and hides the top 12 rows of the body. Change these numbers
// together with those in boxLid and boxBow, or the stack no longer fits.
Canvas boxBody(const BoxStyle& s) {
  Canvas c(256, 256);
  const float x0 = 40, x1 = 216, y0 = 112, y1 = 232;
  Path body;
  body.roundRect(x0, y0, x1 - x0, y1 - y0, 8);
  Mask m = c.mask(body);
  // The shadow goes down before the fill, so the box covers the part of it that lies underneath.
  softShadow(c, m, 0.3f, 6, 10);
  c.fill(m, vgrad(y0, y1, s.box, darken(s.box, 0.12f)));
  boxMotif(c, m, s, x0, y0, x1, y1);
  // Right face in shade for a little depth.
  Path side;
  // 176 + 40 reaches x1, the right edge; the intersection with the body mask keeps the shade
  // inside the rounded corners.
  side.rect(176, y0, 40, y1 - y0);
  c.fill(intersect(m, c.mask(side)), Paint::solid({0.1f, 0, 0.15f, 0.14f}));
  Path band;
  band.rect(116, y0, 24, y1 - y0);
  Mask bm = intersect(m, c.mask(band));
  c.fill(bm, vgrad(y0, y1, s.ribbon, darken(s.ribbon, 0.12f)));
  // The path is built by a lambda that is called on the spot, so the narrow highlight needs no
  // named variable. It covers x 120 to 124, just inside the left edge of the ribbon.
  c.fill(intersect(bm, c.mask([&] {
                     Path l;
                     l.rect(120, y0, 4, y1 - y0);
                     return l;
                   }())),
         Paint::solid({1, 1, 1, 0.35f}));
  // The outline comes last because the motif, the shade and the ribbon all reach the edge and
  // would paint over its inner half.
  c.fill(c.mask(strokeOutline(body, 2.4f)), Paint::solid(darken(s.box, 0.45f)));
  return c;
}

// Works like boxBody on a wider, flatter rectangle. The ribbon is 28 wide here against 24 on the
// body and both are centred on x = 128, so it seems to run over the lid.
Canvas boxLid(const BoxStyle& s) {
  Canvas c(256, 256);
  const float x0 = 30, x1 = 226, y0 = 88, y1 = 124;
  Path lid;
  lid.roundRect(x0, y0, x1 - x0, y1 - y0, 8);
  Mask m = c.mask(lid);
  softShadow(c, m, 0.3f, 5, 6);
  c.fill(m, vgrad(y0, y1, lighten(s.box, 0.2f), s.box));
  boxMotif(c, m, s, x0, y0, x1, y1);
  Path band;
  band.rect(114, y0, 28, y1 - y0);
  c.fill(intersect(m, c.mask(band)), vgrad(y0, y1, lighten(s.ribbon, 0.15f), s.ribbon));
  Path top;
  top.rect(x0, y0, x1 - x0, 10);
  c.fill(intersect(m, c.mask(top)), Paint::solid({1, 1, 1, 0.3f}));
  c.fill(c.mask(strokeOutline(lid, 2.4f)), Paint::solid(darken(s.box, 0.45f)));
  return c;
}

// The bow is centred on x = 128, like the ribbon. Loops and tails are described once and mirrored
// by k = -1 and 1, which multiplies the horizontal distance from the centre.
Canvas boxBow(const BoxStyle& s) {
  Canvas c(256, 256);
  // A nearly white ribbon gets a weaker darkening. White adds up to 3.0 and takes 0.35, while the
  // pink 0xff5fa2 adds up to about 2.0 and takes 0.45.
  Color r = s.ribbon, edge = darken(s.ribbon, s.ribbon.r + s.ribbon.g + s.ribbon.b > 2.7f ? 0.35f : 0.45f);
  Path loops;
  for (float k : {-1.0f, 1.0f}) {
    loops.moveTo(128, 84);
    loops.cubicTo(128 + k * 20, 40, 128 + k * 70, 34, 128 + k * 66, 66);
    loops.cubicTo(128 + k * 62, 92, 128 + k * 24, 92, 128, 86);
    loops.close();
  }
  Path tails;
  for (float k : {-1.0f, 1.0f}) {
    tails.moveTo(128, 86);
    tails.lineTo(128 + k * 30, 120);
    tails.lineTo(128 + k * 18, 118);
    tails.lineTo(128 + k * 14, 128);
    tails.lineTo(128 - k * 6, 90);
    tails.close();
  }
  // Both masks are kept because the shadow is cast from their union; two separate shadows would
  // add up to a darker patch where loops and tails overlap.
  Mask lm = c.mask(loops), tm = c.mask(tails);
  softShadow(c, unite(lm, tm), 0.3f, 4, 6);
  c.fill(tm, Paint::solid(darken(r, 0.1f)));
  c.fill(c.mask(strokeOutline(tails, 2)), Paint::solid(edge));
  c.fill(lm, vgrad(36, 92, lighten(r, 0.25f), darken(r, 0.08f)));
  for (float k : {-1.0f, 1.0f}) {
    Path fold;
    fold.moveTo(128 + k * 10, 80);
    fold.quadTo(128 + k * 34, 62, 128 + k * 50, 66);
    c.fill(c.mask(strokeOutline(fold, 2.4f)), Paint::solid(withAlpha(edge, 0.6f)));
  }
  c.fill(c.mask(strokeOutline(loops, 2.2f)), Paint::solid(edge));
  // The knot is drawn last, since it has to hide the place around (128, 85) where the loops and
  // tails meet.
  Path knot;
  knot.roundRect(116, 74, 24, 22, 8);
  c.fill(knot, lighten(r, 0.1f));
  c.fill(c.mask(strokeOutline(knot, 2)), Paint::solid(edge));
  return c;
}

// Relies on the three pictures having the same canvas size and shared coordinates, so no offsets
// are needed. Used for the box choice buttons, where the result is scaled to 160 x 160.
Canvas boxStack(const BoxStyle& s) {
  Canvas c = boxBody(s);
  c.draw(boxLid(s));
  c.draw(boxBow(s));
  return c;
}

Canvas openBox() {
  // The folder's leading picture: an open box waiting for a shoe.
  Canvas c(256, 256);
  BoxStyle s{"", hex(0xffb3d4), hex(0xff5fa2), 0};
  Canvas body = boxBody(s);
  c.draw(body);
  Canvas lid = boxLid(s);
  Canvas tilted(256, 256);
  // Lid leaning against the back, drawn rotated.
  Path lidShape(Affine::rotateAround(-0.35f, {60, 110}));
  lidShape.roundRect(30, 60, 196, 36, 8);
  Mask lm = c.mask(lidShape);
  tilted.fill(lm, vgrad(40, 140, lighten(s.box, 0.2f), s.box));
  tilted.fill(c.mask(strokeOutline(lidShape, 2.4f)), Paint::solid(darken(s.box, 0.45f)));
  Canvas out(256, 256);
  // The lid goes down first, so that the body covers its lower part and it appears to stand behind
  // the box.
  out.draw(tilted);
  out.draw(body);
  // Three and a half waves of paper along y = 112 to 114, right at the top edge of the body. They
  // are drawn after the body so that they overlap its rim.
  Path tissue;
  tissue.moveTo(48, 114);
  tissue.quadTo(70, 92, 92, 112);
  tissue.quadTo(116, 88, 140, 112);
  tissue.quadTo(164, 90, 186, 112);
  tissue.quadTo(200, 96, 210, 114);
  tissue.close();
  out.fill(tissue, hex(0xfff6fb));
  out.fill(out.mask(strokeOutline(tissue, 1.6f)), Paint::solid(hex(0xe7b8cf)));
  sparkle(out, 200, 60, 14, pal::white);
  sparkle(out, 60, 40, 9, hex(0xfff3b0));
  return out;
}

// ---------------------------------------------------------------- people

struct Look {
  Color skin, hair, top, bottom, shoes, accent;
  // Also switches the accent in person: with a bun it colours a name tag, with a ponytail it
  // colours a heart on the chest and the hair tie.
  bool bun;          // hair up in a bun (sales girl) or a ponytail
  // Multiplied into horizontal offsets and used as a sign to pick the front arm, so it has to be
  // exactly -1 or 1.
  float facing;      // -1 looks left, +1 looks right
};

// L and R mean the left and right side of the picture, not of the person. The defaults give a
// standing, softly smiling figure with open eyes; a pose only sets what differs.
struct Pose {
  float armL = 6, armR = 6;       // degrees from hanging straight down; positive swings outwards
  // Added to the arm angle, so the forearm direction is the sum: arm 120 with fore 40 points the
  // forearm 160 degrees away from straight down.
  float foreL = 0, foreR = 0;     // elbow bend, positive outwards
  // Unlike the arms, the legs are not mirrored: a positive angle moves the foot to the right of
  // the picture for either leg.
  float legL = 0, legR = 0;       // degrees
  // Negative lifts the figure, since y grows downwards. The ground shadow does not follow it.
  float bob = 0;                  // body offset in y
  bool eyesOpen = true;
  bool mouthOpen = false;
  bool bigSmile = false;
};

const Look kSalesGirl{hex(0xffd9bf), hex(0x5a3425), hex(0x2ab8a6), hex(0x23303f), hex(0x23303f), hex(0xff5fa2), true, -1};
const Look kCustomer{hex(0xf2c29b), hex(0xf0c35a), hex(0xff6fa8), hex(0x7a5cd6), hex(0xe23b4e), hex(0xffffff), false, 1};

// Builds a two-part limb as one thick rounded stroke and returns the far end through end, so that
// the caller can attach a hand or shoe. Angle 0 is straight down and positive turns towards larger
// x. Waving from the shoulder (168, 214) with 120 and 40 degrees and lengths 54 and 52 puts the
// elbow near (215, 187) and the hand near (232, 138).
Path limb(Vec2 from, float angleDeg, float len, float foreDeg, float foreLen, float width, Vec2& end) {
  float a = angleDeg * kPi / 180;
  Vec2 elbow{from.x + pm::sin(a) * len, from.y + pm::cos(a) * len};
  float b = (angleDeg + foreDeg) * kPi / 180;
  end = {elbow.x + pm::sin(b) * foreLen, elbow.y + pm::cos(b) * foreLen};
  Path centre;
  centre.moveTo(from);
  centre.lineTo(elbow);
  centre.lineTo(end);
  return strokeOutline(centre, width, Cap::Round);
}

// Paints the figure from back to front: shadow, legs, back hair, far arm, skirt, torso, neck,
// head, face, fringe, near arm. Each part covers the joins of the earlier ones, so the order of
// the blocks matters as much as the coordinates. Everything but the ground shadow is moved by
// P.bob.
Canvas person(const Look& L, const Pose& P) {
  const int W = 256, H = 512;
  Canvas c(W, H);
  const Color outline = hex(0x3d2357, 0.85f);
  const float cx = 128, by = P.bob;
  const float f = L.facing;
  // The outline is the shape grown by 2.2 and painted first; the shape itself then covers the
  // middle and leaves a rim. Parts that should show no line between them have to be united into
  // one mask before the call.
  auto outlined = [&](const Mask& m, const Paint& paint) {
    c.fill(dilate(m, 2.2f, W, H), Paint::solid(outline));
    c.fill(m, paint);
  };
  // Ground shadow.
  Path gs;
  gs.ellipse(cx, 494, 62, 10);
  c.fill(blur(c.mask(gs), 6, W, H), Paint::solid({0.2f, 0.1f, 0.3f, 0.25f}));

  // Legs and shoes.
  for (int side : {-1, 1}) {
    // The lower leg turns back by 30 percent of the leg angle, which bends the knee: at 22 degrees
    // the shin stands at 15.4. A straight leg ends at y = 350 + 62 + 64 = 476, and the heel
    // reaches 18 further to 494, the centre of the ground shadow.
    float ang = side < 0 ? P.legL : P.legR;
    Vec2 hip{cx + side * 17.0f, 350 + by}, foot;
    Path leg = limb(hip, ang, 62, -ang * 0.3f, 64, 21, foot);
    Mask lm = c.mask(leg);
    outlined(lm, Paint::solid(L.skin));
    Path shoe;
    // The toe is moved towards the looking side and the heel away from it, so the shoes turn with
    // L.facing.
    shoe.ellipse(foot.x + f * 7, foot.y + 5, 17, 9);
    Path heel;
    heel.rect(foot.x - f * 7 - 3, foot.y + 6, 6, 12);
    outlined(unite(c.mask(shoe), c.mask(heel)), vgrad(foot.y - 4, foot.y + 18, lighten(L.shoes, 0.25f), L.shoes));
  }
  // Back hair behind everything above the legs.
  Mask backHair;
  // Bun and ponytail both sit on the side away from where the figure looks, hence the minus sign
  // before f.
  if (L.bun) {
    Path bun;
    bun.circle(cx - f * 30, 66 + by, 30);
    backHair = c.mask(bun);
  } else {
    Path tail;
    tail.moveTo(cx - f * 50, 110 + by);
    tail.cubicTo(cx - f * 110, 120 + by, cx - f * 96, 220 + by, cx - f * 60, 250 + by);
    tail.cubicTo(cx - f * 78, 200 + by, cx - f * 74, 150 + by, cx - f * 40, 140 + by);
    tail.close();
    backHair = c.mask(tail);
  }
  Path hairBack;
  hairBack.ellipse(cx, 112 + by, 66, 70);
  // United with the bun or tail so that one outline runs around the whole hair, without a line
  // where the two shapes meet.
  backHair = unite(backHair, c.mask(hairBack));
  outlined(backHair, vgrad(40 + by, 250 + by, lighten(L.hair, 0.15f), darken(L.hair, 0.1f)));

  // Arms behind the body swing back.
  auto arm = [&](int side, bool front) {
    float ang = side < 0 ? P.armL : P.armR, fore = side < 0 ? P.foreL : P.foreR;
    // True when this arm belongs to the current pass, not when it is the front arm.
    bool isFront = (side * f > 0) == front;
    if (!isFront) return;
    Vec2 sh{cx + side * 40.0f, 214 + by}, hand;
    // Angles are measured so that positive swings the arm outwards.
    Path a = limb(sh, side * ang, 54, side * fore, 52, 19, hand);
    Mask am = c.mask(a);
    Path sleeve;
    Vec2 tmp;
    // Covers the first 30 of the 54 long upper arm. The forearm length of 0.1 reduces the second
    // part to almost nothing, so limb yields a straight stub; tmp only takes the end point, which
    // is not needed.
    sleeve.append(limb(sh, side * ang, 30, 0, 0.1f, 26, tmp));
    Mask sm = c.mask(sleeve);
    Path h;
    h.circle(hand.x, hand.y, 12);
    Mask hm = c.mask(h);
    // Arm and hand are one mask so that no outline crosses the wrist. The sleeve follows
    // separately because it should have an edge of its own.
    outlined(unite(am, hm), Paint::solid(L.skin));
    outlined(sm, Paint::solid(L.top));
  };
  arm(-1, false);
  arm(1, false);

  // Body: top and skirt.
  Path skirt;
  // The skirt starts at 292 and the torso reaches down to 298, so they overlap by 6 and leave no
  // gap. The belt from 286 to 296 is later laid over the join.
  skirt.moveTo(cx - 36, 292 + by);
  skirt.lineTo(cx + 36, 292 + by);
  skirt.cubicTo(cx + 52, 320 + by, cx + 66, 350 + by, cx + 70, 372 + by);
  skirt.quadTo(cx, 386 + by, cx - 70, 372 + by);
  skirt.cubicTo(cx - 66, 350 + by, cx - 52, 320 + by, cx - 36, 292 + by);
  skirt.close();
  Mask sk = c.mask(skirt);
  outlined(sk, vgrad(292 + by, 380 + by, lighten(L.bottom, 0.18f), L.bottom));
  // Five pleats that fan out: 12 apart at the waist and 22 at the hem, so the outermost runs from
  // 24 to 44 beside the centre. They are clipped to the skirt.
  for (int i = -2; i <= 2; ++i) {
    Path pleat;
    pleat.moveTo(cx + i * 12.0f, 300 + by);
    pleat.lineTo(cx + i * 22.0f, 374 + by);
    c.fill(intersect(sk, c.mask(strokeOutline(pleat, 1.6f))), Paint::solid(withAlpha(darken(L.bottom, 0.35f), 0.6f)));
  }
  Path torso;
  torso.moveTo(cx - 44, 210 + by);
  torso.cubicTo(cx - 30, 200 + by, cx + 30, 200 + by, cx + 44, 210 + by);
  torso.cubicTo(cx + 44, 240 + by, cx + 40, 276 + by, cx + 38, 298 + by);
  torso.lineTo(cx - 38, 298 + by);
  torso.cubicTo(cx - 40, 276 + by, cx - 44, 240 + by, cx - 44, 210 + by);
  torso.close();
  Mask tm = c.mask(torso);
  outlined(tm, vgrad(200 + by, 300 + by, lighten(L.top, 0.2f), L.top));
  // Soft shading along the inside edge. Blurring lowers the mask near its border and leaves the
  // middle full, so the difference is strongest at the edge and fades out inwards.
  c.fill(subtract(tm, blur(tm, 12, W, H)), Paint::solid({0.1f, 0, 0.2f, 0.2f}), Blend::Atop);
  // Collar, belt and a small accent (name tag or bow).
  Path collar;
  collar.moveTo(cx - 22, 204 + by);
  collar.lineTo(cx, 226 + by);
  collar.lineTo(cx + 22, 204 + by);
  collar.lineTo(cx + 10, 200 + by);
  collar.lineTo(cx, 210 + by);
  collar.lineTo(cx - 10, 200 + by);
  collar.close();
  c.fill(collar, pal::white);
  Path belt;
  belt.rect(cx - 40, 286 + by, 80, 10);
  // The belt is a plain rectangle of 80; clipping it to torso and skirt together gives it the
  // width of the waist.
  c.fill(intersect(unite(tm, sk), c.mask(belt)), Paint::solid(darken(L.bottom, 0.25f)));
  if (L.bun) {
    Path tag;
    tag.roundRect(cx + f * 22 - 12, 236 + by, 24, 14, 4);
    c.fill(tag, L.accent);
    c.fill(c.mask(strokeOutline(tag, 1.4f)), Paint::solid(pal::white));
  } else {
    Path bow;
    bow.heart(cx, 232 + by, 18);
    c.fill(bow, L.accent);
  }

  // Neck and head.
  Path neck;
  // Drawn between torso and head so that its lower end lies over the chest and the head hides the
  // upper one.
  neck.roundRect(cx - 10, 176 + by, 20, 32, 8);
  outlined(c.mask(neck), Paint::solid(darken(L.skin, 0.08f)));
  Path head;
  head.ellipse(cx + f * 2, 118 + by, 56, 60);
  Mask hm = c.mask(head);
  outlined(hm, Paint::radial({cx + f * 10, 104 + by}, 80, {{0, lighten(L.skin, 0.2f)}, {1, L.skin}}));
  // Ear on the far side from where she looks.
  Path ear;
  ear.ellipse(cx - f * 54, 124 + by, 9, 13);
  // The head is already painted, so its mask is cut out of the ear and the ear appears to sit
  // behind it.
  outlined(subtract(c.mask(ear), hm), Paint::solid(L.skin));

  // Face: features moved towards the looking side.
  const float ex = cx + f * 12, ey = 128 + by;
  for (int side : {-1, 1}) {
    float x = ex + side * 20 + (side * f > 0 ? 2 : -2);
    // The eye on the looking side is a little wider, which helps the head look turned. The closed
    // lid and the lashes use the same width.
    float w = side * f > 0 ? 11 : 9.5f;
    if (P.eyesOpen) {
      Path eye;
      eye.ellipse(x, ey, w, 14);
      c.fill(eye, Paint::linear({x, ey - 14}, {x, ey + 14}, hex(0x2a1640), hex(0x6a3a9a)));
      Path hl;
      hl.circle(x + f * 3, ey - 6, 4.2f);
      c.fill(hl, pal::white);
      Path hl2;
      hl2.circle(x - f * 3, ey + 6, 2);
      c.fill(hl2, hex(0xffffff, 0.8f));
      Path lash;
      lash.moveTo(x - w - 2, ey - 10);
      lash.quadTo(x, ey - 20, x + w + 2, ey - 10);
      c.stroke(lash, 2.6f, hex(0x2a1640));
    } else {
      Path lid;
      lid.moveTo(x - w, ey + 1);
      // The control point lies below the ends, so the closed lid curves downwards like a resting
      // eye.
      lid.quadTo(x, ey + 9, x + w, ey + 1);
      c.stroke(lid, 3, hex(0x2a1640));
    }
    Path brow;
    brow.moveTo(x - 9, ey - 26);
    brow.quadTo(x, ey - 31, x + 9, ey - 26);
    c.stroke(brow, 2.4f, darken(L.hair, 0.3f));
    Path blush;
    blush.ellipse(x + side * 6, ey + 22, 10, 6);
    c.fill(blur(c.mask(blush), 4, W, H), Paint::solid(hex(0xff7fa0, 0.55f)));
  }
  Path nose;
  nose.moveTo(ex + f * 3, ey + 12);
  nose.quadTo(ex + f * 6, ey + 16, ex + f * 2, ey + 18);
  c.stroke(nose, 1.8f, darken(L.skin, 0.3f));
  // An open mouth takes precedence: bigSmile has no effect while mouthOpen is set.
  if (P.mouthOpen) {
    Path m;
    m.ellipse(ex + f * 2, ey + 32, 9, 7);
    c.fill(m, hex(0x9a2d4a));
    Path tongue;
    tongue.ellipse(ex + f * 2, ey + 36, 6, 3);
    c.fill(intersect(c.mask(m), c.mask(tongue)), Paint::solid(hex(0xff7f9a)));
  } else {
    Path m;
    // The width also sets the depth of the smile. The control point lies 0.9 w below the corners
    // and the curve reaches half of that: about 4 for w = 9 and about 6 for w = 13.
    float w = P.bigSmile ? 13 : 9;
    m.moveTo(ex + f * 2 - w, ey + 28);
    m.quadTo(ex + f * 2, ey + 28 + w * 0.9f, ex + f * 2 + w, ey + 28);
    c.stroke(m, 2.6f, hex(0x9a2d4a));
  }
  // Front hair: a side-swept fringe.
  Path fringe;
  // Painted after the face so that the hair falls over the forehead.
  fringe.moveTo(cx - 58, 120 + by);
  fringe.cubicTo(cx - 64, 60 + by, cx - 10, 40 + by, cx + 30, 54 + by);
  fringe.cubicTo(cx + 60, 62 + by, cx + 66, 96 + by, cx + 58, 122 + by);
  fringe.cubicTo(cx + 44, 96 + by, cx + f * 20, 84 + by, cx - f * 30, 100 + by);
  fringe.cubicTo(cx - 44, 104 + by, cx - 50, 110 + by, cx - 58, 120 + by);
  fringe.close();
  Mask fm = c.mask(fringe);
  outlined(fm, vgrad(40 + by, 120 + by, lighten(L.hair, 0.2f), L.hair));
  Path shine;
  shine.moveTo(cx - 30, 70 + by);
  shine.quadTo(cx, 58 + by, cx + 28, 66 + by);
  // The streak is blurred first and clipped afterwards, so its soft edge cannot spill onto the
  // face.
  c.fill(intersect(fm, blur(c.mask(strokeOutline(shine, 6)), 3, W, H)), Paint::solid({1, 1, 1, 0.45f}));
  if (!L.bun) {
    Path tie;
    // Sits where the ponytail begins, and is drawn after the head and fringe so that neither
    // covers it.
    tie.circle(cx - f * 52, 116 + by, 8);
    c.fill(tie, L.accent);
  }

  // Second pass for the arms: the near one goes over the body, and over the face if it is raised
  // that far.
  arm(-1, true);
  arm(1, true);
  return c;
}

// Four-step walking cycle. Frames 0 and 2 are the wide steps with the legs exchanged; 1 and 3 have
// the legs together and the body 5 higher, and are the same pose. The frame number picks an array
// entry, so it must not be negative.
Pose walkPose(int frame, bool carrying) {
  const float swing[4] = {22, 0, -22, 0};
  Pose p;
  float s = swing[frame % 4];
  p.legL = s;
  p.legR = -s;
  p.bob = (frame % 2 == 1) ? -5 : 0;
  // The arms ignore the swing here, so the hold stays the same in all frames while legs and body
  // move. -30 and -60 add up to -90, which makes both forearms level and pointing inwards.
  if (carrying) {
    // Both arms forward round the box.
    p.armL = -30;
    p.armR = -30;
    p.foreL = -60;
    p.foreR = -60;
    p.bigSmile = true;
  } else {
    // The arms swing 60 percent as far as the legs around a rest angle of 8. Frame 0 gives 8 +
    // 13.2 = 21.2 on the left and 8 - 13.2 = -5.2 on the right; frame 2 exchanges them.
    p.armL = 8 + s * 0.6f;
    p.armR = 8 - s * 0.6f;
  }
  return p;
}

// ---------------------------------------------------------------- furniture

Canvas shelf() {
  const int W = 512, H = 560;
  Canvas c(W, H);
  const Color wood = hex(0xf6d7e6), woodDark = hex(0xd99bbd), back = hex(0xfff3f8);
  Path frame;
  frame.roundRect(14, 10, W - 28.0f, H - 24.0f, 24);
  Mask fm = c.mask(frame);
  softShadow(c, fm, 0.3f, 8, 14);
  c.fill(fm, vgrad(10, H - 14.0f, wood, darken(wood, 0.06f)));
  // Nine cubbies, 3 x 3, each with its own lit back.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) {
      // The cubbies start at x = 34, 184 and 334 and at y = 30, 202 and 374. Each is 134 x 150,
      // leaving 16 between columns and 22 between rows, 12 of which the board takes.
      float x = 34 + k * 150.0f, y = 30 + r * 172.0f;
      Path cub;
      cub.roundRect(x, y, 134, 150, 12);
      Mask cm = c.mask(cub);
      c.fill(cm, Paint::radial({x + 67, y + 60}, 110, {{0, pal::white}, {1, back}}));
      // Subtracting the cubby moved down by 8 leaves a band along its upper edge, which reads as
      // the shadow cast by the frame above.
      c.fill(subtract(cm, offset(cm, 0, 8)), Paint::solid({0.3f, 0.1f, 0.3f, 0.18f}));
      Path board;
      board.rect(x - 6, y + 150, 146, 12);
      c.fill(board, woodDark);
      Path lip;
      lip.rect(x - 6, y + 150, 146, 3);
      c.fill(lip, Color{1, 1, 1, 0.5f});
    }
  c.fill(c.mask(strokeOutline(frame, 3)), Paint::solid(hex(0xc77fa6)));
  // A sign on top.
  Path sign;
  // Ends at y = 26, just above the first row of cubbies at 30, and overlaps the top of the frame,
  // which begins at 10.
  sign.roundRect(W / 2.0f - 90, 0, 180, 26, 13);
  c.fill(sign, pal::pink);
  LabelStyle st;
  st.size = 20;
  st.fill = Paint::solid(pal::white);
  drawLabel(c, "My Designs", W / 2.0f, 13, st);
  return c;
}

Canvas counter() {
  const int W = 1024, H = 288;
  Canvas c(W, H);
  Path front;
  front.roundRect(24, 56, W - 48.0f, H - 70.0f, 18);
  Mask fm = c.mask(front);
  softShadow(c, fm, 0.3f, 8, 14);
  c.fill(fm, vgrad(56, H - 14.0f, hex(0xffc2dc), hex(0xf28ab8)));
  // Vertical panels.
  for (int i = 0; i < 6; ++i) {
    // The six panels run from x = 52 to 974 with gaps of 26, inside the front that spans 24 to
    // 1000.
    Path pnl;
    pnl.roundRect(52 + i * 158.0f, 96, 132, H - 134.0f, 14);
    c.fill(c.mask(pnl), Paint::solid({1, 1, 1, 0.18f}));
    c.fill(c.mask(strokeOutline(pnl, 2.4f)), Paint::solid(hex(0xe06a9e, 0.7f)));
  }
  // Top slab.
  Path top;
  top.roundRect(4, 30, W - 8.0f, 40, 16);
  Mask tm = c.mask(top);
  // Cast after the front and its panels are painted, so that the slab throws its shadow onto them.
  c.shadow(tm, {0.3f, 0, 0.2f, 0.3f}, 0, 6, 6);
  c.fill(tm, vgrad(30, 70, hex(0xffffff), hex(0xf0e4f4)));
  c.fill(c.mask(strokeOutline(top, 2.4f)), Paint::solid(hex(0xc77fa6)));
  // Emblem in the middle.
  Path disc;
  // Centred on the gap between the third and fourth panel (500 to 526), which it covers together
  // with parts of both.
  disc.circle(W / 2.0f, 170, 54);
  Mask dm = c.mask(disc);
  c.shadow(dm, {0.3f, 0, 0.2f, 0.3f}, 0, 4, 6);
  c.fill(dm, Paint::radial({W / 2.0f - 10, 156}, 70, {{0, pal::white}, {1, hex(0xffe3f2)}}));
  c.fill(c.mask(strokeOutline(disc, 4)), Paint::solid(pal::pink));
  drawIcon(c, Icon::Shoe, W / 2.0f, 172, 76, pal::pink, {0, 0, 0, 0.12f});
  return c;
}

Canvas cardMachine() {
  const int W = 256, H = 384;
  Canvas c(W, H);
  Path body;
  body.roundRect(28, 30, 200, 340, 34);
  Mask bm = c.mask(body);
  softShadow(c, bm, 0.35f, 8, 12);
  c.fill(bm, vgrad(30, 370, hex(0x6b5a8f), hex(0x3d2f5c)));
  gloss(c, bm, 28, 30, 200, 340, 0.25f);
  // Card slot on top.
  Path slot;
  // Drawn after the body because it straddles its upper edge: the slot covers y 22 to 38 and the
  // body starts at 30.
  slot.roundRect(70, 22, 116, 16, 8);
  c.fill(slot, hex(0x241a38));
  // Display.
  Path screen;
  screen.roundRect(48, 56, 160, 74, 14);
  c.fill(screen, Paint::linear({0, 56}, {0, 130}, hex(0xd6ffe9), hex(0x9fe8c4)));
  c.fill(c.mask(strokeOutline(screen, 4)), Paint::solid(hex(0x241a38)));
  Path glare;
  glare.moveTo(56, 64);
  glare.lineTo(120, 64);
  glare.lineTo(90, 122);
  glare.lineTo(56, 122);
  glare.close();
  c.fill(intersect(c.mask(screen), c.mask(glare)), Paint::solid({1, 1, 1, 0.25f}));
  // Keypad: 1..9, Del, 0 (the OK key is its own picture).
  const char* keys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "C", "0", ""};
  // Column i % 3 and row i / 3 place the keys. Index 9 is the red C at the left of the last row
  // and 10 is the 0 in its middle; the loop stops before 11, so the place at (156, 298) stays free
  // for the OK key.
  for (int i = 0; i < 11; ++i) {
    float x = 52 + (i % 3) * 52.0f, y = 148 + (i / 3) * 50.0f;
    Path k;
    k.roundRect(x, y, 44, 40, 10);
    Mask km = c.mask(k);
    // A dark copy 4 lower, painted first, gives the key its thickness.
    c.fill(offset(km, 0, 4), Paint::solid(hex(0x241a38)));
    c.fill(km, vgrad(y, y + 40, hex(0xfafaff), hex(0xd8d0ea)));
    LabelStyle st;
    st.size = 24;
    st.font = &fonts().body;
    st.fill = Paint::solid(i == 9 ? pal::red : pal::ink);
    drawLabel(c, keys[i], x + 22, y + 20, st);
  }
  return c;
}

Canvas okKey() {
  Canvas c(96, 80);
  candyRect(c, 4, 4, 88, 70, 14, pal::green, 6);
  buttonLabel(c, "OK", 48, 36, 34, 70);
  return c;
}

Canvas card() {
  const int W = 200, H = 128;
  Canvas c(W, H);
  Path p;
  p.roundRect(6, 6, W - 12.0f, H - 14.0f, 14);
  Mask m = c.mask(p);
  softShadow(c, m, 0.3f, 4, 6);
  c.fill(m, Paint::linear({0, 0}, {W, H}, hex(0xff8fc4), hex(0x8e5cf7)));
  Path wave;
  wave.moveTo(6, 90);
  wave.cubicTo(60, 60, 120, 120, 194, 70);
  wave.lineTo(194, 122);
  wave.lineTo(6, 122);
  wave.close();
  // The wave reaches down to 122 while the card ends at 120, so the clip also supplies the rounded
  // lower corners.
  c.fill(intersect(m, c.mask(wave)), Paint::solid({1, 1, 1, 0.18f}));
  Path chip;
  chip.roundRect(24, 40, 34, 26, 5);
  c.fill(chip, Paint::linear({24, 40}, {58, 66}, hex(0xfff2a8), hex(0xd9a020)));
  c.fill(c.mask(strokeOutline(chip, 1.2f)), Paint::solid(hex(0xa87810)));
  LabelStyle st;
  st.size = 20;
  st.fill = Paint::solid(pal::white);
  st.align = Align::Left;
  drawLabel(c, "VORLANTO", 24, 24, st);
  // The same style is used again, so white and left alignment carry over; only size and font
  // change for the number.
  st.size = 16;
  st.font = &fonts().body;
  drawLabel(c, "**** **** **** 2024", 24, 92, st);
  return c;
}

Canvas priceTag() {
  const int W = 224, H = 120;
  Canvas c(W, H);
  Path tag;
  tag.moveTo(50, 14);
  tag.lineTo(206, 14);
  tag.quadTo(216, 14, 216, 24);
  tag.lineTo(216, 96);
  tag.quadTo(216, 106, 206, 106);
  tag.lineTo(50, 106);
  tag.lineTo(12, 60);
  tag.close();
  Path hole;
  hole.circle(42, 60, 8);
  // The hole is cut out of the mask rather than painted over, so the tag fill leaves it open.
  Mask m = subtract(c.mask(tag), c.mask(hole));
  softShadow(c, m, 0.3f, 5, 8);
  c.fill(m, vgrad(14, 106, hex(0xfff3b0), hex(0xffc93c)));
  c.fill(c.mask(strokeOutline(tag, 3)), Paint::solid(hex(0xd08a10)));
  c.fill(c.mask(strokeOutline(hole, 2)), Paint::solid(hex(0xd08a10)));
  Path dash;
  dash.roundRect(62, 24, 144, 72, 10);
  c.fill(c.mask(strokeOutline(dashed(dash, 8, 6), 2, Cap::Butt)), Paint::solid({1, 1, 1, 0.8f}));
  return c;
}

// Frame and lettering are tilted by the same rot around the canvas centre, -0.12 radians or about
// 7 degrees. The two rectangles take it when their paths are created, the text afterwards through
// its points. Using another pivot for one of them would push the word out of the frame.
Canvas soldStamp() {
  const int W = 384, H = 200;
  Canvas c(W, H);
  Affine rot = Affine::rotateAround(-0.12f, {W / 2.0f, H / 2.0f});
  Path outer(rot), inner(rot);
  outer.roundRect(30, 36, W - 60.0f, H - 72.0f, 26);
  inner.roundRect(42, 48, W - 84.0f, H - 96.0f, 18);
  Mask om = c.mask(outer), im = c.mask(inner);
  softShadow(c, om, 0.25f, 5, 8);
  // Only the ring of 12 between the two rectangles is painted red. The inner field is slightly
  // transparent, so red beneath it would tint it.
  c.fill(subtract(om, im), Paint::solid(hex(0xf2455c)));
  c.fill(im, Paint::solid(hex(0xfff1f3, 0.92f)));
  LabelStyle st;
  st.size = 88;
  st.fill = Paint::solid(hex(0xf2455c));
  Path text = labelPath("SOLD!", W / 2.0f, H / 2.0f, st);
  text.applyToPoints(rot);
  c.fill(text, hex(0xf2455c));
  sparkle(c, 50, 40, 16, hex(0xffc93c));
  sparkle(c, 340, 166, 12, hex(0xffc93c));
  return c;
}

Canvas emptyNotice() {
  const int W = 520, H = 260;
  Canvas c(W, H);
  panel(c, 8, 6, W - 16.0f, H - 22.0f, 34, hex(0xfff6fb), hex(0xc7a8ff));
  drawIcon(c, Icon::Box, 96, 116, 110, hex(0xc7a8ff), {0, 0, 0, 0.1f});
  LabelStyle st;
  st.size = 40;
  st.fill = Paint::solid(pal::ink);
  st.align = Align::Left;
  // From x = 170 this allows text up to 490, inside the panel that ends at 512. It stays set for
  // the two smaller lines as well.
  st.maxWidth = 320;
  drawLabel(c, "No shoes yet!", 170, 92, st);
  st.size = 28;
  st.font = &fonts().body;
  st.fill = Paint::solid(hex(0x8a6f9e));
  drawLabel(c, "Design one in the studio,", 170, 142, st);
  drawLabel(c, "then come back to sell it.", 170, 178, st);
  return c;
}

Canvas carouselCard() {
  const int W = 400, H = 400;
  Canvas c(W, H);
  Path p;
  p.roundRect(12, 10, W - 24.0f, H - 28.0f, 40);
  Mask m = c.mask(p);
  softShadow(c, m, 0.3f, 8, 14);
  c.fill(m, Paint::radial({W / 2.0f, 170}, 260, {{0, pal::white}, {1, hex(0xffe3f2)}}));
  c.fill(c.mask(strokeOutline(p, 6)), Paint::solid(pal::rose));
  Path floor;
  floor.ellipse(W / 2.0f, 300, 130, 20);
  c.fill(blur(c.mask(floor), 8, W, H), Paint::solid({0.6f, 0.2f, 0.5f, 0.18f}));
  sparkle(c, 56, 54, 14, hex(0xffc93c));
  sparkle(c, 346, 70, 10, pal::pink);
  return c;
}

// The card behind a design while it is carried to the till: warmer, with a
// gold rim, so the player sees what is lifted.
Canvas carouselCardLifted() {
  // Canvas size and card outline equal those of carouselCard, so one picture can replace the other
  // without the card jumping. The shadow is stronger, the rim is 10 instead of 6, and the floor
  // shadow is left out.
  const int W = 400, H = 400;
  Canvas c(W, H);
  Path p;
  p.roundRect(12, 10, W - 24.0f, H - 28.0f, 40);
  Mask m = c.mask(p);
  softShadow(c, m, 0.45f, 14, 22);
  c.fill(m, Paint::radial({W / 2.0f, 170}, 260, {{0, pal::white}, {1, hex(0xfff1c4)}}));
  c.fill(c.mask(strokeOutline(p, 10)), Paint::solid(hex(0xffc93c)));
  sparkle(c, 56, 54, 18, hex(0xffc93c));
  sparkle(c, 346, 70, 14, pal::pink);
  sparkle(c, 340, 330, 12, hex(0xffc93c));
  return c;
}

// The quick-sell till: a register with a drawer and a "SELL" display.
Canvas till() {
  const int W = 256, H = 256;
  Canvas c(W, H);
  Path drawer;
  drawer.roundRect(16, 150, 224, 90, 18);
  Mask dm = c.mask(drawer);
  softShadow(c, dm, 0.35f, 6, 10);
  c.fill(dm, vgrad(150, 240, hex(0xff7ab8), hex(0xc2367a)));
  gloss(c, dm, 16, 150, 224, 90, 0.25f);
  Path handle;
  handle.roundRect(98, 188, 60, 14, 7);
  c.fill(handle, Paint::solid(hex(0xffe3f2)));
  Path body;
  // Reaches down to y = 158 and is drawn after the drawer, which starts at 150, so the register
  // seems to stand on it.
  body.roundRect(40, 40, 176, 118, 20);
  Mask bm = c.mask(body);
  c.fill(bm, vgrad(40, 158, hex(0x8e5cf7), hex(0x5b38b8)));
  gloss(c, bm, 40, 40, 176, 118, 0.25f);
  Path screen;
  screen.roundRect(60, 56, 136, 56, 12);
  c.fill(screen, Paint::linear({0, 56}, {0, 112}, hex(0xd6ffe9), hex(0x9fe8c4)));
  c.fill(c.mask(strokeOutline(screen, 4)), Paint::solid(hex(0x241a38)));
  LabelStyle st;
  st.size = 34;
  st.fill = Paint::solid(pal::ink);
  drawLabel(c, "SELL", 128, 84, st);
  for (int i = 0; i < 4; ++i) {
    Path k;
    k.roundRect(62 + i * 34.0f, 124, 26, 20, 6);
    c.fill(k, Paint::solid(hex(0xfafaff)));
  }
  return c;
}

Canvas storeBackground() {
  const int W = 1024, H = 576;
  Canvas c(W, H);
  // Striped wallpaper.
  Path wall;
  wall.rect(0, 0, W, 420);
  c.fill(wall, vgrad(0, 420, hex(0xfff0f6), hex(0xffdcec)));
  Path stripes;
  // 32 stripes at a step of 36 reach x = 1132, past the right edge at 1024; the surplus falls
  // outside the canvas.
  for (int i = 0; i < 32; ++i) stripes.rect(i * 36.0f, 0, 16, 420);
  c.fill(stripes, Color{1, 1, 1, 0.45f});
  // Floor boards.
  Path floor;
  floor.rect(0, 420, W, H - 420.0f);
  c.fill(floor, vgrad(420, H, hex(0xe9c3a4), hex(0xd4a27e)));
  // The joints are 90 apart at the wall and 96 at the front. The first leans by 60, from (20, 420)
  // to (-40, 576), and the lean shrinks by 6 per board until the one at i = 10 is upright.
  for (int i = 0; i < 12; ++i) {
    Path b;
    b.moveTo(i * 96.0f - 40, H);
    b.lineTo(i * 90.0f + 20, 420);
    c.stroke(b, 2, hex(0xc48e6a, 0.6f));
  }
  Path skirting;
  // Covers the seam between wall and floor at y = 420. It comes before the door, which therefore
  // hides it across its own width.
  skirting.rect(0, 410, W, 14);
  c.fill(skirting, hex(0xffffff));
  // Door on the left where customers come in.
  Path door;
  door.roundRect(40, 150, 150, 270, 20);
  c.fill(door, vgrad(150, 420, hex(0xc7a8ff), hex(0x9b7be0)));
  Path glass;
  glass.roundRect(62, 172, 106, 120, 14);
  c.fill(glass, Paint::linear({62, 172}, {168, 292}, hex(0xe8f6ff), hex(0xb8dcff)));
  Path knob;
  knob.circle(166, 330, 8);
  c.fill(knob, hex(0xffc93c));
  // Shop sign.
  Path sign;
  sign.roundRect(340, 28, 344, 84, 42);
  Mask sm = c.mask(sign);
  softShadow(c, sm, 0.25f, 6, 10);
  c.fill(sm, vgrad(28, 112, hex(0xff8fc4), hex(0xe0368a)));
  LabelStyle st;
  st.size = 44;
  st.fill = Paint::solid(pal::white);
  st.outline = hex(0x9a1f5c, 0.6f);
  st.outlineWidth = 2.5f;
  drawLabel(c, "Vorlanto Shoes", 512, 70, st);
  // Hanging lamps.
  for (float x : {250.0f, 774.0f}) {
    Path cord;
    cord.moveTo(x, 0);
    cord.lineTo(x, 60);
    c.stroke(cord, 2, hex(0x9a7bb0));
    Path shade;
    shade.moveTo(x - 34, 100);
    shade.quadTo(x, 40, x + 34, 100);
    shade.close();
    c.fill(shade, hex(0xffd35a));
    Path glow;
    glow.circle(x, 112, 50);
    c.fill(glow, Paint::radial({x, 108}, 60, {{0, hex(0xfff6c0, 0.7f)}, {1, hex(0xfff6c0, 0)}}));
  }
  // A plant by the window side.
  Path pot;
  pot.moveTo(890, 360);
  pot.lineTo(960, 360);
  pot.lineTo(950, 420);
  pot.lineTo(900, 420);
  pot.close();
  for (int i = 0; i < 6; ++i) {
    // The leaves turn around the middle of the pot's rim, from -0.9 to 0.9 radians in steps of
    // 0.36, which makes a symmetrical fan.
    Path leaf(Affine::rotateAround(-0.9f + i * 0.36f, {925, 360}));
    leaf.ellipse(925, 310, 14, 48);
    c.fill(leaf, i % 2 ? hex(0x5ccf6b) : hex(0x3fb35a));
  }
  // Filled after the leaves so that it covers whatever hangs below the rim.
  c.fill(pot, hex(0xff8a5c));
  return c;
}

}  // namespace

// Adds one entry per picture: its name, a description and a function that paints it. Nothing is
// drawn here; the work happens when such a function is called. The lambdas capture by value
// because the poses and loop variables they need are gone once this function returns.
void addStorePictures(Catalogue& cat) {
  cat.push_back({"Box/00", "leading picture of the box folder: an open gift box", openBox});
  int n = 1;
  for (const BoxStyle& s : kBoxes) {
    char b[16], l[16], w[16];
    std::snprintf(b, sizeof b, "Box/%02d", n);
    std::snprintf(l, sizeof l, "Box/%02d", n + 1);
    std::snprintf(w, sizeof w, "Box/%02d", n + 2);
    // n takes the values 1, 4, 7, 10 and 13, so this yields designs 1 to 5; for n = 7 it is 6 / 3
    // + 1 = 3.
    int design = (n - 1) / 3 + 1;
    cat.push_back({b, "box design " + std::to_string(design) + " (" + s.what + "): body", [s] { return boxBody(s); }});
    cat.push_back({l, "box design " + std::to_string(design) + ": lid (stack on the body)", [s] { return boxLid(s); }});
    cat.push_back({w, "box design " + std::to_string(design) + ": bow (stack on the lid)", [s] { return boxBow(s); }});
    cat.push_back({"UI/Store/BoxChoice" + std::to_string(design), "box choice button picture for design " + std::to_string(design),
                   [s] { return resized(boxStack(s), 160, 160); }});
    n += 3;
  }
  struct Frame {
    const char* name;
    const char* what;
    Pose pose;
  };
  Pose idle;
  Pose blink;
  blink.eyesOpen = false;
  Pose talk;
  talk.mouthOpen = true;
  Pose wave;
  wave.armR = 120;
  wave.foreR = 40;
  wave.bigSmile = true;
  // Differs from the first waving frame in the forearm alone, which drops from 160 to 130 degrees,
  // so alternating the two moves just the lower arm.
  Pose wave2 = wave;
  wave2.foreR = 10;
  const Frame girl[] = {
      {"Idle", "standing, smiling", idle},     {"Blink", "eyes closed (blink)", blink},
      {"Talk", "mouth open (speaking)", talk}, {"Wave", "waving, arm up", wave},
      {"Wave2", "waving, second frame", wave2},
  };
  for (const Frame& f : girl) {
    // Copied out of the local array so that the lambda holds its own pose.
    Pose p = f.pose;
    cat.push_back({std::string("UI/Store/SalesGirl/") + f.name, std::string("sales girl, looks left: ") + f.what,
                   [p] { return person(kSalesGirl, p); }});
  }
  // Four frames, matching the length of the swing table in walkPose.
  for (int i = 0; i < 4; ++i) {
    cat.push_back({"UI/Store/Customer/Walk" + std::to_string(i), "customer walking right, frame " + std::to_string(i),
                   [i] { return person(kCustomer, walkPose(i, false)); }});
    cat.push_back({"UI/Store/Customer/Carry" + std::to_string(i),
                   "customer walking out with the box held in front, frame " + std::to_string(i),
                   [i] { return person(kCustomer, walkPose(i, true)); }});
  }
  cat.push_back({"UI/Store/Customer/Stand", "customer standing at the counter", [idle] { return person(kCustomer, idle); }});
  cat.push_back({"UI/Store/Customer/Talk", "customer speaking", [talk] { return person(kCustomer, talk); }});
  // Arm and forearm add up to -102 degrees, so the forearms point inwards and slightly upwards in
  // front of the chest.
  Pose happy = idle;
  happy.bigSmile = true;
  happy.armL = -22;
  happy.armR = -22;
  happy.foreL = -80;
  happy.foreR = -80;
  cat.push_back({"UI/Store/Customer/Happy", "customer delighted, hands together (Thanks!)", [happy] { return person(kCustomer, happy); }});
  cat.push_back({"UI/Store/Background", "store background: wallpaper, door, sign, lamps", storeBackground});
  cat.push_back({"UI/Store/Shelf", "shelf with nine cubbies for the saved designs", shelf});
  cat.push_back({"UI/Store/Counter", "shop counter", counter});
  cat.push_back({"UI/Store/Machine", "card machine with display and keypad (OK key separate)", cardMachine});
  cat.push_back({"UI/Store/MachineOk", "the card machine's OK key", okKey});
  cat.push_back({"UI/Store/Card", "the customer's payment card", card});
  cat.push_back({"UI/Store/PriceTag", "price tag (amount drawn by the game)", priceTag});
  cat.push_back({"UI/Store/Sold", "SOLD! stamp", soldStamp});
  cat.push_back({"UI/Store/Empty", "notice for an empty shelf", emptyNotice});
  cat.push_back({"UI/Store/CarouselCard", "card behind a design in the carousel", carouselCard});
  cat.push_back({"UI/Store/CarouselCardLifted", "the card behind a design carried to the till", carouselCardLifted});
  cat.push_back({"UI/Store/Till", "the quick-sell till (drop a design on it)", till});
}

}  // namespace vl::art2d
