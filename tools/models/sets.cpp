// Shop and studio sets: counter, shelf with rack slots, card machine with its
// keypad, debit card, gift boxes, swinging lights, spinning props, the studio's
// stand and backdrop, and the shop room. Metres, +Y up, fronts face +Z.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "models/catalogue.h"
#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using mesh::rgb;

// Angles in the methods below are in radians, so kPi / 3 is a sixth of a turn; eulerDeg is the
// exception and takes degrees.
constexpr float kPi = 3.14159265358979f;
constexpr float kRackScale = 6.0f;  // matches the rack shoe prefab

mat4 at(vec3 t) { return glm::translate(mat4(1.0f), t); }
mat4 rotY(float a) { return pm::rotation(a, vec3(0, 1, 0)); }
mat4 rotZ(float a) { return pm::rotation(a, vec3(0, 0, 1)); }

// Builds a rounded box from half extents, so a half height of 0.42 centred at y 0.44 spans 0.02 to
// 0.86. A larger e gives squarer edges. The UVs are projected after the move, so the pattern
// follows the place in the parent's space and not the box's own centre.
Mesh box(vec3 half, vec3 centre, float e = 10.0f, int seg = 12, int rings = 8) {
    Mesh m = mesh::superellipsoid(half, e, seg, rings);
    mesh::transform(m, at(centre));
    mesh::planarUv(m, {1, 0, 0}, {0, 1, 0}, 0.25f);
    return m;
}

Material mat(unsigned hex, float rough = 0.6f) { return paint(rgb(hex), rough); }
// The emissive colour is the base colour at nine tenths, so a glowing part keeps its hue without
// any light falling on it.
Material glow(unsigned hex) {
    Material m = paint(rgb(hex), 0.3f);
    m.emissive = vec3(rgb(hex)) * 0.9f;
    return m;
}

// Stores the collider as plain extras on the node: a centre and a size from the given bounds, not
// half extents. The bounds must be in the node's own space, because the node's translation is kept
// apart from them.
void boxCollider(Node& n, const mesh::Box& b) {
    vec3 c = b.center(), s = b.size();
    n.extras["collider"] = "box";
    n.extras["center"] = {c.x, c.y, c.z};
    n.extras["size"] = {s.x, s.y, s.z};
}

// Body, top and trim are modelled straight in root space with the floor at y = 0, so the part
// nodes need no translation.
Model counter() {
    Model m;
    m.root.name = "Counter";
    Mesh body = box({0.8f, 0.42f, 0.28f}, {0, 0.44f, 0});
    Mesh top = box({0.86f, 0.035f, 0.33f}, {0, 0.9f, 0}, 12.0f);
    Mesh trim = box({0.82f, 0.03f, 0.29f}, {0, 0.05f, 0}, 12.0f);
    // Five slats at x = -0.56, -0.28, 0, 0.28 and 0.56. Their fronts reach z = 0.297 while the
    // body ends at 0.28, so they stand 17 mm proud and the rest is sunk into it.
    for (int i = 0; i < 5; ++i) mesh::append(trim, box({0.05f, 0.3f, 0.012f}, {-0.56f + i * 0.28f, 0.46f, 0.285f}, 6.0f));
    m.root.add(m.makeNode("Body", body, mat(0xF7D9E3)));
    m.root.add(m.makeNode("Top", top, mat(0xFFFFFF, 0.35f)));
    m.root.add(m.makeNode("Panels", trim, mat(0xE88AAE)));
    // Both spots sit at y = 0.935, which is the top slab's centre of 0.9 plus its half height of
    // 0.035. Change the slab and these have to move with it.
    m.root.add(mesh::emptyNode("GiftSpot", {0.25f, 0.935f, 0.05f}));
    m.root.add(mesh::emptyNode("MachineSpot", {-0.5f, 0.935f, 0.05f}));
    // Measured from the finished tree, so this stays after the last part is added; a part added
    // later would not be counted in the collider.
    boxCollider(m.root, mesh::worldBounds(m, m.root));
    return m;
}

