// Engines for in-process tests: one on the null backend (no GL needed) and
// one on a real off-screen OpenGL ES context.
#pragma once

#include <memory>

#include "engine/core/ref_counted.h"
#include "engine/scene/director.h"
#include "platform/headless/egl_context.h"

namespace testing_support {

struct NullEngine {
  explicit NullEngine(int w = 768, int h = 1024) : director(engine::makeNullGpuBackend(), nullptr) {
    director.setView(w, h, "test");
    director.setDesignResolution({768, 1024});
  }
  ~NullEngine() { engine::services().releasePool.drain(); }
  engine::Director director;
};

struct GlEngine {
  explicit GlEngine(int w = 768, int h = 1024) : context(platform::EglContext::create(w, h)) {
    if (context) {
      director = std::make_unique<engine::Director>(engine::makeGlesGpuBackend(), nullptr);
      director->setView(w, h, "test");
      director->setDesignResolution({static_cast<float>(w), static_cast<float>(h)});
    }
  }
  ~GlEngine() {
    director.reset();
    engine::services().releasePool.drain();
  }
  std::unique_ptr<platform::EglContext> context;
  std::unique_ptr<engine::Director> director;
};

}  // namespace testing_support
