#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// Absorbs rounding in the emission count, so that 0.1 s at 10 per second
// really yields one particle.
constexpr double kCountSlack = 1e-9;

float lerp(float a, float b, float t) { return a + (b - a) * t; }
float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

uint32_t mixSeed(uint32_t seed) {
  // splitmix32 finaliser: nearby seeds give unrelated streams, and the
  // xorshift state must not be zero.
  uint32_t z = seed + 0x9E3779B9u;
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  z ^= z >> 16;
  return z ? z : 0x6D2B79F5u;
}

// Keeps a hand-made config inside the ranges the loader guarantees.
ParticleConfig sanitized(ParticleConfig c) {
  c.maxParticles = std::clamp(c.maxParticles, 0, kMaxParticlesLimit);
  if (!std::isfinite(c.emissionRate) || c.emissionRate < 0) c.emissionRate = 0;
  if (!std::isfinite(c.duration) || c.duration < 0) c.duration = -1;
  return c;
}

}  // namespace

ParticleEmitter::ParticleEmitter(ParticleConfig config, uint32_t seed)
    : config_(sanitized(std::move(config))), rngState_(mixSeed(seed)) {
  emitterPosition_ = config_.sourcePosition;
  states_.reserve(static_cast<size_t>(config_.maxParticles));
  active_ = canEmit();
}

ParticleEmitter::ParticleEmitter(ParticleConfig config, RandomSource random) : ParticleEmitter(std::move(config), 1u) {
  randomSource_ = std::move(random);
}

