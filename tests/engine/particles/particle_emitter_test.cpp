#include "engine/particles/particle_emitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/particles/particle_test_support.h"

namespace {

using engine::EmitterType;
using engine::ParticleConfig;
using engine::ParticleEmitter;
using engine::ParticleMovement;
using engine::Vec2;

// A still, long-lived, endless effect; each test changes what it is about.
ParticleConfig still(int maxParticles = 100, float rate = 10) {
  ParticleConfig c;
  c.valid = true;
  c.maxParticles = maxParticles;
  c.emissionRate = rate;
  c.lifespan = 100;
  c.duration = -1;
  c.speed = 0;
  c.startSize = 8;
  return c;
}

void run(ParticleEmitter& e, float seconds, float step = 1.0f / 64) {
  for (float t = 0; t < seconds - step / 2; t += step) e.update(step);
}

ParticleEmitter::RandomSource always(float v) {
  return [v] { return v; };
}

TEST(ParticleEmitter, EmitsAtTheRateCarryingFractions) {
  struct Case {
    float rate, step;
    int steps;
    size_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {10, 0.1f, 10, 10},         // 0.1 s steps do not lose a particle to rounding
      {30, 1.0f / 60, 60, 30},    // half a particle per frame
      {3, 0.1f, 3, 0},            // 0.9 owed, none yet
      {3, 0.1f, 4, 1},            // the fraction carried over completes one
      {7, 0.25f, 8, 14},
      {25, 2.0f, 1, 50},          // one long frame
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.rate << "/s, " << k.steps << " x " << k.step << " s");
    ParticleEmitter e(still(100, k.rate));
    for (int i = 0; i < k.steps; ++i) e.update(k.step);
    EXPECT_EQ(e.particleCount(), k.expected);
  }
}

TEST(ParticleEmitter, ParticlesBornInALongFrameAreAgedFromTheirBirth) {
  ParticleConfig c = still(100, 10);
  c.angle = 0;
  c.speed = 100;
  ParticleEmitter e(c);
  e.update(1.0f);
  ASSERT_EQ(e.particleCount(), 10u);
  std::vector<float> xs;
  for (const engine::Particle& p : e.particles()) xs.push_back(p.position.x);
  std::sort(xs.begin(), xs.end());
  // Born every 0.1 s at 100 points per second: 0, 10, ... 90 points out.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], 10.0f * i, 1e-3f) << i;
}

TEST(ParticleEmitter, DurationEndsEmissionAndTheBurstFinishesWithItsLastParticle) {
  ParticleConfig c = still(100, 10);
  c.duration = 0.5f;
  c.lifespan = 1;
  ParticleEmitter e(c);
  run(e, 0.5f, 0.05f);
  EXPECT_FALSE(e.isActive());
  EXPECT_EQ(e.particleCount(), 5u);
  run(e, 0.5f, 0.05f);
  EXPECT_EQ(e.particleCount(), 5u) << "no emission after the duration";
  run(e, 0.45f, 0.05f);  // 1.45 s: the particle born at 0.5 s still lives
  EXPECT_FALSE(e.isFinished());
  EXPECT_EQ(e.particleCount(), 1u);
  run(e, 0.1f, 0.05f);
  EXPECT_TRUE(e.isFinished());
  EXPECT_TRUE(e.particles().empty());

  // A single long frame stops emitting at the duration too.
  ParticleEmitter once(c);
  once.update(0.8f);
  EXPECT_EQ(once.particleCount(), 5u);
}

TEST(ParticleEmitter, EndlessEffectKeepsEmittingAsParticlesDie) {
  ParticleConfig c = still(100, 20);
  c.lifespan = 0.5f;
  ParticleEmitter e(c);
  run(e, 30.0f);
  EXPECT_TRUE(e.isActive());
  EXPECT_FALSE(e.isFinished());
  EXPECT_NEAR(double(e.particleCount()), 10.0, 1.0);  // rate x lifespan alive at once
}