// The order of the root's children is part of the layout: Frame 0, Rack 1, Slots 2, Boards 3, Back
// 4. New nodes belong at the end, so that these indexes hold.
Model shelf() {
    Model m;
    m.root.name = "Shelf";
    // w and d are half extents but h is the full height, which is why h is halved wherever it goes
    // into a box.
    const float w = 1.1f, h = 1.95f, d = 0.22f;
    Mesh frame;
    mesh::append(frame, box({0.03f, h * 0.5f, d}, {-w, h * 0.5f, 0}, 12.0f));
    mesh::append(frame, box({0.03f, h * 0.5f, d}, {w, h * 0.5f, 0}, 12.0f));
    mesh::append(frame, box({w + 0.03f, 0.04f, d + 0.01f}, {0, h, 0}, 12.0f));
    // The back panel's rear face lands at z = -d, flush with the rear edges of the side posts.
    Mesh boards, back = box({w, h * 0.5f, 0.01f}, {0, h * 0.5f, -d + 0.01f}, 12.0f);
    const float levels[4] = {0.12f, 0.58f, 1.04f, 1.5f};
    // The boards reach x = 1.08 and the posts' inner faces are at 1.07, so the ends run 1 cm into
    // the posts and leave no gap. In front they stop 1 cm short of the posts.
    for (float y : levels) mesh::append(boards, box({w - 0.02f, 0.02f, d - 0.01f}, {0, y, 0}, 12.0f));
    m.root.add(m.makeNode("Frame", frame, mat(0xFFFFFF, 0.4f)));
    // Child 1's child 0 holds the rack's shoes; they are modelled six times
    // larger than life, so the container scales them back.
    Node rack = mesh::emptyNode("Rack");
    Node container = mesh::emptyNode("ShoeContainer");
    container.scale = vec3(1.0f / kRackScale);
    rack.add(container);
    m.root.add(rack);
    Node slots = mesh::emptyNode("Slots");
    for (int j = 0; j < 8; ++j) {
        // Slots fill from the top board down, two to a board, left one first. Slot 5 gives level 3
        // - 2 = 1, so it stands at y = 0.58 + 0.02 = 0.60, on the board's upper face, at x =
        // +0.55.
        int level = 3 - j / 2;
        Node s = mesh::emptyNode("Slot" + std::to_string(j), {(j % 2 ? 0.5f : -0.5f) * w, levels[level] + 0.02f, 0.02f});
        slots.add(s);
    }
    m.root.add(slots);
    m.root.add(m.makeNode("Boards", boards, mat(0xF3C6D6, 0.5f)));
    m.root.add(m.makeNode("Back", back, mat(0xFDEEF3, 0.8f)));
    return m;
}

// Seven-segment strokes for a digit, lying in the key's top face (x, z).
Mesh digitGlyph(int d, float s) {
    // Bit k of entry d switches on stroke k, so the bit order has to match the two tables below. d
    // indexes the table directly and must be 0 to 9.
    static const int seg[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle
    const vec2 centres[7] = {{0, -1}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0, 0}};
    const bool vertical[7] = {false, true, true, false, true, true, false};
    Mesh m;
    for (int k = 0; k < 7; ++k) {
        if (!(seg[d] & (1 << k))) continue;
        // Upright strokes are long in z and level ones long in x. The half length of 0.42 and half
        // width of 0.09 together exceed the 0.5 between centres by 0.01, so neighbouring strokes
        // just overlap at the corners.
        vec3 half = vertical[k] ? vec3(0.09f, 0.04f, 0.42f) * s : vec3(0.42f, 0.04f, 0.09f) * s;
        // The second coordinate of a centre becomes z, so -1, the top of the digit, lies away from
        // someone standing at the +Z front.
        mesh::append(m, mesh::transformed(mesh::cuboid(half), at(vec3(centres[k].x, 0, centres[k].y) * s)));
    }
    return m;
}

// Turns line segments into thin four-sided tubes lying flat at y = 0. As in digitGlyph, the second
// coordinate is z and a negative value points away from the front. s scales both the length and
// the thickness.
Mesh strokes(std::initializer_list<std::pair<vec2, vec2>> lines, float s) {
    Mesh m;
    for (auto& [a, b] : lines) {
        std::vector<vec3> p{vec3(a.x, 0, a.y) * s, vec3(b.x, 0, b.y) * s};
        mesh::append(m, mesh::tube(p, 0.09f * s, 4));
    }
    return m;
}

