// Frame costs of every scene of the game, with each frame finished: the menus
// and the three activities at rest, and the worst frame, a sponge drag over
// the face in the spa. One line per scene with the frame time, the CPU of all
// threads per frame, and the draw calls and quads of the last frame.
// usage: scene_frames [WxH] [frames]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/game_state.h"
#include "app/navigation.h"
#include "bench/frame_timer.h"
#include "engine/core/file_system.h"
#include "engine/core/ref_counted.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "platform/headless/egl_context.h"
#include "scenes/spa/spa.h"

using namespace engine;

namespace {

struct SceneCase {
  const char* name;
  Destination to;
};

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

void report(const char* name, int w, int h, const bench::FrameTimes& t, const RenderStats& s, size_t textures) {
  double rss, peak;
  memory(rss, peak);
  std::printf(
      "scene=%s frame=%dx%d median_ms=%.3f p90_ms=%.3f proc_cpu_ms=%.3f draw_calls=%d quads=%d textures=%zu "
      "rss_mb=%.0f peak_rss_mb=%.0f\n",
      name, w, h, t.medianMs, t.p90Ms, t.cpuMs, s.drawCalls, s.quads, textures, rss, peak);
  std::fflush(stdout);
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
  auto context = platform::EglContext::create(w, h);
  if (!context) {
    std::fprintf(stderr, "scene_frames: no EGL context\n");
    return 1;
  }
  files().setAssetRoot(std::string(SALON_SOURCE_DIR) + "/assets");
  {
    Director director(makeGlesGpuBackend(), nullptr);
    director.setView(w, h, "scene_frames");
    GameApp app;
    director.launch(app);
    auto frame = [&] {
      director.frame(1 / 60.0f);
      director.renderer().gpu().finish();
    };
    const SceneCase cases[] = {
        {"main", Destination::Title},    {"selection", Destination::Selection}, {"spa", Destination::Spa},
        {"makeup", Destination::MakeUp}, {"dressup", Destination::DressUp},
    };
    int laps = std::getenv("SCENE_LAPS") ? std::atoi(std::getenv("SCENE_LAPS")) : 1;
    for (int lap = 0; lap < laps; ++lap)
      for (const SceneCase& c : cases) {
        director.replaceScene(buildScene(c.to));
        director.applyPendingScene();
        // Past the entry animations.
        for (int i = 0; i < 120; ++i) frame();
        bench::FrameTimes t = bench::timeFrames(5, frames, frame);
        report(c.name, w, h, t, director.renderer().stats(), director.textures().size());
      }

    // The sponge over the cheeks, 30 points a frame, as a fast finger.
    director.replaceScene(buildScene(Destination::Spa));
    director.applyPendingScene();
    for (int i = 0; i < 120; ++i) frame();
    Spa* spa = static_cast<Spa*>(director.runningScene()->children().front());
    auto toFrame = [&](float x, float y) { return director.viewToFrame({x, y}); };
    Vec2 rest = director.convertToView(spa->sponge->convertToWorldSpace(
        {spa->sponge->contentSize().width / 2, spa->sponge->contentSize().height / 2}));
    director.touchDown(0, director.viewToFrame(rest));
    director.touchMove(0, toFrame(272, 454));
    frame();
    float x = 272, dx = 30;
    bench::FrameTimes t = bench::timeFrames(5, frames, [&] {
      x += dx;
      if (x > 506 || x < 272) dx = -dx;
      director.touchMove(0, toFrame(x, 454));
      frame();
    });
    report("spa-sponge-drag", w, h, t, director.renderer().stats(), director.textures().size());
    if (spa->activeTool != Spa::kSponge) std::fprintf(stderr, "scene_frames: the sponge was not picked up\n");
    director.touchUp(0, toFrame(x, 454));
  }
  services().releasePool.drain();
  return 0;
}
