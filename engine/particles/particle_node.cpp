#include "engine/particles/particle_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ref_counted.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"

namespace engine {
namespace {

constexpr uint32_t kSrcAlpha = 770;

// Effects made with no director at hand (tools, tests) count on their own.
uint32_t g_seedWithoutDirector = 1;

uint8_t channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::shared_ptr<Texture> textureOf(const ParticleConfig& config, const std::string& plistName, TextureCache& textures) {
  if (!config.valid) return nullptr;
  if (!config.embeddedPng.empty()) {
    // Bursts are made often: decode an embedded picture once per effect file.
    if (auto cached = textures.find(plistName + "#texture")) return cached;
    std::optional<Image> image =
        decodePng(config.embeddedPng.data(), config.embeddedPng.size(), plistName, textures.maxPictureSide());
    if (image) {
      auto texture = textures.fromImage(plistName + "#texture", std::move(*image));
      texture->setContentScale(static_cast<float>(config.pictureSet));
      return texture;
    }
  }
  if (config.textureFileName.empty()) return nullptr;
  return textures.load(config.textureFileName);
}

}  // namespace

ParticleSystemNode* ParticleSystemNode::create(const std::string& plistName) {
  return makeNode<ParticleSystemNode>(plistName);
}

bool ParticleSystemNode::init() { return init(ParticleConfig{}, nullptr); }

bool ParticleSystemNode::init(const std::string& plistName) {
  // Effects are made by scene code with no director at hand: the one alive
  // keeps the files read so far and the pictures.
  Director* director = Director::current();
  ParticleConfig config = director ? director->particleConfigs().load(plistName) : loadParticleConfigFile(plistName);
  std::shared_ptr<Texture> texture = director ? textureOf(config, plistName, director->textures()) : nullptr;
  init(std::move(config), std::move(texture));
  plistName_ = plistName;
  return true;
}

bool ParticleSystemNode::init(ParticleConfig config, std::shared_ptr<Texture> texture) {
  plistName_ = config.sourceName;
  BlendFunc blend{config.blendSource, config.blendDestination};
  if (blend.src == kSrcAlpha) blend.src = 1;  // colours are already multiplied by alpha
  setBlendFunc(blend);
  setPosition(config.sourcePosition);
  Director* director = Director::current();
  const uint32_t seed = director ? director->nextParticleSeed() : g_seedWithoutDirector++;
  emitter_ = std::make_unique<ParticleEmitter>(std::move(config), seed);
  texture_ = std::move(texture);
  return true;
}

void ParticleSystemNode::syncEmitter() {
  if (emitter_->emitterPosition() != position()) emitter_->setEmitterPosition(position());
}

void ParticleSystemNode::onEnter() {
  Node::onEnter();
  enableFrameUpdate();
}

void ParticleSystemNode::frameUpdate(float dt) {
  syncEmitter();
  emitter_->update(dt);
  if (autoRemove_ && emitter_->isFinished()) removeFromParent();
}

void ParticleSystemNode::draw(Renderer& renderer, const Affine& world) {
  if (!texture_ || emitter_->particleCount() == 0) return;
  syncEmitter();
  const float opacity = this->opacity() / 255.0f;
  const Color3B tint = color();
  for (const Particle& p : emitter_->particles()) {
    const float half = p.size * 0.5f;
    const float radians = -p.rotation * 3.14159265358979f / 180.0f;  // clockwise degrees, as nodes turn
    const float cs = std::cos(radians) * half, sn = std::sin(radians) * half;
    // Corners bl, br, tl, tr of the square turned about the particle's centre.
    const Vec2 corner[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {-cs - sn, -sn + cs}, {cs - sn, sn + cs}};
    const float a = std::clamp(p.color.a, 0.0f, 1.0f) * opacity;
    const uint8_t r = channel(p.color.r * a * tint.r / 255.0f), g = channel(p.color.g * a * tint.g / 255.0f),
                  b = channel(p.color.b * a * tint.b / 255.0f), alpha = channel(a);
    // Loaded pictures keep their top row at v = 0.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
      Vec2 q = world.apply(p.position + corner[i]);
      quad[i] = {q.x, q.y, uv[i][0], uv[i][1], r, g, b, alpha};
    }
    renderer.addQuad(texture_.get(), blendFunc(), quad);
  }
}

}  // namespace engine