// The body's top is at y = 0.06, so the display and the keypad are hung at 0.061, just clear of
// it. Display parts and keys are modelled about their own origins and placed by translation, which
// keeps each key's mesh, collider and label in one local space.
Model cardMachine() {
    Model m;
    m.root.name = "CardMachine";
    Mesh body = box({0.085f, 0.03f, 0.14f}, {0, 0.03f, 0}, 6.0f);
    mesh::append(body, box({0.07f, 0.025f, 0.03f}, {0, 0.07f, -0.11f}, 6.0f));  // printer hump
    m.root.add(m.makeNode("Body", body, mat(0x4A4E69, 0.5f)));
    // The display: a screen with the typed amount's text node in front of it.
    Node display = m.makeNode("Display", box({0.065f, 0.004f, 0.032f}, {0, 0, 0}, 8.0f), glow(0xBFF5E6));
    display.translation = {0, 0.061f, -0.062f};
    display.rotation = mesh::eulerDeg(-12.0f, 0, 0);
    Node text = mesh::emptyNode("DisplayText", {0, 0.006f, 0});
    text.extras = {{"text", "$"}, {"fontSize", 0.026}, {"color", {0.1, 0.2, 0.2, 1}}, {"align", "center"}};
    // This turn takes +Z to +Y and +Y to -Z, so text drawn facing +Z lies on the screen, readable
    // from above, with its top away from the front.
    text.rotation = mesh::eulerDeg(-90.0f, 0, 0);
    display.add(text);
    m.root.add(display);
    // Keypad: ten digits first (child index = digit), then Del, ok, Close.
    Node pad = mesh::emptyNode("Keypad", {0, 0.061f, 0.03f});
    // Centres the grid on the pad: three columns 0.046 apart and four rows 0.036 apart, with row 3
    // nearest the front. The digit 7 at column 0, row 2 lands at x = -0.046, z = 0.018.
    auto keyAt = [](int col, int row) { return vec3((col - 1) * 0.046f, 0, (row - 1.5f) * 0.036f); };
    // The index is the digit and the value is its column and row. Zero takes the middle of the
    // last row, leaving columns 0 and 2 there for Del and ok.
    const vec2 digitPos[10] = {{1, 3}, {0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    // One mesh serves the ten digits, Del and ok. Its top is at y = 0.009 in key space, and the
    // glyphs are placed at 0.0095 so that they show above it.
    Mesh keyMesh = box({0.019f, 0.006f, 0.014f}, {0, 0.003f, 0}, 6.0f, 8, 6);
    // Taken from the mesh before any translation, so the same bounds fit every key that uses
    // keyMesh.
    mesh::Box keyBounds = mesh::bounds(keyMesh);
    for (int dgt = 0; dgt < 10; ++dgt) {
        Node key = m.makeNode(std::to_string(dgt), keyMesh, mat(0xF4F1EA, 0.5f));
        key.translation = keyAt(static_cast<int>(digitPos[dgt].x), static_cast<int>(digitPos[dgt].y));
        boxCollider(key, keyBounds);
        key.extras["label"] = std::to_string(dgt);
        // The node is called Label under every key, so the last argument, Digit0 to Digit9, is
        // what tells the ten glyphs apart.
        Node glyph = m.makeNode("Label", mesh::transformed(digitGlyph(dgt, 0.008f), at({0, 0.0095f, 0})), mat(0x3A3D56, 0.5f),
                                "Digit" + std::to_string(dgt));
        key.add(glyph);
        pad.add(key);
    }
    struct Cmd { const char* name; unsigned color; vec3 pos; Mesh glyph; };
    Cmd cmds[3] = {
        {"Del", 0xFFD166, keyAt(0, 3), strokes({{{-0.6f, 0}, {0.6f, 0}}, {{-0.6f, 0}, {-0.2f, -0.4f}}, {{-0.6f, 0}, {-0.2f, 0.4f}}}, 0.012f)},
        {"ok", 0x6BCB77, keyAt(2, 3), strokes({{{-0.55f, 0}, {-0.15f, 0.4f}}, {{-0.15f, 0.4f}, {0.6f, -0.45f}}}, 0.012f)},
        {"Close", 0xFF6B6B, vec3(0.0f, 0, -0.082f), strokes({{{-0.4f, -0.4f}, {0.4f, 0.4f}}, {{-0.4f, 0.4f}, {0.4f, -0.4f}}}, 0.012f)},
    };
    for (auto& c : cmds) {
        // Close lies outside the keyAt grid and gets a wide, shallow mesh of its own, so its
        // collider must come from km and not from keyBounds. The name is wrapped in a string
        // because comparing two char pointers would compare addresses.
        Mesh km = std::string(c.name) == "Close" ? box({0.04f, 0.006f, 0.01f}, {0, 0.003f, 0}, 6.0f, 8, 6) : keyMesh;
        Node key = m.makeNode(c.name, km, mat(c.color, 0.5f), std::string("Key") + c.name);
        key.translation = c.pos;
        boxCollider(key, mesh::bounds(km));
        key.extras["label"] = c.name;
        key.add(m.makeNode("Label", mesh::transformed(c.glyph, at({0, 0.0095f, 0})), mat(0xFFFFFF, 0.5f),
                           std::string("Glyph") + c.name));
        // Added after the digits, so Del, ok and Close become children 10, 11 and 12, in the order
        // of cmds.
        pad.add(key);
    }
    m.root.add(pad);
    // Lies inside the printer hump, which spans y 0.045 to 0.095 and z -0.14 to -0.08.
    m.root.add(mesh::emptyNode("CardSlot", {0, 0.085f, -0.125f}));
    return m;
}

// The half extents give 85.6 by 54 mm, the format of a real bank card, lying flat with its centre
// at the origin. Chip and stripe are centred at or just above the card's upper face at y = 0.0008,
// so they are partly sunk and stand out by half a millimetre or so.
Model debitCard() {
    Model m;
    m.root.name = "DebitCard";
    m.root.add(m.makeNode("Card", box({0.0428f, 0.0008f, 0.027f}, {0, 0, 0}, 14.0f), mat(0x5E60CE, 0.35f)));
    m.root.add(m.makeNode("Chip", box({0.006f, 0.0006f, 0.0048f}, {-0.024f, 0.0008f, -0.004f}, 8.0f), paint(rgb(0xF2C94C), 0.3f)));
    m.root.add(m.makeNode("Stripe", box({0.04f, 0.0004f, 0.003f}, {0, 0.0009f, 0.015f}, 14.0f), mat(0x80FFDB, 0.4f)));
    return m;
}

// Bow designs on top of the lid.
Mesh bow(int design) {
    Mesh m;
    // giftBox passes 0 to 3, and 3 falls to the default. Every design is modelled with the lid's
    // surface near y = 0 and grows upwards.
    switch (design) {
        case 0:  // two loops and tails
            // s mirrors the left and right halves. Matrices apply from right to left, so a piece
            // is turned about its own centre first and then moved out; the signs make the loops
            // rise and the tails splay away from the knot.
            for (float s : {1.0f, -1.0f}) {
                mesh::append(m, mesh::transformed(mesh::ellipsoid({0.045f, 0.02f, 0.03f}, 12, 8), at({s * 0.04f, 0.025f, 0}) * rotZ(s * 0.5f)));
                mesh::append(m, mesh::transformed(mesh::ellipsoid({0.012f, 0.005f, 0.04f}, 8, 6), at({s * 0.02f, 0.006f, 0.04f}) * rotY(s * 0.5f)));
            }
            mesh::append(m, mesh::ellipsoid({0.018f, 0.016f, 0.018f}, 10, 8));
            // Lifts the bow until the knot, 0.016 in half height, reaches just 4 mm below the
            // origin and looks tied down to the lid.
            mesh::transform(m, at({0, 0.012f, 0}));
            break;
        case 1:  // rosette of six loops
            // One loop is tilted, pushed out along x and then spun about the centre in steps of 60
            // degrees. Spinning before the push would stack all six in the same place.
            for (int i = 0; i < 6; ++i)
                mesh::append(m, mesh::transformed(mesh::ellipsoid({0.04f, 0.012f, 0.018f}, 10, 6),
                                                  rotY(i * kPi / 3) * at({0.03f, 0.02f, 0}) * rotZ(0.5f)));
            mesh::append(m, mesh::transformed(mesh::ellipsoid({0.02f, 0.02f, 0.02f}, 10, 8), at({0, 0.03f, 0})));
            break;
        case 2: {  // a star on a spring
            std::vector<vec2> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between tip and notch. Starting at a
                // quarter turn puts the first tip straight up.
                float a = kPi * 0.5f + kPi * i / 5, r = i % 2 ? 0.022f : 0.05f;
                pts.push_back({r * pm::cos(a), r * pm::sin(a)});
            }
            Mesh star = mesh::extrude(pts, 0.014f);
            // The -0.007 is half the extrusion depth and centres the star's thickness over the
            // spring.
            mesh::append(m, mesh::transformed(star, at({0, 0.07f, -0.007f})));
            std::vector<vec3> spring;
            // A helix of 31 points: 30 steps of 0.8 radians make a little under four turns,
            // climbing from y = 0.002 to 0.044.
            for (int i = 0; i <= 30; ++i) spring.push_back({0.01f * pm::cos(i * 0.8f), 0.002f + i * 0.0014f, 0.01f * pm::sin(i * 0.8f)});
            mesh::append(m, mesh::tube(spring, 0.002f, 4));
            break;
        }
        default:  // flat ribbon flower
            for (int i = 0; i < 5; ++i)
                mesh::append(m, mesh::transformed(mesh::ellipsoid({0.035f, 0.008f, 0.022f}, 10, 6), rotY(i * 2 * kPi / 5) * at({0.03f, 0.01f, 0})));
            mesh::append(m, mesh::transformed(mesh::ellipsoid({0.016f, 0.012f, 0.016f}, 10, 6), at({0, 0.016f, 0})));
    }
    return m;
}

// design picks the colours and the bow and must be 0 to 3, because it indexes both tables
// directly. Design 3 has a single ribbon; the others have two that cross.
Model giftBox(int design) {
    const unsigned boxColors[4] = {0xFF8FAB, 0x7BDFF2, 0xFFD166, 0xB8A1F0};
    const unsigned ribbonColors[4] = {0xFFF1A8, 0xFFFFFF, 0xEF476F, 0xFFFFFF};
    const vec3 half(0.17f, 0.065f, 0.11f);
    Model m;
    m.root.name = "GiftBox" + std::to_string(design);
    // Child 0: the box; child 1: the lid. A shoe put inside becomes child 2.
    Node base = m.makeNode("Box", box(half, {0, half.y, 0}, 12.0f), mat(boxColors[design]));
    // The ribbon is a slab through the whole box, 3 mm longer at either end, so just its outer
    // skin shows. It has the box's height, so it does not raise the top.
    Mesh ribbon = box({half.x + 0.003f, half.y, 0.018f}, {0, half.y, 0}, 12.0f);
    if (design != 3) mesh::append(ribbon, box({0.018f, half.y, half.z + 0.003f}, {0, half.y, 0}, 12.0f));
    // The ribbon hangs under the box node and not under the root, so that the lid keeps its place
    // as child 1.
    base.add(m.makeNode("Ribbon", ribbon, mat(ribbonColors[design], 0.4f), "BoxRibbon"));
    m.root.add(base);
    // The lid's origin is the box's top at y = 0.13, so moving or turning this node carries shell,
    // ribbon and bow together. The shell spans 0.115 to 0.155 and overlaps the box's rim by 15 mm.
    Node lid = mesh::emptyNode("Lid", {0, half.y * 2.0f, 0});
    Node lidShell = m.makeNode("LidShell", box({half.x + 0.008f, 0.02f, half.z + 0.008f}, {0, 0.005f, 0}, 12.0f), mat(boxColors[design], 0.5f));
    Mesh lidRibbon = box({half.x + 0.011f, 0.021f, 0.018f}, {0, 0.005f, 0}, 12.0f);
    if (design != 3) mesh::append(lidRibbon, box({0.018f, 0.021f, half.z + 0.011f}, {0, 0.005f, 0}, 12.0f));
    lid.add(lidShell);
    lid.add(m.makeNode("LidRibbon", lidRibbon, mat(ribbonColors[design], 0.4f)));
    // The shell's upper face is 0.025 above the lid's origin, so at 0.024 the bow starts slightly
    // inside it and no gap shows.
    lid.add(m.makeNode("Bow", mesh::transformed(bow(design), at({0, 0.024f, 0})), mat(ribbonColors[design], 0.4f)));
    m.root.add(lid);
    return m;
}

// A lamp hanging from its pivot at the origin.
Node lamp(Model& m, const std::string& name, float drop, unsigned shade) {
    Node n = mesh::emptyNode(name);
    // The cord runs from the pivot down to -drop, where the shade's own zero is placed below.
    Mesh cord = mesh::cylinder(0.004f, -drop, 0.0f, 6, false);
    // Bottom to top (inner cavity, rim, then the outside up to the cord), so
    // the shade faces out and its hollow faces the bulb.
    const vec2 prof[] = {{0.0f, -0.1f}, {0.08f, -0.12f}, {0.118f, -0.155f}, {0.12f, -0.15f}, {0.09f, -0.1f},
                         {0.03f, -0.02f}, {0.02f, 0.0f}, {0.0f, 0.0f}};
    Mesh shadeMesh = mesh::lathe(prof, 20);
    mesh::transform(shadeMesh, at({0, -drop, 0}));
    // The bulb's lowest point is 0.175 under the cord's end and the shade's rim 0.155, so 2 cm of
    // it peeps out.
    Mesh bulb = mesh::transformed(mesh::ellipsoid({0.04f, 0.045f, 0.04f}, 12, 8), at({0, -drop - 0.13f, 0}));
    // The names carry the lamp's name, which keeps the parts of LampA and LampB apart within one
    // model.
    n.add(m.makeNode(name + "Cord", cord, mat(0x3A3D56)));
    n.add(m.makeNode(name + "Shade", shadeMesh, mat(shade, 0.4f)));
    n.add(m.makeNode(name + "Bulb", bulb, glow(0xFFF3B0)));
    return n;
}

Model hangingLights() {
    Model m;
    m.root.name = "HangingLights";
    Node a = lamp(m, "LampA", 0.55f, 0xFF8FAB);
    // The node is moved and not its meshes, so each lamp's origin stays at the top of its cord and
    // a rotation swings it from there.
    a.translation = {-0.35f, 0, 0};
    Node b = lamp(m, "LampB", 0.7f, 0x7BDFF2);
    b.translation = {0.35f, 0, 0};
    m.root.add(a);
    m.root.add(b);
    // The cylinder is built along y and turned to lie along x at pivot height. It reaches 0.45 to
    // either side, 0.1 beyond the lamps.
    m.root.add(m.makeNode("Rail", mesh::transformed(mesh::cylinder(0.012f, -0.45f, 0.45f, 8), rotZ(kPi / 2)), mat(0xFFFFFF, 0.4f)));
    return m;
}

Model hangingLamp() {
    Model m;
    // The lamp node becomes the root itself, so the model's own origin is the point it swings
    // from.
    m.root = lamp(m, "HangingLamp", 0.6f, 0xFFD166);
    return m;
}

Model spinStar() {
    Model m;
    m.root.name = "SpinStar";
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = kPi * 0.5f + kPi * i / 5, r = i % 2 ? 0.045f : 0.11f;
        pts.push_back({r * pm::cos(a), r * pm::sin(a)});
    }
    Mesh star = mesh::extrude(pts, 0.03f);
    // Centres the star's thickness on the y axis, so it can turn on the spot. Its lowest tips come
    // to about y = 0.231, which clears the stand's top at 0.21.
    mesh::transform(star, at({0, 0.32f, -0.015f}));
    const vec2 standProf[] = {{0, 0}, {0.09f, 0}, {0.09f, 0.02f}, {0.03f, 0.04f}, {0.012f, 0.06f}, {0.012f, 0.21f}, {0, 0.21f}};
    m.root.add(m.makeNode("Stand", mesh::lathe(standProf, 18), mat(0xFFFFFF, 0.35f)));
    m.root.add(m.makeNode("Star", star, paint(rgb(0xFFD166), 0.3f)));
    return m;
}

