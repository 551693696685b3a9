// Frame costs of every scene of the game, with each frame finished: the menus
// and the three activities at rest, and the worst frame, a sponge drag over
// the face in the spa. One line per scene and frame shape with the frame time,
// the CPU of all threads per frame, and the counted figures of
// bench/frame_figures.h (four more frames, averaged).
// usage: scene_frames [WxH] [frames]   (no shape: 768x1024, 1080x1920 and 1080x2340)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "bench/frame_figures.h"
#include "bench/frame_timer.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/director.h"
#include "platform/headless/egl_context.h"

using namespace engine;

namespace {

// Resident and peak resident memory of the process, in MB.
void memory(double& rss, double& peak) {
  rss = peak = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      std::sscanf(line, "VmRSS: %lf", &rss);
      std::sscanf(line, "VmHWM: %lf", &peak);
    }
    std::fclose(f);
  }
  rss /= 1024, peak /= 1024;
}

void report(const bench::FrameTimes& t, const bench::FrameFigures& f, size_t textures) {
  double rss, peak;
  memory(rss, peak);
  std::string figures = bench::formatFigures(f);
  // The times go after the scene and the shape, as they always have.
  size_t afterFrame = figures.find(' ', figures.find("frame="));
  std::printf("%s median_ms=%.3f p90_ms=%.3f proc_cpu_ms=%.3f%s textures=%zu rss_mb=%.0f peak_rss_mb=%.0f\n",
              figures.substr(0, afterFrame).c_str(), t.medianMs, t.p90Ms, t.cpuMs, figures.substr(afterFrame).c_str(),
              textures, rss, peak);
  std::fflush(stdout);
}

bool runShape(int w, int h, int frames) {
  auto context = platform::EglContext::create(w, h);
  if (!context) {
    std::fprintf(stderr, "scene_frames: no EGL context\n");
    return false;
  }
  Director director(makeGlesGpuBackend(), nullptr);
  director.setView(w, h, "scene_frames");
  GameApp app;
  director.launch(app);
  auto frame = [&] {
    director.frame(1 / 60.0f);
    director.renderer().gpu().finish();
  };
  int laps = std::getenv("SCENE_LAPS") ? std::atoi(std::getenv("SCENE_LAPS")) : 1;
  for (int lap = 0; lap < laps; ++lap)
    bench::tourScenes(director, 120, frame, [&](const char* name, const std::function<void()>& step) {
      bench::FrameTimes t = bench::timeFrames(5, frames, step);
      bench::FrameFigures f = bench::countFrames(director, name, 4, step);
      report(t, f, director.textures().size());
    });
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int w = 768, h = 1024;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
    std::fprintf(stderr, "usage: scene_frames [WxH] [frames]\n");
    return 1;
  }
  int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  if (!std::getenv("BENCH_DEFAULT_MALLOC")) bench::fixMallocThresholds();
  files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  std::vector<std::pair<int, int>> shapes = {{768, 1024}, {1080, 1920}, {1080, 2340}};
  if (argc > 1) shapes = {{w, h}};
  bool ok = true;
  for (auto [sw, sh] : shapes) {
    ok = runShape(sw, sh, frames) && ok;
    services().releasePool.drain();
  }
  return ok ? 0 : 1;
}
