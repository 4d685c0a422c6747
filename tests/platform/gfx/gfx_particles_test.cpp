/*
 * Tests the particle simulation by stepping time by hand and looking at the living particles. Each
 * system is built from settings, started with play() and then moved on by update() in seconds, so
 * results depend on the steps and not on a clock. Emission and life are separate: a system that
 * has stopped emitting still counts as playing while particles remain.
 */
#include <gtest/gtest.h>

#include "platform/gfx/particles.h"

namespace vl::gfx {
namespace {

// Steps until at least the given time has passed; the last step may run slightly over.
void run(ParticleSystem& ps, float seconds, float dt = 1.0f / 60) {
  for (float t = 0; t < seconds; t += dt) ps.update(dt);
}

TEST(GfxParticles, BurstLivesItsLifetimeThenStops) {
  ParticleSettings s;
  s.burstCount = 40;
  s.lifetimeMin = 0.5f;
  s.lifetimeMax = 1.0f;
  s.gravity = {0, -10, 0};
  s.direction = {0, 1, 0};
  s.coneAngle = 0;
  s.speedMin = s.speedMax = 2;
  ParticleSystem ps(s);
  EXPECT_FALSE(ps.isPlaying());
  ps.play();
  // The burst is there as soon as play() returns, before any update.
  ASSERT_EQ(ps.particles().size(), 40u);
  // After 0.1 s gravity has taken the speed from 2 to 2 - 10 * 0.1 = 1, so the particles are still
  // rising.
  ps.update(0.1f);
  for (const Particle& p : ps.particles()) {
    EXPECT_GT(p.position.y, 0);           // launched straight up
    EXPECT_LT(p.velocity.y, 2);           // gravity slows it
    EXPECT_NEAR(p.position.x, 0, 1e-5);   // a zero cone keeps them on the axis
  }
  // Together with the first 0.1 s this makes 1.15 s, past the longest lifetime of 1 s.
  run(ps, 1.05f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_FALSE(ps.isPlaying());
}

TEST(GfxParticles, RateEmitsOverTheDurationAndLoopsUntilStopped) {
  ParticleSettings s;
  s.rate = 100;
  s.duration = 0.5f;
  s.lifetimeMin = s.lifetimeMax = 10;
  s.maxParticles = 1000;
  ParticleSystem once(s);
  once.play();
  run(once, 2.0f);
  // 100 per second over 0.5 s gives 50, and none dies within its 10 s life. The margin of 2 covers
  // where the steps fall at the end of emission.
  EXPECT_NEAR(double(once.particles().size()), 50.0, 2.0);
  EXPECT_FALSE(once.isEmitting());
  EXPECT_TRUE(once.isPlaying());  // emission over, particles still alive

  s.loop = true;
  // Two seconds at this rate would give 200, so the cap of 120 is reached.
  s.maxParticles = 120;
  ParticleSystem looping(s);
  looping.play();
  run(looping, 2.0f);
  EXPECT_TRUE(looping.isEmitting());
  EXPECT_EQ(looping.particles().size(), 120u);  // capped by maxParticles
  // The particles have seconds left to live, so isPlaying() turns false only because the argument
  // true removes them too.
  looping.stop(true);
  EXPECT_FALSE(looping.isPlaying());
}

TEST(GfxParticles, ColorAndSizeFollowTheirCurves) {
  ParticleSettings s;
  s.burstCount = 5;
  s.lifetimeMin = s.lifetimeMax = 1;
  s.sizeMin = s.sizeMax = 2;
  s.endSizeScale = 0;
  s.startColors = {{1, 0, 0, 1}};
  s.colorOverLife = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ParticleSystem ps(s);
  ps.play();
  ps.update(0.5f);
  for (const Particle& p : ps.particles()) {
    // Halfway through life the scale is halfway from 1 to 0, so size 2 becomes 1. The gradient's
    // alpha is 0.5 at the same moment.
    EXPECT_NEAR(p.size, 1, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5, 1e-4);
    EXPECT_EQ(p.color.g, 0);  // start colour times the gradient
  }
  // Same seed, same run.
  ParticleSystem again(s);
  again.play();
  again.update(0.5f);
  EXPECT_EQ(again.particles()[3].rotation, ps.particles()[3].rotation);
}

}  // namespace
}  // namespace vl::gfx
