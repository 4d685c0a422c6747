#pragma once
// Milliseconds of the steady clock since `start`: how the engine times its
// frame phases, the renderer its GL calls, and budgets their loops.
#include <chrono>

namespace vl {

inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vl