Model spinHeel() {
    // A shop sign: a giant glossy stiletto heel turning on a disc.
    Model m;
    m.root.name = "SpinHeel";
    const vec2 disc[] = {{0, 0}, {0.14f, 0}, {0.15f, 0.015f}, {0.14f, 0.03f}, {0, 0.03f}};
    m.root.add(m.makeNode("Disc", mesh::lathe(disc, 24), mat(0xFFFFFF, 0.35f)));
    // Reuses a shoe heel as built, in the shoe frame, where it stands on y = 0 around z = -0.083.
    Model heel = buildHeel(1);
    // The offset undoes the heel's place in the shoe: -0.083 times the scale of 3 is -0.249, and
    // adding 0.25 brings it almost exactly over the disc's centre. The height of 0.03 is the
    // disc's top.
    Node holder = mesh::emptyNode("Heel", {0, 0.03f, 0.25f});
    holder.scale = vec3(3.0f);
    const unsigned colors[3] = {0xEF476F, 0xF2C94C, 0xF2C94C};
    for (size_t j = 0; j < heel.root.children.size(); ++j) {
        const Node& c = heel.root.children[j];
        // c.part indexes heel.parts and means nothing in m, so the mesh is fetched here and
        // registered anew through makeNode.
        Mesh shell = heel.parts[c.part].mesh;
        if (j == 0) {
            // A shoe's heel is open where it meets the sole; the sign shows
            // its top, so the shell gets an inside.
            Mesh inside = shell;
            // The flipped version is a second set of faces joined to the first; flipping the shell
            // itself would lose the outside.
            mesh::flipWinding(inside);
            mesh::append(shell, inside);
        }
        // Child 0 takes the first colour, child 1 the second, and any further children share the
        // third.
        holder.add(m.makeNode("Sign" + c.name, shell, paint(rgb(colors[std::min<size_t>(j, 2)]), 0.3f)));
    }
    m.root.add(holder);
    return m;
}

