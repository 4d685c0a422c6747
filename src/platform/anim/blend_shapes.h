#pragma once
// Blend-shape weights of the mesh drawn on an object (a face's mouth and
// eyelids, a box's lid).
//
// Plain data: game code, routines and animation clips write the weights, the
// mesh renderer reads them when it draws the object's morph targets.
//
// Weights run from 0 to 100 (100 = the target's full delta), the scale the
// game's design uses ("blend shape 3 at 100 opens the mouth"). The renderer
// divides by 100 for the mesh, whose own weights run 0..1 (gfx/mesh.h).
// Index i belongs to morph target i of the mesh; `names`, when filled (the
// renderer or the scene builder copies them from the mesh), lets code look a
// target up by name. Writing past the end grows the list with zeros; weights
// are not clamped, as a classic editor also lets them overshoot.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace vl {

class BlendShapes : public Component {
 public:
  std::vector<float> weights;
  std::vector<std::string> names;

  float weight(int index) const {
    return index >= 0 && index < static_cast<int>(weights.size()) ? weights[static_cast<std::size_t>(index)] : 0.0f;
  }
  void setWeight(int index, float value) {
    if (index < 0) return;
    if (index >= static_cast<int>(weights.size())) weights.resize(static_cast<std::size_t>(index) + 1, 0.0f);
    weights[static_cast<std::size_t>(index)] = value;
  }
  // -1 when no target has this name.
  int indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace vl
