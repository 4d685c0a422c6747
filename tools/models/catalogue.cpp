/*
 * Builds every model and texture that the generator writes, and saves them below one resources
 * folder. writeAll drives the run: it writes the single parts, the diamonds and the patterns, then
 * the price tag prefab, the home shoes, the sets and the characters, stopping at the first
 * failure. Models go through save, which keeps the Report totals. Finished shoes come from
 * assembleShoe, which recolours separate part models and merges them with graft into one model.
 */
#include "models/catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>

#include "models/part_kit.h"
#include "common/portable_math.h"

namespace vl::tools::models {

namespace {

using glm::vec3;
using glm::vec4;
using mesh::rgb;

// The rack shows shoes this many times their modelled size, so that a shoe
// fills its slot and the price tag floats just above it.
constexpr float kRackScale = 6.0f;

// Copies a node tree between models. A node's part is an index into its own model's list, so each
// mesh node's part is appended to the target and the index rewritten: with 5 parts already there,
// the next becomes 5. Two nodes sharing one part each get their own copy.
Node graft(Model& into, const Model& from, const Node& node) {
    Node n = node;
    // The copied children still carry indices of the source model, so they are dropped here and
    // rebuilt by the recursion.
    n.children.clear();
    if (node.part >= 0) {
        into.parts.push_back(from.parts[node.part]);
        n.part = static_cast<int>(into.parts.size()) - 1;
    }
    for (auto& c : node.children) n.children.push_back(graft(into, from, c));
    return n;
}

// Kinds are 0 back, 1 heel, 2 front; any other value gives a sole, as in partCount, so the two
// switches must stay in step.
Model buildPart(int k, int i) {
    switch (k) {
        case 0: return buildBack(i);
        case 1: return buildHeel(i);
        case 2: {
            Model m = buildFront(i);
            // Only fronts get a tag, numbered by variant, so front 3 carries FrontTag3.
            m.root.extras = {{"tag", "FrontTag" + std::to_string(i)}};
            return m;
        }
        default: return buildSole(i);
    }
}

int partCount(int k) {
    switch (k) {
        case 0: return backCount();
        case 1: return heelCount();
        case 2: return frontCount();
        default: return soleCount();
    }
}

bool save(const Model& m, const std::string& resources, const std::string& path, Report& r) {
    std::string file = resources + "/" + path + ".glb";
    if (!mesh::writeGlb(m, file)) return false;
    // Totals grow only after a successful write. This file_size overload throws on error instead
    // of returning false.
    r.files++;
    r.bytes += std::filesystem::file_size(file);
    return true;
}

ShoeLook look(int b, int h, int f, int s, std::initializer_list<unsigned> back, std::initializer_list<unsigned> heel,
              std::initializer_list<unsigned> front, std::initializer_list<unsigned> sole, int diamond, unsigned gem) {
    ShoeLook l;
    l.model[0] = b;
    l.model[1] = h;
    l.model[2] = f;
    l.model[3] = s;
    // The order back, heel, front, sole must match the kinds in buildPart, because k selects both
    // the model and its colour row. Each list may hold at most four colours.
    const std::initializer_list<unsigned>* lists[4] = {&back, &heel, &front, &sole};
    for (int k = 0; k < 4; ++k) {
        int j = 0;
        for (unsigned c : *lists[k]) l.colors[k][j++] = rgb(c);
        // Pads short lists with light grey so that no slot stays unset: a heel given three colours
        // gets grey in slot 3.
        for (; j < 4; ++j) l.colors[k][j] = rgb(0xD8D8D8);
    }
    l.diamond = diamond;
    l.diamondColor = rgb(gem);
    return l;
}

// Four finished shoes for the home screen's carousel: bright, each in its own palette.
std::vector<ShoeLook> homeLooks() {
    // The diamond argument is a variant index, and -1 in the second look means no diamond.
    return {
        look(0, 1, 1, 0, {0xF0628F, 0xFFE3EE, 0xC2185B, 0xF2C94C}, {0xF0628F, 0x4E342E, 0xF2C94C},
             {0xF0628F, 0xFFE3EE, 0xC2185B, 0xF2C94C}, {0x8E2450, 0xFFE3EE, 0xF2C94C}, 1, 0xFFC2DD),
        look(1, 2, 4, 4, {0x3CC7BA, 0xFFFFFF, 0xFFFFFF, 0xC9D3D6}, {0xFAFAFA, 0x37474F, 0xFF7F6E},
             {0x3CC7BA, 0xFFFFFF, 0xFAFAFA, 0xC9D3D6}, {0xFAFAFA, 0xFFF3E0, 0xFF7F6E, 0xC9D3D6}, -1, 0xFFFFFF),
        look(2, 3, 0, 2, {0xFFB547, 0xFFF6DC, 0x8D5B45, 0xE0C070}, {0x8D5B45, 0x3E2723, 0xFFB547},
             {0xFFB547, 0xFFF6DC, 0x8D5B45, 0xE0C070}, {0x5D3A2B, 0xFFF6DC, 0x8D5B45}, 2, 0xFFF59D),
        look(3, 5, 3, 5, {0xB79CE8, 0xF6EDFF, 0x7A4FC9, 0xF2C94C}, {0xB79CE8, 0x4A3470, 0xF2C94C},
             {0xB79CE8, 0xF6EDFF, 0x7A4FC9, 0xF2C94C}, {0x7A4FC9, 0xF6EDFF, 0xF2C94C, 0xF2C94C}, 0, 0xB3E5FC),
    };
}

mesh::Box partBounds(int k, int i) {
    Model m = buildPart(k, i);
    return mesh::worldBounds(m, m.root);
}

Model priceTagPrefab() {
    Model m;
    m.root.name = "ShopShoe";
    const char* holders[4] = {"BackHolder", "HeelHolder", "FrontHolder", "SoleHolder"};
    for (int k = 0; k < 4; ++k) {
        Node h = mesh::emptyNode(holders[k]);
        h.scale = vec3(kRackScale);
        h.add(mesh::emptyNode("Placeholder"));
        m.root.add(h);
    }
    // The price tag: a card with the price text, a buy button and a close button.
    Node tag = mesh::emptyNode("PriceTag", vec3(0.0f, 2.35f, 0.1f));
    // Zero scale collapses the whole tag, buttons included, to a point until something gives it a
    // size.
    tag.scale = vec3(0.0f);
    Mesh cardMesh = mesh::roundedBox(vec3(0.42f, 0.24f, 0.025f), 20, 10);
    Node card = m.makeNode("Card", cardMesh, paint(rgb(0xFFF8E7), 0.5f));
    Node text = mesh::emptyNode("PriceText", vec3(0.0f, 0.03f, 0.03f));
    text.extras = {{"text", "$0"}, {"fontSize", 0.2}, {"color", {0.24, 0.15, 0.31, 1.0}}, {"align", "center"}};
    card.add(text);
    Mesh hole = mesh::transformed(mesh::cylinder(0.03f, -0.01f, 0.01f, 12), pm::rotation(1.5708f, vec3(1, 0, 0)));
    Node string = m.makeNode("Eyelet", mesh::transformed(hole, glm::translate(glm::mat4(1.0f), vec3(-0.34f, 0.16f, 0.02f))),
                             paint(rgb(0xF2C94C), 0.3f));
    card.add(string);
    tag.add(card);
    Mesh buyMesh = mesh::roundedBox(vec3(0.2f, 0.075f, 0.03f), 16, 8);
    Node buy = m.makeNode("BuyTarget", buyMesh, paint(rgb(0x5BCB7A), 0.45f));
    buy.translation = vec3(0.0f, -0.17f, 0.04f);
    buy.extras = {{"collider", "box"}, {"center", {0, 0, 0}}, {"size", {0.4, 0.15, 0.06}}};
    Node label = mesh::emptyNode("Label", vec3(0, 0, 0.035f));
    label.extras = {{"text", "BUY"}, {"fontSize", 0.09}, {"color", {1, 1, 1, 1}}, {"align", "center"}};
    buy.add(label);
    tag.add(buy);
    Mesh closeMesh = mesh::ellipsoid(vec3(0.055f, 0.055f, 0.025f), 16, 8);
    Mesh cross = mesh::transformed(mesh::roundedBox(vec3(0.032f, 0.008f, 0.008f), 8, 4),
                                   pm::rotation(0.785f, vec3(0, 0, 1)));
    // The first bar is already turned 45 degrees; a copy turned 90 degrees further completes the
    // X. The copy is finished before append changes cross.
    mesh::append(cross, mesh::transformed(cross, pm::rotation(1.5708f, vec3(0, 0, 1))));
    Node close = m.makeNode("CloseTarget", closeMesh, paint(rgb(0xFF6B6B), 0.45f));
    close.translation = vec3(0.4f, 0.22f, 0.03f);
    // The touch radius of 0.07 exceeds the button's 0.055, so a near miss still counts.
    close.extras = {{"collider", "sphere"}, {"center", {0, 0, 0}}, {"radius", 0.07}};
    Node x = m.makeNode("Cross", mesh::transformed(cross, glm::translate(glm::mat4(1.0f), vec3(0, 0, 0.026f))),
                        paint(rgb(0xFFFFFF), 0.4f));
    close.add(x);
    tag.add(close);
    m.root.add(tag);
    // The touch collider spans every part combination at rack scale.
    mesh::Box all;
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < partCount(k); ++i) all.add(partBounds(k, i));
    // The bounds are at modelled size, and the root carrying the collider is not scaled as the
    // holders are. Centre and size must therefore both be multiplied: a centre at 0.1 moves to
    // 0.6.
    vec3 c = all.center() * kRackScale, s = all.size() * kRackScale;
    m.root.extras = {{"collider", "box"}, {"center", {c.x, c.y, c.z}}, {"size", {s.x, s.y, s.z}}};
    return m;
}

}  // namespace

