/*
 * Builds a shoe by hanging model copies under holders and editing their renderers' materials; it
 * keeps no state, so everything lives in the scene tree. Child order links data to mesh: color i
 * goes to child i, and the gem's marker is child 0 of the front's child 0. Material slot 0 is the
 * sub-mesh's own and slot 1 the pattern, which is how later tint and clear calls recognize a
 * patterned sub-mesh.
 */
#include "studio3d/shoe_assembly.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/anim/model_instance.h"

namespace vl {

std::string shoeMeshPath(int category, int item) {
  return "3D/Meshes/" + std::to_string(category) + "/" + std::to_string(item);
}

GameObject& placePartModel(GameObject& holder, int part, int model) {
  return instantiateModel(shoeMeshPath(part, model), holder);
}

void colorSubMeshes(GameObject& model, std::span<const Color> colors) {
  // The shorter list sets the limit: four children with three colors paint children 0 to 2.
  const int n = std::min(model.childCount(), static_cast<int>(colors.size()));
  for (int i = 0; i < n; ++i)
    if (auto* rend = model.child(i)->getComponent<MeshRenderer>()) rend->material().color = colors[i];
}

Material patternLayer(const Material& base, PictureRef texture, const Color& tint) {
  Material layer = base;
  layer.setTexture("_MainTex", std::move(texture));
  layer.setColor("_Color", tint);
  return layer;
}

void layPattern(GameObject& model, const Material& layer, PatternReach reach) {
  // The min gives 0 for a model without children, so child(0) is not asked for.
  const int n = reach == PatternReach::firstSubMesh ? std::min(model.childCount(), 1) : model.childCount();
  for (int i = 0; i < n; ++i) {
    auto* rend = model.child(i)->getComponent<MeshRenderer>();
    if (!rend) continue;
    // Rebuilding the list instead of appending keeps it at two entries however often a pattern is
    // laid.
    rend->materials = {rend->material(), layer};
  }
}

void tintPattern(GameObject& model, const Color& tint) {
  for (const auto& sub : model.children())
    if (auto* rend = sub->getComponent<MeshRenderer>(); rend && rend->materials.size() > 1)
      rend->materials[1].setColor("_Color", tint);
}

void clearPattern(GameObject& model) {
  for (const auto& sub : model.children())
    if (auto* rend = sub->getComponent<MeshRenderer>(); rend && rend->materials.size() > 1) rend->materials.resize(1);
}

GameObject* diamondHolder(GameObject& front) { return front.childCount() > 0 ? front.child(0) : nullptr; }

void moveDiamondToMarker(GameObject& diamond, GameObject& front) {
  GameObject* holder = diamondHolder(front);
  GameObject* marker = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
  // In a holder that had no marker the gem itself is child 0; it then stays where it is.
  if (marker && marker != &diamond) diamond.transform().setPosition(marker->transform().position());
}

void colorDiamond(GameObject& diamond, const Color& color) {
  for (MeshRenderer* rend : diamond.getComponentsInChildren<MeshRenderer>(true)) rend->material().setColor("_Color", color);
}

GameObject* placeDiamond(GameObject& front, int index, const Color& color) {
  GameObject* holder = diamondHolder(front);
  if (!holder) return nullptr;
  GameObject& gem = instantiateModel(shoeMeshPath(kDiamondCategory, index), *holder);
  // The gem joins as the last child, so an existing marker is still child 0 here.
  moveDiamondToMarker(gem, front);
  colorDiamond(gem, color);
  return &gem;
}

}  // namespace vl
