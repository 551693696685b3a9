// The bunnymark in the browser: the same scene on a 768x1024 WebGL canvas,
// each frame finished by a one-pixel read (which waits for the GPU process),
// one line printed like the native bunnymark's.
// bunnymark.html?n=N&frames=F
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bunny_scene.h"
#include "bench/frame_timer.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"

using namespace engine;

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 120;
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.alpha = EM_FALSE;
  attrs.depth = EM_FALSE;
  attrs.stencil = EM_FALSE;
  attrs.antialias = EM_FALSE;
  attrs.majorVersion = 1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
  if (context <= 0) {
    std::printf("bunnymark: no WebGL context\n");
    return 1;
  }
  emscripten_webgl_make_context_current(context);
  {
    Director director(makeGlesGpuBackend(), nullptr);
    bench::BunnyScene bunnies(director, n);
    bench::FrameTimes t = bench::timeFrames(30, frames, [&] {
      bunnies.step();
      director.renderer().gpu().readPixels(0, 0, 1, 1);
    });
    const RenderStats& s = director.renderer().stats();
    std::printf("browser N=%d frames=%d median_ms=%.3f p90_ms=%.3f fps_median=%.1f draw_calls=%d\n", n, frames,
                t.medianMs, t.p90Ms, 1000.0 / t.medianMs, s.drawCalls);
  }
  services().releasePool.drain();
  return 0;
}