// The heights stack up: the base ends at 0.12, where the turntable starts, and the turntable is
// 0.03 thick, so a shoe stands 0.15 above the floor.
Model studioStand() {
    Model m;
    m.root.name = "StudioStand";
    const vec2 base[] = {{0, 0}, {0.42f, 0}, {0.44f, 0.03f}, {0.4f, 0.09f}, {0.3f, 0.12f}, {0, 0.12f}};
    m.root.add(m.makeNode("Base", mesh::lathe(base, 32), mat(0xFFFFFF, 0.35f)));
    // Child 1 turns; the shoe stands on its ShoeSpot.
    Node table = mesh::emptyNode("Turntable", {0, 0.12f, 0});
    const vec2 top[] = {{0, 0}, {0.32f, 0}, {0.34f, 0.015f}, {0.33f, 0.03f}, {0, 0.03f}};
    table.add(m.makeNode("Top", mesh::lathe(top, 32), mat(0xFFB3C6, 0.4f)));
    Mesh ring = mesh::lathe(std::vector<vec2>{{0.345f, 0.012f}, {0.35f, 0.015f}, {0.345f, 0.018f}}, 32);
    table.add(m.makeNode("Ring", ring, paint(rgb(0xF2C94C), 0.3f)));
    // A child of the turntable, so that whatever is placed here turns with it.
    table.add(mesh::emptyNode("ShoeSpot", {0, 0.03f, 0}));
    m.root.add(table);
    return m;
}

