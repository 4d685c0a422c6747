/*
 * Simulates particles on the CPU in one vector of live ones. Both play() and update() feed emit(),
 * which gives newborns their random start values; update() then moves, fades and removes the
 * living. It ages existing particles before it emits, so newborns first move on the next call. All
 * randomness comes from one generator state, so the order of draws is part of what makes a run
 * replay.
 */
#include "platform/gfx/particles.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace vl::gfx {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The + 1 gives seed 0 a nonzero state; xorshift can never leave zero.
ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed * 0x9E3779B97F4A7C15ull + 1) {}

// Keeps the top 24 bits of the product, which a float holds exactly, so the result is at least 0
// and below 1.
float ParticleSystem::random01() {
  // xorshift64*: fast, and plenty for where confetti lands.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1u << 24);
}

void ParticleSystem::play() {
  emitting_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  emit(settings_.burstCount);
}

void ParticleSystem::stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

// Blends linearly between the two keys around t and holds the end colours outside them. With keys
// at 0.2 and 0.6, t = 0.3 gives f = 0.25.
glm::vec4 ParticleSystem::colorAt(float t) const {
  const auto& keys = settings_.colorOverLife;
  if (keys.empty()) return glm::vec4(1);
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
      return keys[i - 1].color + (keys[i].color - keys[i - 1].color) * f;
    }
  }
  return keys.back().color;
}

void ParticleSystem::emit(int n) {
  const ParticleSettings& s = settings_;
  // A direction of near zero length cannot be normalized, so it falls back to straight up.
  const glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(s.direction)
                                                          : glm::vec3(0, 1, 0);
  // Two directions perpendicular to the axis for the cone.
  const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  // The helper is switched to X for a near-vertical axis, because a cross product of almost
  // parallel vectors would be close to zero.
  const glm::vec3 u = glm::normalize(glm::cross(axis, helper));
  const glm::vec3 v = glm::cross(axis, u);
  const float cosMax = std::cos(std::clamp(s.coneAngle, 0.0f, 180.0f) * kPi / 180.0f);
  // Once the pool is full the rest of n is dropped, not queued.
  for (int k = 0; k < n && int(particles_.size()) < s.maxParticles; ++k) {
    Particle p;
    p.position = (glm::vec3(random01(), random01(), random01()) - 0.5f) * s.spawnSize;
    // Uniform over the cone's cap of the unit sphere.
    const float cosT = 1.0f - random01() * (1.0f - cosMax);
    // Rounding can push the difference slightly below zero, hence the clamp before the root.
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random01() * 2.0f * kPi;
    const glm::vec3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
    p.velocity = dir * range(s.speedMin, s.speedMax);
    // The floor keeps age / lifetime in update() from dividing by zero.
    p.lifetime = std::max(range(s.lifetimeMin, s.lifetimeMax), 1e-3f);
    p.startSize = p.size = range(s.sizeMin, s.sizeMax);
    p.rotation = random01() * 360.0f;
    p.spin = range(s.spinMin, s.spinMax);
    if (!s.startColors.empty()) {
      const size_t i = std::min(size_t(random01() * float(s.startColors.size())),
                                s.startColors.size() - 1);
      p.startColor = s.startColors[i];
    }
    p.color = p.startColor * colorAt(0);
    particles_.push_back(p);
  }
}

void ParticleSystem::update(float dt) {
  if (!(dt > 0)) return;
  const ParticleSettings& s = settings_;
  // Clamped so a long frame stops a particle instead of reversing it: drag 2 with dt 0.1 keeps
  // 0.8, with dt 0.6 it keeps 0.
  const float keep = s.drag > 0 ? std::max(0.0f, 1.0f - s.drag * dt) : 1.0f;
  // Survivors are copied down over the dead, which keeps their order and needs no second buffer.
  size_t alive = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = (p.velocity + s.gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation = std::fmod(p.rotation + p.spin * dt, 360.0f);
    const float t = p.age / p.lifetime;
    p.size = p.startSize * (1.0f + (s.endSizeScale - 1.0f) * t);
    p.color = p.startColor * colorAt(t);
    particles_[alive++] = p;
  }
  particles_.resize(alive);

  if (!emitting_) return;
  float emitTime = dt;
  cycleTime_ += dt;
  if (cycleTime_ >= s.duration) {
    if (s.loop && s.duration > 0) {
      // A new cycle brings its burst; whatever rate time is left carries on.
      cycleTime_ = std::fmod(cycleTime_, s.duration);
      emit(s.burstCount);
    } else {
      // Only the part of dt inside the cycle emits: duration 1, cycle time 0.9 and dt 0.25 leave
      // 0.1 seconds.
      emitTime = std::max(0.0f, dt - (cycleTime_ - s.duration));
      emitting_ = false;
    }
  }
  if (s.rate > 0) {
    // The fraction carries over between frames: rate 10 with dt 0.25 owes 2.5, so 2 are born now
    // and 3 next time.
    emitDebt_ += s.rate * emitTime;
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
  }
}

}  // namespace vl::gfx
