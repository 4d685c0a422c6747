#pragma once
// Shoe assembly: a lit 3D shoe from a stored design, for the studio's shoe
// and the shop's rack.
//
// A shoe is four part holders (0 back, 1 heel, 2 front, 3 sole). Each holder
// gets a copy of its part's model "3D/Meshes/k/i"; the model's children are
// its sub-meshes, each a MeshRenderer whose material 0 carries the
// sub-mesh's color. Parts 0 to 2 can wear the pattern layer, a second
// material made from the scene's pattern material with the pattern texture
// "3D/Meshes/4/i" and a tint; part 3 never does. A front model's child 0
// holds the diamond's marker at its child 0; a diamond "3D/Meshes/5/i" placed
// on the front becomes a child of that holder and sits at the marker.
//
// The build is a set of steps that the studio and the rack each call at
// their own moments: the studio exchanges one part or pattern at a time, the
// rack clears its placeholders first and finds its front by the model's tag.
//
//   GameObject& model = placePartModel(holder, k, design.parts[k]);
//   colorSubMeshes(model, design.partColors[k]);
//   if (k < kPatternedParts) layPattern(model, patternLayer(mat, texture, tint), PatternReach::firstSubMesh);
//   if (design.diamond) placeDiamond(front, design.diamond->index, design.diamond->color);
//
// A model, pattern or diamond that does not load leaves an empty object (the
// resources log it); the other pieces are built. A sub-mesh without a stored
// color keeps its model's own (the metal and stitching fourth sub-mesh).
//
// Depends on model copies, materials and pictures, and the stored design
// record. Frame thread only.
#include <array>
#include <span>
#include <string>

#include "platform/core/math.h"
#include "platform/gfx/picture.h"
#include "platform/core/ref.h"
#include "platform/gfx/render_components.h"
#include "studio3d/stored_design.h"

namespace vl {

class GameObject;

inline constexpr int kFrontPart = 2;
inline constexpr int kPatternedParts = 3;  // parts 0 to 2; the sole never carries a pattern
inline constexpr int kPatternCategory = 4;
inline constexpr int kDiamondCategory = 5;

// "3D/Meshes/c/i": part model (c 0 to 3), pattern texture (4) or diamond (5).
std::string shoeMeshPath(int category, int item);

// Which sub-meshes of a patterned part wear the layer: the studio lays it on
// every sub-mesh, the rack on the first (the shell) only.
enum class PatternReach { everySubMesh, firstSubMesh };

// --- Steps --------------------------------------------------------------------

// A copy of part `part`'s model `model` as the last child of `holder`,
// keeping the model's own local placement.
GameObject& placePartModel(GameObject& holder, int part, int model);

// Material 0 of sub-mesh i takes colors[i]; sub-meshes past the list keep
// their own.
void colorSubMeshes(GameObject& model, std::span<const Color> colors);

// The pattern layer: a copy of `base` with `texture` as "_MainTex" and `tint`
// as "_Color".
Material patternLayer(const Material& base, PictureRef texture, const Color& tint);

// Gives the reached sub-meshes of `model` two materials: their own first
// and `layer` (an earlier layer is replaced).
void layPattern(GameObject& model, const Material& layer, PatternReach reach);

// Sets the pattern layer's tint wherever `model` wears one.
void tintPattern(GameObject& model, const Color& tint);

// Takes the pattern layer off every sub-mesh of `model`: each keeps only its
// own first material (a step back to a shoe without a pattern).
void clearPattern(GameObject& model);

// The front model's child 0 (the marker holder), null when it has none.
GameObject* diamondHolder(GameObject& front);

// A copy of diamond `index` under the front's holder, at the marker, in
// `color`; null when the front has no holder.
GameObject* placeDiamond(GameObject& front, int index, const Color& color);

// Moves `diamond` to the front's marker (after the front was exchanged).
void moveDiamondToMarker(GameObject& diamond, GameObject& front);

// Every mesh of the diamond in `color` ("_Color" of material 0).
void colorDiamond(GameObject& diamond, const Color& color);

}  // namespace vl