Model assembleShoe(const ShoeLook& l, const std::string& name) {
    Model shoe;
    shoe.root.name = name;
    const char* names[4] = {"Back", "Heel", "Front", "Sole"};
    for (int k = 0; k < 4; ++k) {
        Model part = buildPart(k, l.model[k]);
        // Colour slot j belongs to the j-th direct child. A child without a mesh still uses up its
        // slot, and children past the fourth keep the builder's colour.
        for (size_t j = 0; j < part.root.children.size() && j < 4; ++j) {
            int p = part.root.children[j].part;
            if (p >= 0) part.parts[p].material.color = l.colors[k][j];
        }
        // Recolouring must come before this, since graft copies the parts and later changes to
        // part would not reach the shoe.
        Node n = graft(shoe, part, part.root);
        n.name = names[k] + std::string("_") + part.root.name;
        // Drops the root's extras, including the FrontTag that buildPart sets, so a finished shoe
        // carries no tag.
        n.extras = nullptr;
        if (k == 2 && l.diamond >= 0) {
            Model gem = buildDiamond(l.diamond);
            gem.parts[0].material.color = l.diamondColor;
            Node g = graft(shoe, gem, gem.root);
            // A reference, so the gem is added to the front inside n and not to a copy. The
            // shell's first child marks where the gem sits, so every front used with a diamond
            // needs that child.
            Node& shell = n.children[0];
            g.translation = shell.children[0].translation;
            shell.add(g);
        }
        shoe.root.add(n);
    }
    return shoe;
}