Model studioBackdrop() {
    // A seamless photo cove: floor bending up into the back wall.
    Model m;
    m.root.name = "StudioBackdrop";
    const float w = 4.0f, depth = 3.0f, rad = 1.0f, hgt = 3.2f;
    // v runs along the unrolled length of the cove: 3 m of floor, about 1.571 of arc and 2.2 of
    // wall, 6.771 in all. Half way, s is 3.385, which is 0.385 into the arc and gives y = 0.073, z
    // = -0.376. Floor and wall meet the arc at its tangents, so there is no crease.
    Mesh cove = mesh::grid(2, 16, [&](float u, float v) {
        float x = (u - 0.5f) * 2.0f * w;
        float floorLen = depth, arc = 0.5f * kPi * rad, wall = hgt - rad;
        float s = v * (floorLen + arc + wall);
        if (s < floorLen) return vec3(x, 0, depth - s);
        s -= floorLen;
        if (s < arc) { float a = s / rad; return vec3(x, rad - rad * pm::cos(a), -rad * pm::sin(a)); }
        s -= arc;
        return vec3(x, rad + s, -rad);
    }, mesh::GridOptions{.flip = false, .tile = 0.5f});
    m.root.add(m.makeNode("Cove", cove, mat(0xFDE2EC, 0.9f)));
    Mesh panels;
    // The panels stand on y = 0, but their rear edge is at z = -0.7, where the cove is already
    // rising, so the back corners sink into the curve.
    for (float s : {-1.0f, 1.0f}) mesh::append(panels, box({0.04f, 1.2f, 0.5f}, {s * 1.8f, 1.2f, -0.2f}, 8.0f));
    m.root.add(m.makeNode("Panels", panels, mat(0xC9F2E7, 0.6f)));
    // Seven flattened balls from x = -1.2 to 1.2. Their backs just touch the wall at z = -1, and
    // the sine staggers their heights by up to 0.15.
    Mesh dots;
    for (int i = 0; i < 7; ++i)
        mesh::append(dots, mesh::transformed(mesh::ellipsoid({0.09f, 0.09f, 0.02f}, 10, 6), at({-1.2f + i * 0.4f, 2.3f + 0.15f * pm::sin(i * 1.7f), -0.98f})));
    m.root.add(m.makeNode("Bubbles", dots, mat(0xFFF1A8, 0.5f)));
    return m;
}

