#pragma once
// A small CPU particle system for confetti, sparkles and puffs.
//
// Model
//   A ParticleSystem owns its settings and its live particles. play() starts
//   a cycle: `burstCount` particles at once, plus `rate` per second for
//   `duration` seconds; with `loop` the cycle repeats until stop(). Each
//   particle starts at the emitter (anywhere in a box of `spawnSize`),
//   leaves along `direction` within a cone of `coneAngle` degrees at a speed
//   in [speedMin, speedMax], falls with `gravity`, slows with `drag`, spins
//   at [spinMin, spinMax] degrees a second and dies after its lifetime.
//   Colour = one of `startColors` (picked per particle, white when empty)
//   times the colour-over-life gradient; size = a start size in
//   [sizeMin, sizeMax] times a linear ramp to `endSizeScale`.
//
// Space
//   Positions are in the emitter's own space; the renderer draws them with
//   the emitter's transform (renderer.h, drawParticles), as camera-facing
//   quads in 3D or flat in the XY plane for 2D and UI. A moving emitter
//   therefore carries its particles with it, which suits UI effects.
//
// Time and randomness: update(dt) advances by dt seconds (call it once a
// frame with the frame's delta; dt <= 0 does nothing). Every system has its
// own seeded generator, so a run replays the same.
//
// No GL, no allocation per frame once the pool has grown to maxParticles.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vl::gfx {

struct ColorKey {
  float time = 0;  // 0 at birth, 1 at death
  glm::vec4 color{1};
};

struct ParticleSettings {
  int burstCount = 0;
  float rate = 0;         // particles a second during `duration`
  float duration = 1;     // seconds of one cycle
  bool loop = false;
  int maxParticles = 256;

  float lifetimeMin = 1, lifetimeMax = 1;
  float speedMin = 1, speedMax = 1;
  glm::vec3 direction{0, 1, 0};
  float coneAngle = 30;   // half angle, degrees; 180 emits in every direction
  glm::vec3 spawnSize{0}; // box around the emitter's origin
  glm::vec3 gravity{0};
  float drag = 0;         // fraction of speed lost a second

  float sizeMin = 0.1f, sizeMax = 0.1f;
  float endSizeScale = 1;
  float spinMin = 0, spinMax = 0;  // degrees a second
  float aspect = 1;                // width / height of each quad (confetti strips > 1)

  std::vector<glm::vec4> startColors;
  std::vector<ColorKey> colorOverLife;  // sorted by time; empty = white

  uint32_t seed = 1;
};

struct Particle {
  glm::vec3 position{0};
  glm::vec3 velocity{0};
  glm::vec4 startColor{1};
  glm::vec4 color{1};     // current, after colour over life
  float age = 0;
  float lifetime = 1;
  float startSize = 0.1f;
  float size = 0.1f;      // current height of the quad
  float rotation = 0;     // degrees
  float spin = 0;
};

class ParticleSystem {
 public:
  explicit ParticleSystem(ParticleSettings settings = {});

  // Starts a new cycle (restarting one in progress); live particles stay.
  void play();
  // Stops emitting; with `clear` the live particles vanish too.
  void stop(bool clear = false);
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }

  void update(float dt);
  // Emits n particles now, whether playing or not.
  void emit(int n);

  std::span<const Particle> particles() const { return particles_; }
  const ParticleSettings& settings() const { return settings_; }
  // Changes apply to particles born afterwards.
  ParticleSettings& settings() { return settings_; }

 private:
  float random01();
  float range(float lo, float hi) { return lo + (hi - lo) * random01(); }
  glm::vec4 colorAt(float t) const;

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  uint64_t rng_;
};

}  // namespace vl::gfx
