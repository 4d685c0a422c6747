#pragma once
// Seeded random numbers: the same seed gives the same numbers on every
// platform and standard library.
//
// The generator is xoshiro256** seeded through splitmix64, and the mapping to
// ranges is our own (standard distributions differ between libraries, which
// would make a recorded run with `--seed N` play differently elsewhere).
//
// Rules of use:
// - `vl::random()` is the process-wide generator every game system draws from.
//   It starts from a seed taken from the clock; `vl::seedRandom(n)` (the app's
//   `--seed N`) makes a run repeatable. Draw from it on the frame thread only.
// - Give a system its own `vl::Random` when its numbers must not depend on
//   what other systems drew before it.
#include <cstdint>

namespace vl {

class Random {
 public:
  explicit Random(uint64_t seedValue = 0) { seed(seedValue); }

  // Restarts the sequence: equal seeds give equal sequences.
  void seed(uint64_t value);

  // Next raw 64 bits.
  uint64_t next();

  // A whole number in [minInclusive, maxExclusive), every value equally
  // likely. An empty range (max <= min) gives min.
  int range(int minInclusive, int maxExclusive);

  // A float in [min, max], both ends included. If max < min the roles swap,
  // so the result always lies between the two.
  float range(float min, float max);

 private:
  uint32_t next32() { return static_cast<uint32_t>(next() >> 32); }
  uint64_t s_[4] = {};
};

// The process-wide generator.
Random& random();

// Reseeds the process-wide generator.
void seedRandom(uint64_t seed);

}  // namespace vl
