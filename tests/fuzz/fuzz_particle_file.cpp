// A particle definition from untrusted bytes: the property-list reader and
// the loader behind it, embedded texture included; then the effect a valid
// one makes runs for a few frames in a scene on the null backend, drawn
// every frame, with one long frame among them (a stall the emitter catches
// up on).
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/ref_counted.h"
#include "engine/particles/particle_config.h"
#include "engine/particles/particle_node.h"
#include "engine/particles/plist_reader.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

struct Stage {
  engine::Director director{engine::makeNullGpuBackend(), nullptr};
  engine::Scene* scene = nullptr;
  std::shared_ptr<engine::Texture> dot;
  Stage() {
    engine::setLogToStderr(false);
    director.setView(768, 1024, "fuzz");
    scene = engine::Scene::create();
    director.runWithScene(scene);
    engine::Image white{1, 1, false, {255, 255, 255, 255}};
    dot = director.textures().fromImage("fuzz-dot", std::move(white));
  }
};

void run(engine::ParticleConfig config) {
  static Stage& stage = *new Stage;  // lives to the end of the run
  const int most = config.maxParticles;
  auto* effect = engine::makeNode<engine::ParticleSystemNode>();
  effect->init(std::move(config), stage.dot);
  stage.scene->addChild(effect);
  for (float dt : {1 / 60.0f, 1 / 60.0f, 1 / 60.0f, 0.5f, 1 / 60.0f, 1 / 60.0f, 1 / 30.0f, 1 / 60.0f}) {
    stage.director.frame(dt);
    if (effect->particleCount() > static_cast<size_t>(most)) std::abort();
    for (const engine::Particle& p : effect->emitter().particles())
      if (!(p.size >= 0)) std::abort();  // a quad of no size at worst, never a negative or NaN one
  }
  effect->removeFromParent();
  engine::services().releasePool.drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::setLogToStderr(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::particles::plist::ReadResult read = engine::particles::plist::readDict(text);
  if (!read.ok && read.error.empty()) std::abort();  // a refusal always says why
  engine::ParticleConfig config = engine::loadParticleConfig(text, "fuzz.plist");
  if (config.valid != read.ok && config.valid) std::abort();
  if (config.maxParticles < 0 || config.maxParticles > engine::kMaxParticlesLimit) std::abort();
  if (config.valid) run(std::move(config));
  return 0;
}
