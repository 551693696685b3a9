// Counted frame figures of every scene of the game: what the renderer and the
// backend count (pixels blended, texels sampled, draws, quads, texture memory,
// bytes uploaded), never a clock, so a run gives the same figures as the last.
// scene_frames prints them beside its times; the suite compares them with
// bench/frame_figures.txt on the null backend.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/navigation.h"
#include "engine/scene/director.h"
#include "scenes/spa/spa.h"

namespace bench {

struct FrameFigures {
  std::string scene;
  int width = 0, height = 0;
  // A frame's average; screens are the window's pixels.
  double blendedScreens = 0, opaqueScreens = 0, texelsMillions = 0;
  double drawCalls = 0, quads = 0, uploadKb = 0, vertexKb = 0;
  double textureMb = 0;  // in use at the end
};

// The names, one `key=value` each, in the order printed.
inline std::string formatFigures(const FrameFigures& f) {
  char line[400];
  std::snprintf(line, sizeof line,
                "scene=%s frame=%dx%d blended_screens=%.3f opaque_screens=%.3f texels_m=%.3f draw_calls=%.1f "
                "quads=%.1f texture_mb=%.2f upload_kb=%.1f vertex_kb=%.1f",
                f.scene.c_str(), f.width, f.height, f.blendedScreens, f.opaqueScreens, f.texelsMillions, f.drawCalls,
                f.quads, f.textureMb, f.uploadKb, f.vertexKb);
  return line;
}

inline bool parseFigures(const std::string& line, FrameFigures& f) {
  char scene[64];
  int n = std::sscanf(line.c_str(),
                      "scene=%63s frame=%dx%d blended_screens=%lf opaque_screens=%lf texels_m=%lf draw_calls=%lf "
                      "quads=%lf texture_mb=%lf upload_kb=%lf vertex_kb=%lf",
                      scene, &f.width, &f.height, &f.blendedScreens, &f.opaqueScreens, &f.texelsMillions, &f.drawCalls,
                      &f.quads, &f.textureMb, &f.uploadKb, &f.vertexKb);
  f.scene = scene;
  return n == 11;
}

// Plays `frames` frames with `step` and averages what they drew.
inline FrameFigures countFrames(engine::Director& director, const char* scene, int frames,
                                const std::function<void()>& step) {
  FrameFigures f;
  f.scene = scene;
  const engine::Viewport& view = director.renderer().windowViewport();
  f.width = view.pixelWidth, f.height = view.pixelHeight;
  const double screen = static_cast<double>(view.pixelWidth) * view.pixelHeight;
  const int64_t uploadedBefore = director.renderer().gpu().counts().uploadedBytes;
  // Totals, so that what a touch flushed before the frame's drawing counts too.
  const engine::RenderStats before = director.renderer().totals();
  for (int i = 0; i < frames; ++i) step();
  const engine::RenderStats& after = director.renderer().totals();
  f.blendedScreens = (after.blendedPixels - before.blendedPixels) / screen;
  f.opaqueScreens = (after.opaquePixels - before.opaquePixels) / screen;
  f.texelsMillions = (after.texelsSampled - before.texelsSampled) / 1e6;
  f.drawCalls = after.drawCalls - before.drawCalls;
  f.quads = after.quads - before.quads;
  f.vertexKb = static_cast<double>(after.vertexBytes - before.vertexBytes) / 1024.0;
  const engine::GpuCounts& counts = director.renderer().gpu().counts();
  f.uploadKb = static_cast<double>(counts.uploadedBytes - uploadedBefore) / 1024.0;
  for (double* v :
       {&f.blendedScreens, &f.opaqueScreens, &f.texelsMillions, &f.drawCalls, &f.quads, &f.uploadKb, &f.vertexKb})
    *v /= frames;
  f.textureMb = static_cast<double>(counts.textureBytes) / (1024.0 * 1024.0);
  return f;
}

// Brings every scene on screen past its entry animations (`settle` frames),
// then hands `measure` its name and the step that plays one more frame: the
// menus and the activities at rest, then the sponge dragged over the cheeks
// in the spa, 30 points a frame as a fast finger. `frame` plays one frame.
inline void tourScenes(engine::Director& director, int settle, const std::function<void()>& frame,
                       const std::function<void(const char*, const std::function<void()>&)>& measure) {
  struct SceneCase {
    const char* name;
    Destination to;
  };
  const SceneCase cases[] = {
      {"main", Destination::Title},    {"selection", Destination::Selection}, {"spa", Destination::Spa},
      {"makeup", Destination::MakeUp}, {"dressup", Destination::DressUp},
  };
  for (const SceneCase& c : cases) {
    director.replaceScene(buildScene(c.to));
    director.applyPendingScene();
    for (int i = 0; i < settle; ++i) frame();
    measure(c.name, frame);
  }

  director.replaceScene(buildScene(Destination::Spa));
  director.applyPendingScene();
  for (int i = 0; i < settle; ++i) frame();
  Spa* spa = static_cast<Spa*>(director.runningScene()->children().front());
  auto toFrame = [&](float x, float y) { return director.viewToFrame({x, y}); };
  engine::Vec2 rest = director.convertToView(
      spa->sponge->convertToWorldSpace({spa->sponge->contentSize().width / 2, spa->sponge->contentSize().height / 2}));
  director.touchDown(0, director.viewToFrame(rest));
  director.touchMove(0, toFrame(272, 454));
  frame();
  float x = 272, dx = 30;
  measure("spa-sponge-drag", [&] {
    x += dx;
    if (x > 506 || x < 272) dx = -dx;
    director.touchMove(0, toFrame(x, 454));
    frame();
  });
  if (spa->activeTool != Spa::kSponge) std::fprintf(stderr, "frame figures: the sponge was not picked up\n");
  director.touchUp(0, toFrame(x, 454));
}

}  // namespace bench