TEST(ParticleEmitter, MaxParticlesCapsTheLiveCount) {
  ParticleConfig c = still(5, 100);
  c.lifespan = 1;
  c.startSize = 0;
  c.finishSize = 100;  // size shows age: 10 points per 0.1 s
  ParticleEmitter e(c);
  run(e, 0.5f);
  EXPECT_EQ(e.particleCount(), 5u);
  run(e, 0.6f);  // the first five have died and were replaced
  EXPECT_EQ(e.particleCount(), 5u);
  // The replacements are newborn: a full system does not save up particles
  // to be born "late" and already old.
  for (const engine::Particle& p : e.particles()) EXPECT_LT(p.size, 15.0f);

  // A huge frame neither hangs nor overfills.
  ParticleEmitter big(still(50, 1000));
  big.update(1e6f);
  EXPECT_EQ(big.particleCount(), 50u);
}

TEST(ParticleEmitter, GravityAndAccelerationsMoveParticlesTheRightWay) {
  ParticleConfig falling = still(1, 1000);
  falling.gravity = {30, -100};
  ParticleEmitter e(falling);
  run(e, 1.0f, 1.0f / 256);
  ASSERT_EQ(e.particleCount(), 1u);
  // x = g t^2 / 2 for a particle starting at rest.
  EXPECT_NEAR(e.particles()[0].position.x, 15.0f, 0.5f);
  EXPECT_NEAR(e.particles()[0].position.y, -50.0f, 1.0f);

  // Spawned 10 points right of the origin (variance x random = +1).
  ParticleConfig pushed = still(1, 1000);
  pushed.sourcePositionVariance = {10, 0};
  pushed.radialAccel = 100;
  ParticleEmitter out(pushed, always(1));
  run(out, 0.5f);
  EXPECT_GT(out.particles()[0].position.x, 20.0f);
  EXPECT_NEAR(out.particles()[0].position.y, 0.0f, 1e-3f);

  ParticleConfig spun = pushed;
  spun.radialAccel = 0;
  spun.tangentialAccel = 100;
  ParticleEmitter around(spun, always(1));
  run(around, 0.2f);
  EXPECT_GT(around.particles()[0].position.y, 1.0f) << "anticlockwise for positive tangential";
}

TEST(ParticleEmitter, RadialModeKeepsParticlesOnTheirRadius) {
  ParticleConfig c = still(20, 10);
  c.emitterType = EmitterType::Radial;
  c.maxRadius = 50;
  c.minRadius = 50;
  c.rotatePerSecond = 90;
  c.angle = 0;
  ParticleEmitter e(c);
  for (int i = 0; i < 40; ++i) {
    e.update(0.05f);
    for (const engine::Particle& p : e.particles()) ASSERT_NEAR(p.position.length(), 50.0f, 1e-2f);
  }
  ASSERT_GE(e.particleCount(), 19u);
  // The oldest particle was born at angle 0 at 0.1 s and has turned 1.9 s x 90 degrees.
  const float turned = 171.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(e.particles()[0].position.x, 50.0f * std::cos(turned), 0.05f);
  EXPECT_NEAR(e.particles()[0].position.y, 50.0f * std::sin(turned), 0.05f);

  // The radius runs from maxRadius at birth to minRadius at death.
  c.maxRadius = 100;
  c.minRadius = 0;
  c.lifespan = 2;
  c.maxParticles = 1;
  c.emissionRate = 1000;  // born at once
  ParticleEmitter shrinking(c);
  run(shrinking, 1.0f);
  ASSERT_EQ(shrinking.particleCount(), 1u);
  EXPECT_NEAR(shrinking.particles()[0].position.length(), 50.0f, 1.0f);
}

