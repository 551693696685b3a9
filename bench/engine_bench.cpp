// Engine costs: a frame of a 100-sprite scene (CPU time, draw calls), the
// engine's share of a 10k- and a 50k-sprite bunnymark frame, and a
// canvas receiving 300 erase stamps each followed by a 400x400 mask draw,
// beside the raw fill cost of the same pixels sent straight to the backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bunny_scene.h"
#include "bench/raw_fill.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/render_texture.h"
#include "engine/scene/sprite.h"
#include "platform/headless/egl_context.h"

using namespace engine;

namespace {

Image solid(int w, int h, uint8_t a) {
  Image img{w, h, false, {}};
  img.pixels.assign(static_cast<size_t>(w) * h * 4, a);
  return img;
}

struct Gl {
  std::unique_ptr<platform::EglContext> context = platform::EglContext::create(768, 1024);
  std::unique_ptr<Director> director;
  explicit Gl(bool real) {
    director = std::make_unique<Director>(real && context ? makeGlesGpuBackend() : makeNullGpuBackend(), nullptr);
    director->setView(768, 1024, "bench");
    director->setDesignResolution({768, 1024});
    director->textures().fromImage("a.png", solid(64, 64, 255));
    director->textures().fromImage("b.png", solid(32, 32, 255));
    director->textures().fromImage("stamp.png", solid(20, 20, 255));
    director->textures().fromImage("mask.png", solid(400, 400, 255));
  }
  ~Gl() {
    director.reset();
    services().releasePool.drain();
  }
};

void sceneFrame(benchmark::State& state, bool real) {
  Gl gl(real);
  Scene* scene = Scene::create();
  // Two pictures interleaved in runs of ten, as a screen of pictures and buttons.
  for (int i = 0; i < 100; ++i) {
    Sprite* s = Sprite::create((i / 10) % 2 ? "a.png" : "b.png");
    s->setPosition(static_cast<float>(i * 7 % 768), static_cast<float>(i * 13 % 1024));
    scene->addChild(s, 0);
  }
  gl.director->runWithScene(scene);
  for (auto _ : state) {
    gl.director->frame(1 / 60.0f);
    if (real) gl.director->renderer().gpu().finish();
  }
  state.counters["draw_calls"] = gl.director->renderer().stats().drawCalls;
}

void BM_Frame100Sprites_EngineCpu(benchmark::State& state) { sceneFrame(state, false); }
void BM_Frame100Sprites_Gles(benchmark::State& state) { sceneFrame(state, true); }

// The engine's own share of a bunnymark frame: N sprites moved, visited,
// queued and handed to a backend that draws nothing. At 50k the per-sprite
// cost shows apart from the frame's fixed one.
void bunnyFrame(benchmark::State& state, int n) {
  {
    Director director(makeNullGpuBackend(), nullptr);
    bench::BunnyScene bunnies(director, n);
    for (auto _ : state) bunnies.step();
    state.counters["draw_calls"] = director.renderer().stats().drawCalls;
  }
  services().releasePool.drain();
}

void BM_BunnyFrame10k_EngineCpu(benchmark::State& state) { bunnyFrame(state, 10000); }
void BM_BunnyFrame50k_EngineCpu(benchmark::State& state) { bunnyFrame(state, 50000); }

void BM_Canvas300StampsWithMask(benchmark::State& state) {
  Gl gl(true);
  if (!gl.context) {
    state.SkipWithError("no EGL context");
    return;
  }
  RenderTexture* canvas = RenderTexture::create(768, 1024);
  canvas->retain();
  Sprite* mask = Sprite::create("mask.png");
  mask->retain();
  mask->setPosition(384, 512);
  mask->setBlendFunc(blend::kMask);
  for (auto _ : state) {
    canvas->begin();
    for (int i = 0; i < 300; ++i) {
      Sprite* stamp = Sprite::create("stamp.png");
      stamp->setPosition(234.0f + i, 400);
      stamp->setBlendFunc(blend::kErase);
      canvas->drawNode(stamp);
      canvas->drawNode(mask);
    }
    canvas->end();
    gl.director->flush();
    gl.director->renderer().gpu().finish();
    services().releasePool.drain();
  }
  state.counters["draw_calls"] = gl.director->renderer().stats().drawCalls / state.iterations();
  mask->release();
  canvas->release();
}

// The same 600 quads (300 stamps, 300 masks) sent straight to the backend.
void BM_RawFillSamePixels(benchmark::State& state) {
  Gl gl(true);
  if (!gl.context) {
    state.SkipWithError("no EGL context");
    return;
  }
  bench::rawFill(state, *gl.director, "stamp.png", {224, 390, 20, 20}, "mask.png", {184, 312, 400, 400}, 300);
}

}  // namespace

BENCHMARK(BM_Frame100Sprites_EngineCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame100Sprites_Gles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BunnyFrame10k_EngineCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BunnyFrame50k_EngineCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Canvas300StampsWithMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawFillSamePixels)->Unit(benchmark::kMillisecond);
