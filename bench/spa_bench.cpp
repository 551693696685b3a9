// The spa's costs on a real GL context: one 300-unit sponge move (301 erase
// stamps, each followed by the foam mask) with the mask clipped to the pixels
// it can still change and drawn whole, a frame with the spa running, and the
// raw fill cost of the same pixels sent straight to the backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/game_state.h"
#include "bench/raw_fill.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/render_texture.h"
#include "platform/headless/egl_context.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

std::string assetRoot() { return std::string(SALON_SOURCE_DIR) + "/assets"; }

struct SpaOnGl {
  std::unique_ptr<platform::EglContext> context = platform::EglContext::create(768, 1024);
  std::unique_ptr<Director> director;
  Spa* spa = nullptr;

  SpaOnGl() {
    if (!context) return;
    resetSharedGameState();
    files().setAssetRoot(assetRoot());
    director = std::make_unique<Director>(makeGlesGpuBackend(), nullptr);
    director->setView(768, 1024, "bench");
    director->setDesignResolution({768, 1024});
    Scene* scene = Spa::createScene();
    spa = static_cast<Spa*>(scene->children().front());
    director->runWithScene(scene);
    for (int i = 0; i < 40; ++i) director->frame(1 / 60.0f);
  }
  ~SpaOnGl() {
    director.reset();
    services().releasePool.drain();
  }
  // Design points, bottom-left origin, to frame pixels.
  Vec2 px(float x, float y) const { return {x, 1024 - y}; }
  void finish() { director->renderer().gpu().finish(); }
};

void spongeMove(benchmark::State& state, bool clipping) {
  SpaOnGl gl;
  if (!gl.spa) {
    state.SkipWithError("no EGL context");
    return;
  }
  gl.spa->eraser.setClipping(clipping);
  gl.director->touchDown(0, gl.px(170, 230));
  gl.director->touchMove(0, gl.px(230, 560));
  gl.finish();
  bool right = true;
  for (auto _ : state) {
    // Across the cheeks and back: 300 units per move.
    gl.director->touchMove(0, gl.px(right ? 530.0f : 230.0f, 560));
    gl.finish();
    right = !right;
  }
  const paint::EraseCanvas::Stats& s = gl.spa->eraser.stats();
  state.counters["masks_clipped"] =
      benchmark::Counter(static_cast<double>(s.clipped), benchmark::Counter::kAvgIterations);
  state.counters["masks_whole"] = benchmark::Counter(static_cast<double>(s.whole), benchmark::Counter::kAvgIterations);
  gl.director->touchUp(0, gl.px(230, 560));
}

void BM_SpongeMove300_ClippedMask(benchmark::State& state) { spongeMove(state, true); }
void BM_SpongeMove300_WholeMask(benchmark::State& state) { spongeMove(state, false); }

void BM_SpaFrame(benchmark::State& state) {
  SpaOnGl gl;
  if (!gl.spa) {
    state.SkipWithError("no EGL context");
    return;
  }
  for (auto _ : state) {
    gl.director->renderer().resetStats();
    gl.director->frame(1 / 60.0f);
    gl.finish();
  }
  state.counters["draw_calls"] = gl.director->renderer().stats().drawCalls;
}

// The pixels of the whole-mask move, sent straight to the backend: 301
// stamps of 100 x 100 and 301 foam masks of 340 x 500, no scene, no recording.
void BM_SpaRawFillSamePixels(benchmark::State& state) {
  SpaOnGl gl;
  if (!gl.spa) {
    state.SkipWithError("no EGL context");
    return;
  }
  bench::rawFill(state, *gl.director, "Brush_100.png", {180, 510, 100, 100}, "sop_mask.png", {210, 360, 340, 500}, 301);
}

}  // namespace

BENCHMARK(BM_SpongeMove300_ClippedMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpongeMove300_WholeMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaRawFillSamePixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMillisecond);
