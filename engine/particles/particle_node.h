// A particle effect in the scene graph: owns a ParticleEmitter built from a
// definition file, steps it every frame and draws its live particles.
//
// Placement: the node starts at the definition's source position; the emitter
// follows the node's position (in the parent's space) and the particles are
// drawn in the node's space, so the node's scale, rotation and opacity apply
// to the whole effect. Every particle is one textured quad with the same
// texture and blend function, so an effect costs a single draw call.
//
// Colours reach the renderer premultiplied by alpha, like every texture of
// the engine, so a definition's source factor GL_SRC_ALPHA is drawn as GL_ONE
// (the usual (770, 771) becomes (1, 771)). That is the node's blend function,
// which setBlendFunc may still change.
//
// A missing or broken definition gives an empty node that draws nothing; the
// loader logs why. With auto-remove on, a finished effect (emission over and
// every particle gone) removes itself from its parent.
#pragma once

#include <memory>
#include <string>

#include "engine/particles/particle_emitter.h"
#include "engine/scene/node.h"

namespace engine {

class Texture;

class ParticleSystemNode : public Node {
 public:
  static ParticleSystemNode* create(const std::string& plistName);
  bool init() override;
  bool init(const std::string& plistName);
  // Builds the effect from a config already loaded (tests and tools).
  bool init(ParticleConfig config, std::shared_ptr<Texture> texture);

  void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
  bool autoRemoveOnFinish() const { return autoRemove_; }

  void stopSystem() { emitter_->stopSystem(); }
  void resetSystem() { emitter_->resetSystem(); }
  bool isActive() const { return emitter_->isActive(); }
  bool isFinished() const { return emitter_->isFinished(); }
  size_t particleCount() const { return emitter_->particleCount(); }
  const ParticleEmitter& emitter() const { return *emitter_; }
  void setMovement(ParticleMovement movement) { emitter_->setMovement(movement); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  void onEnter() override;
  void frameUpdate(float dt) override;
  void draw(Renderer& renderer, const Affine& world) override;
  const char* typeName() const override { return "ParticleSystem"; }
  std::string fileName() const override { return plistName_; }

 private:
  void syncEmitter();

  std::string plistName_;
  std::unique_ptr<ParticleEmitter> emitter_;
  std::shared_ptr<Texture> texture_;
  bool autoRemove_ = false;
};

}  // namespace engine