// The room has a floor, a back wall and a left wall; the right and front sides stay open to view.
Model shopRoom() {
    Model m;
    m.root.name = "ShopRoom";
    // w and d are half extents, h is the full height.
    const float w = 3.5f, d = 3.0f, h = 2.8f;
    // v runs from front to back, so that the floor's grid faces up without a flip.
    Mesh floor = mesh::grid(8, 8, [&](float u, float v) { return vec3((u - 0.5f) * 2 * w, 0, (0.5f - v) * 2 * d); },
                            mesh::GridOptions{.tile = 0.5f});
    m.root.add(m.makeNode("Floor", floor, mat(0xE9C9A6, 0.8f)));
    Mesh walls = mesh::grid(4, 4, [&](float u, float v) { return vec3((u - 0.5f) * 2 * w, v * h, -d); }, mesh::GridOptions{.tile = 0.5f});
    // Here u runs along +Z, which would turn the faces out of the room; the flip makes the left
    // wall face inwards like the back one.
    mesh::append(walls, mesh::grid(4, 4, [&](float u, float v) { return vec3(-w, v * h, (u - 0.5f) * 2 * d); }, mesh::GridOptions{.flip = true, .tile = 0.5f}));
    m.root.add(m.makeNode("Walls", walls, mat(0xFFE5EC, 0.9f)));
    Mesh skirting = box({w, 0.05f, 0.015f}, {0, 0.05f, -d + 0.015f}, 12.0f);
    mesh::append(skirting, box({0.015f, 0.05f, d}, {-w + 0.015f, 0.05f, 0}, 12.0f));
    m.root.add(m.makeNode("Skirting", skirting, mat(0xFFFFFF, 0.5f)));
    // The pane reaches 4 cm out from the back wall and the frame 6 cm, so the frame stands 2 cm
    // proud of it.
    Mesh window = box({0.7f, 0.5f, 0.02f}, {1.6f, 1.6f, -d + 0.02f}, 12.0f);
    m.root.add(m.makeNode("Window", window, glow(0xBDE0FE)));
    Mesh frame;
    for (float x : {-0.72f, 0.0f, 0.72f}) mesh::append(frame, box({0.03f, 0.52f, 0.03f}, {1.6f + x, 1.6f, -d + 0.03f}, 10.0f));
    for (float y : {-0.52f, 0.52f}) mesh::append(frame, box({0.74f, 0.03f, 0.03f}, {1.6f, 1.6f + y, -d + 0.03f}, 10.0f));
    m.root.add(m.makeNode("WindowFrame", frame, mat(0xFFFFFF, 0.5f)));
    // The half height equals the lift, so the rug lies from y = 0 to 0.012. The low exponent of 3
    // gives it softly rounded corners.
    Mesh rug = mesh::transformed(mesh::superellipsoid({1.2f, 0.006f, 0.8f}, 3.0f, 32, 4), at({0.2f, 0.006f, 0.6f}));
    m.root.add(m.makeNode("Rug", rug, mat(0xB8E0D2, 0.9f)));
    // A potted plant in the corner.
    const vec2 pot[] = {{0, 0}, {0.14f, 0}, {0.18f, 0.3f}, {0.2f, 0.32f}, {0.17f, 0.33f}, {0, 0.3f}};
    // The profile's last point drops back to 0.3 at the centre, below the lip at 0.33, which
    // closes the pot with a sunken surface.
    m.root.add(m.makeNode("Pot", mesh::transformed(mesh::lathe(pot, 16), at({-w + 0.4f, 0, -d + 0.4f})), mat(0xF4A261, 0.6f)));
    Mesh leaves;
    for (int i = 0; i < 9; ++i) {
        // Steps of 2.4 radians are close to the golden angle, so the nine leaves spread without
        // lining up. r cycles through 0.12, 0.17 and 0.22 and is halved below, so leaf 4 sits
        // 0.085 from the pot's axis.
        float a = i * 2.4f, r = 0.12f + 0.05f * (i % 3);
        mesh::append(leaves, mesh::transformed(mesh::ellipsoid({0.05f, 0.22f, 0.02f}, 8, 6),
                                               at({-w + 0.4f + r * pm::cos(a) * 0.5f, 0.55f + 0.05f * (i % 2), -d + 0.4f + r * pm::sin(a) * 0.5f}) *
                                                   rotY(a) * rotZ(0.5f)));
    }
    m.root.add(m.makeNode("Leaves", leaves, mat(0x52B788, 0.6f)));
    return m;
}

}  // namespace

// Pairs every model with its path under 3D/Sets. Each call builds the models afresh.
std::vector<Named> buildSets() {
    std::vector<Named> out;
    out.push_back({"3D/Sets/Counter", counter()});
    out.push_back({"3D/Sets/Shelf", shelf()});
    out.push_back({"3D/Sets/CardMachine", cardMachine()});
    out.push_back({"3D/Sets/DebitCard", debitCard()});
    // The number in the path is the design passed to giftBox, so the count has to agree with its
    // colour tables.
    for (int i = 0; i < 4; ++i) out.push_back({"3D/Sets/GiftBox/" + std::to_string(i), giftBox(i)});
    out.push_back({"3D/Sets/HangingLights", hangingLights()});
    out.push_back({"3D/Sets/HangingLamp", hangingLamp()});
    out.push_back({"3D/Sets/SpinStar", spinStar()});
    out.push_back({"3D/Sets/SpinHeel", spinHeel()});
    out.push_back({"3D/Sets/StudioStand", studioStand()});
    out.push_back({"3D/Sets/StudioBackdrop", studioBackdrop()});
    out.push_back({"3D/Sets/ShopRoom", shopRoom()});
    return out;
}

}  // namespace vl::tools::models