float ParticleEmitter::random() {
  if (randomSource_) {
    float v = randomSource_();
    return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
  }
  // xorshift32: tiny, and the same sequence on every platform.
  rngState_ ^= rngState_ << 13;
  rngState_ ^= rngState_ >> 17;
  rngState_ ^= rngState_ << 5;
  return static_cast<float>(rngState_ >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

bool ParticleEmitter::canEmit() const { return config_.maxParticles > 0 && config_.emissionRate > 0; }

void ParticleEmitter::stopSystem() {
  active_ = false;
  emitPending_ = 0;
}

void ParticleEmitter::resetSystem() {
  states_.clear();
  views_.clear();
  elapsed_ = 0;
  emitPending_ = 0;
  active_ = canEmit();
}

void ParticleEmitter::setEmitterPosition(Vec2 position) {
  if (movement_ == ParticleMovement::Relative) {
    Vec2 delta = position - emitterPosition_;
    for (State& s : states_) s.origin = s.origin + delta;
  }
  emitterPosition_ = position;
  refreshViews();
}

void ParticleEmitter::update(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;

  // Older particles first, keeping their order (it is the drawing order).
  size_t kept = 0;
  for (State& s : states_) {
    if (advance(s, dt)) states_[kept++] = s;
  }
  states_.resize(kept);

  double window = 0;  // the part of this frame in which emission runs
  if (active_) {
    window = dt;
    if (config_.duration >= 0) window = std::clamp(config_.duration - elapsed_, 0.0, double(dt));
  }
  emit(window, dt);

  elapsed_ += dt;
  if (active_ && config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
  refreshViews();
}

// Emission happens in the first `window` seconds of a frame of `dt` seconds;
// each new particle is aged by the time left after its birth, so a long frame
// gives the same picture as many short ones.
void ParticleEmitter::emit(double window, float dt) {
  if (!active_ || window <= 0) return;
  const double rate = config_.emissionRate;
  const size_t cap = static_cast<size_t>(config_.maxParticles);
  emitPending_ += window * rate;
  // Particles owed from longer ago than the longest life would be dead by the
  // end of the frame: skip them, which keeps the loop short after a long frame.
  const double longestLife = double(config_.lifespan) + std::fabs(config_.lifespanVariance);
  const double stillAlive = (longestLife - (dt - window)) * rate;
  if (emitPending_ - stillAlive >= 1.0) {
    emitPending_ = std::max(0.0, emitPending_ - std::floor(emitPending_ - stillAlive));
  }

  // Births are oldest first, so when the cap is reached the later ones wait.
  // The budget only matters for absurd settings where most die unborn.
  size_t budget = 4 * cap + 16;
  while (emitPending_ + kCountSlack >= 1.0 && states_.size() < cap && budget-- > 0) {
    emitPending_ = std::max(0.0, emitPending_ - 1.0);
    float remaining = static_cast<float>((dt - window) + emitPending_ / rate);
    State s = spawn();
    if (s.life <= 0) continue;
    if (remaining > 0 && !advance(s, remaining)) continue;  // born and gone within this frame
    states_.push_back(s);
  }
  // A full system does not save up particles for later.
  if (states_.size() >= cap) emitPending_ -= std::floor(emitPending_);
}

ParticleEmitter::State ParticleEmitter::spawn() {
  const ParticleConfig& c = config_;
  State s;
  s.origin = emitterPosition_;
  const float spreadX = c.sourcePositionVariance.x * random();
  const float spreadY = c.sourcePositionVariance.y * random();
  const Vec2 spread{spreadX, spreadY};

  s.life = std::max(0.0f, c.lifespan + c.lifespanVariance * random());
  s.startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random());
  s.endSize =
      c.finishSize == kSizeSameAsStart ? s.startSize : std::max(0.0f, c.finishSize + c.finishSizeVariance * random());
  s.startRotation = c.rotationStart + c.rotationStartVariance * random();
  s.endRotation = c.rotationEnd + c.rotationEndVariance * random();

  auto colour = [this](Color4F base, Color4F spreadBy) {
    Color4F out;
    out.r = unit(base.r + spreadBy.r * random());
    out.g = unit(base.g + spreadBy.g * random());
    out.b = unit(base.b + spreadBy.b * random());
    out.a = unit(base.a + spreadBy.a * random());
    return out;
  };
  s.startColor = colour(c.startColor, c.startColorVariance);
  s.endColor = colour(c.finishColor, c.finishColorVariance);

  const float direction = (c.angle + c.angleVariance * random()) * kDegreesToRadians;
  if (c.emitterType == EmitterType::Gravity) {
    const float speed = c.speed + c.speedVariance * random();
    s.velocity = Vec2{std::cos(direction), std::sin(direction)} * speed;
    s.radialAccel = c.radialAccel + c.radialAccelVariance * random();
    s.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random();
    s.offset = spread;
  } else {
    s.angle = direction;
    s.startRadius = c.maxRadius + c.maxRadiusVariance * random();
    s.endRadius = c.minRadius + c.minRadiusVariance * random();
    s.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVariance * random();
    s.centre = spread;
    s.offset = spread + Vec2{std::cos(direction), std::sin(direction)} * s.startRadius;
  }
  return s;
}

bool ParticleEmitter::advance(State& s, float h) const {
  s.age += h;
  if (s.age >= s.life) return false;
  if (config_.emitterType == EmitterType::Gravity) {
    // Radial and tangential pulls are taken about the emission origin.
    Vec2 radial;
    float distance = s.offset.length();
    if (distance > 0) radial = s.offset * (1.0f / distance);
    const Vec2 tangential{-radial.y, radial.x};
    const Vec2 accel = radial * s.radialAccel + tangential * s.tangentialAccel + config_.gravity;
    s.velocity = s.velocity + accel * h;
    s.offset = s.offset + s.velocity * h;
  } else {
    s.angle += s.degreesPerSecond * kDegreesToRadians * h;
    const float radius = lerp(s.startRadius, s.endRadius, s.age / s.life);
    s.offset = s.centre + Vec2{std::cos(s.angle), std::sin(s.angle)} * radius;
  }
  return true;
}

Particle ParticleEmitter::view(const State& s) const {
  const float t = s.age / s.life;
  Particle p;
  p.position = (s.origin - emitterPosition_) + s.offset;
  p.size = std::max(0.0f, lerp(s.startSize, s.endSize, t));
  p.rotation = lerp(s.startRotation, s.endRotation, t);
  p.color = {lerp(s.startColor.r, s.endColor.r, t), lerp(s.startColor.g, s.endColor.g, t),
             lerp(s.startColor.b, s.endColor.b, t), lerp(s.startColor.a, s.endColor.a, t)};
  return p;
}

void ParticleEmitter::refreshViews() {
  views_.resize(states_.size());
  for (size_t i = 0; i < states_.size(); ++i) views_[i] = view(states_[i]);
}

}  // namespace engine
