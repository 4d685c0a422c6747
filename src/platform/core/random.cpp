#include "platform/core/random.h"

#include <chrono>

namespace vl {
namespace {

uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed(uint64_t value) {
  // splitmix64 never yields four zero words, which would stall xoshiro.
  for (uint64_t& word : s_) word = splitmix64(value);
}

uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span of two ints always fits in 32 unsigned bits. Lemire's multiply
  // and reject keeps every value equally likely without a 128-bit type, so
  // 32-bit phones draw the same numbers.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  uint64_t m = static_cast<uint64_t>(next32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(next32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

float Random::range(float min, float max) {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 makes both ends
  // reachable.
  const double unit = static_cast<double>(next() >> 40) / 16777215.0;
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * unit;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  const float result = static_cast<float>(value);
  return result < lo ? lo : (result > hi ? hi : result);
}

Random& random() {
  static Random instance(static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  return instance;
}

void seedRandom(uint64_t seed) { random().seed(seed); }

}  // namespace vl
