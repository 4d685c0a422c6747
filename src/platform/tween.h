#pragma once
// Tweens (being written): the engine calls update once per frame.
#include <cstddef>

namespace vl {

class Tweens {
 public:
  void update(float dt) { (void)dt; }
  void clear() {}
  std::size_t size() const { return 0; }
};

}  // namespace vl