TEST(ParticleEmitter, SizeColourAndRotationFollowTheLife) {
  ParticleConfig c = still(1, 1000);
  c.lifespan = 2;
  c.startSize = 10;
  c.startSizeVariance = 2;  // with the random source at +1: 12
  c.finishSize = 32;
  c.rotationStart = 0;
  c.rotationEnd = 90;
  c.startColor = {1, 0, 0, 1};
  c.finishColor = {0, 0, 1, 0};
  ParticleEmitter e(c, always(1));
  run(e, 1.0f);
  ASSERT_EQ(e.particleCount(), 1u);
  const engine::Particle& p = e.particles()[0];
  EXPECT_NEAR(p.size, 22.0f, 0.1f);
  EXPECT_NEAR(p.rotation, 45.0f, 0.1f);
  EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
  EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.01f);

  c.finishSize = engine::kSizeSameAsStart;
  ParticleEmitter same(c, always(1));
  run(same, 1.0f);
  EXPECT_NEAR(same.particles()[0].size, 12.0f, 1e-3f);
}

TEST(ParticleEmitter, FreeParticlesStayBehindWhileRelativeOnesFollow) {
  ParticleConfig c = still(10, 1000);
  c.maxParticles = 1;
  ParticleEmitter free(c), relative(c);
  relative.setMovement(ParticleMovement::Relative);
  for (ParticleEmitter* e : {&free, &relative}) {
    e->setEmitterPosition({200, 300});
    e->update(0.01f);
    e->setEmitterPosition({250, 280});
    e->update(0.01f);
  }
  EXPECT_EQ(free.emitterPosition(), Vec2(250, 280));
  ASSERT_EQ(free.particleCount(), 1u);
  ASSERT_EQ(relative.particleCount(), 1u);
  // Particle positions are relative to the emitter's current place.
  EXPECT_NEAR(free.particles()[0].position.x, -50.0f, 1e-3f);
  EXPECT_NEAR(free.particles()[0].position.y, 20.0f, 1e-3f);
  EXPECT_NEAR(relative.particles()[0].position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(relative.particles()[0].position.y, 0.0f, 1e-3f);

  // An emitter starts where its definition places it.
  c.sourcePosition = {160, 240};
  EXPECT_EQ(ParticleEmitter(c).emitterPosition(), Vec2(160, 240));
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
  ParticleConfig c = still(200, 50);
  c.lifespan = 3;
  c.lifespanVariance = 1;
  c.speed = 60;
  c.speedVariance = 40;
  c.angleVariance = 180;
  c.startSizeVariance = 4;
  c.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
  c.gravity = {0, -20};
  auto snapshot = [&c](uint32_t seed) {
    ParticleEmitter e(c, seed);
    run(e, 2.0f);
    std::vector<float> values;
    for (const engine::Particle& p : e.particles()) {
      values.insert(values.end(), {p.position.x, p.position.y, p.size, p.color.r, p.color.g});
    }
    return values;
  };
  const std::vector<float> first = snapshot(7);
  ASSERT_GT(first.size(), 400u);
  EXPECT_EQ(first, snapshot(7));
  EXPECT_NE(first, snapshot(8));
}

TEST(ParticleEmitter, StopResetAndEmptyConfigs) {
  ParticleEmitter e(still(100, 10));
  run(e, 1.0f);
  e.stopSystem();
  EXPECT_FALSE(e.isActive());
  run(e, 1.0f);
  EXPECT_EQ(e.particleCount(), 10u) << "stopping keeps live particles";
  EXPECT_FALSE(e.isFinished());
  e.resetSystem();
  EXPECT_TRUE(e.isActive());
  EXPECT_EQ(e.particleCount(), 0u);
  run(e, 0.5f);
  EXPECT_EQ(e.particleCount(), 5u);

  // What a refused file gives: nothing, and finished at once so a burst
  // made from it is removed.
  particles_test::ParticleLog log;
  ParticleEmitter broken(engine::loadParticleConfig("not a plist", "broken.plist"));
  run(broken, 1.0f);
  EXPECT_EQ(broken.particleCount(), 0u);
  EXPECT_TRUE(broken.isFinished());

  // Frame times that make no sense are ignored.
  ParticleEmitter guarded(still(100, 10));
  for (float dt : {-1.0f, 0.0f, NAN, INFINITY}) guarded.update(dt);
  EXPECT_EQ(guarded.particleCount(), 0u);
}

}  // namespace