bool writeAll(const std::string& resources, Report& r) {
    // Slots 0 to 3 follow the part kinds and slot 4 holds diamonds. The slots are not folder
    // numbers: diamonds are saved under folder 5, while folder 4 holds the patterns.
    size_t maxPart[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < partCount(k); ++i) {
            Model m = buildPart(k, i);
            maxPart[k] = std::max(maxPart[k], m.triangleCount());
            // Only the variable's presence counts, so even an empty value turns the listing on.
            if (std::getenv("GEN_MODELS_VERBOSE")) {
                std::printf("%d/%d %s:", k, i, m.root.name.c_str());
                for (auto& c : m.root.children) std::printf(" %s=%zu", c.name.c_str(), m.parts[c.part].mesh.triangleCount());
                std::printf("\n");
            }
            if (!save(m, resources, "3D/Meshes/" + std::to_string(k) + "/" + std::to_string(i), r)) return false;
        }
    for (int i = 0; i < diamondCount(); ++i) {
        Model m = buildDiamond(i);
        maxPart[4] = std::max(maxPart[4], m.triangleCount());
        if (!save(m, resources, "3D/Meshes/5/" + std::to_string(i), r)) return false;
    }
    {
        // Patterns are the slow part; each is independent, so they draw side by side.
        std::vector<std::future<bool>> jobs;
        for (int i = 0; i < patternCount(); ++i)
            jobs.push_back(std::async(std::launch::async, [&resources, i] {
                // Each job captures its own i by value and writes its own file. The resources
                // reference stays valid because futures from std::async wait for their job when
                // destroyed, even on an early return.
                return writePattern(i, resources + "/3D/Meshes/4/" + std::to_string(i) + ".png");
            }));
        for (int i = 0; i < patternCount(); ++i) {
            // Results are collected in index order on the calling thread, so the Report needs no
            // lock.
            if (!jobs[i].get()) return false;
            r.files++;
            r.bytes += std::filesystem::file_size(resources + "/3D/Meshes/4/" + std::to_string(i) + ".png");
        }
    }
    char line[160];
    // The worst shoe adds up the largest model of each kind plus the largest diamond, an upper
    // bound for any combination: 500, 300, 800, 400 and 50 give 2050.
    std::snprintf(line, sizeof line, "largest part models: back %zu, heel %zu, front %zu, sole %zu, diamond %zu; worst shoe %zu triangles",
                  maxPart[0], maxPart[1], maxPart[2], maxPart[3], maxPart[4],
                  maxPart[0] + maxPart[1] + maxPart[2] + maxPart[3] + maxPart[4]);
    r.triangles.push_back(line);

    if (!save(priceTagPrefab(), resources, "3D/Prefabs/Shop_Prefab/0", r)) return false;
    auto looks = homeLooks();
    for (size_t i = 0; i < looks.size(); ++i) {
        Model m = assembleShoe(looks[i], "HomeShoe" + std::to_string(i));
        std::snprintf(line, sizeof line, "3D/HomeShoe/%zu: %zu triangles", i, m.triangleCount());
        r.triangles.push_back(line);
        if (!save(m, resources, "3D/HomeShoe/" + std::to_string(i), r)) return false;
    }
    for (auto& n : buildSets()) {
        if (!save(n.model, resources, n.path, r)) return false;
    }
    for (auto& n : buildCharacters()) {
        std::snprintf(line, sizeof line, "%s: %zu triangles", n.path.c_str(), n.model.triangleCount());
        r.triangles.push_back(line);
        if (!save(n.model, resources, n.path, r)) return false;
    }
    return true;
}

}  // namespace vl::tools::models
