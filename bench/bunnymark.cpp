// The sprite peer's scene through the engine, 768x1024 headless, the frame
// finished before the next starts. BENCH_SHORTCUTS=0 turns the renderer's
// shortcuts off: whole quads, all blended, sampled linearly. That is more than
// the peer does: SDL_Renderer samples nearest unless asked otherwise, and its
// window has no alpha channel where ours has one.
// usage: bunnymark N [frames]
#include <cstdio>
#include <cstdlib>

#include "bench/bunny_scene.h"
#include "bench/frame_timer.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"
#include "platform/headless/egl_context.h"

using namespace engine;

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (!std::getenv("BENCH_DEFAULT_MALLOC")) bench::fixMallocThresholds();
  auto context = platform::EglContext::create(bench::BunnyScene::kW, bench::BunnyScene::kH);
  if (!context) {
    std::fprintf(stderr, "bunnymark: no EGL context\n");
    return 1;
  }
  {
    Director director(makeGlesGpuBackend(), nullptr);
    const char* shortcuts = std::getenv("BENCH_SHORTCUTS");
    director.renderer().setShortcuts(!shortcuts || std::atoi(shortcuts) != 0);
    bench::BunnyScene bunnies(director, n);
    bench::FrameTimes t = bench::timeFrames(30, frames, [&] {
      bunnies.step();
      director.renderer().gpu().finish();
    });
    const RenderStats& s = director.renderer().stats();
    std::printf(
        "engine N=%d shortcuts=%d frames=%d median_ms=%.3f p90_ms=%.3f fps_median=%.1f proc_cpu_ms=%.3f "
        "main_cpu_ms=%.3f draw_calls=%d\n",
        n, director.renderer().shortcuts() ? 1 : 0, frames, t.medianMs, t.p90Ms, 1000.0 / t.medianMs, t.cpuMs,
        t.mainCpuMs, s.drawCalls);
  }
  services().releasePool.drain();
  return 0;
}
