// The sprite peer's scene through the engine: N bouncing 32x32 sprites of one
// picture, as Sprites in a Scene run by the Director, with the peer's physics
// and picture, 768x1024 headless, the frame finished before the next starts.
// usage: bunnymark N [frames]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/frame_timer.h"
#include "engine/core/ref_counted.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "platform/headless/egl_context.h"

using namespace engine;

namespace {

constexpr int kW = 768, kH = 1024, kSize = 32;

// The peer's picture: a soft-edged disc with two ears, straight alpha.
Image bunnyPicture() {
  Image img{kSize, kSize, false, {}};
  img.pixels.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = x - 15.5f, dy = y - 19.5f, d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(12.0f - d, 0.0f, 1.0f);
      if ((x == 9 || x == 10 || x == 21 || x == 22) && y < 10) a = 1;
      uint8_t* p = &img.pixels[(y * kSize + x) * 4];
      p[0] = 0xC0;
      p[1] = 0xE0;
      p[2] = 0xF0;
      p[3] = static_cast<uint8_t>(a * 255);
    }
  return img;
}

struct Bunny {
  float x, y, vx, vy;
  Sprite* sprite;
};

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? std::atoi(argv[1]) : 1000;
  int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  if (!std::getenv("BENCH_DEFAULT_MALLOC")) bench::fixMallocThresholds();
  auto context = platform::EglContext::create(kW, kH);
  if (!context) {
    std::fprintf(stderr, "bunnymark: no EGL context\n");
    return 1;
  }
  {
    Director director(makeGlesGpuBackend(), nullptr);
    director.setView(kW, kH, "bunnymark");
    director.setDesignResolution({kW, kH});
    auto picture = director.textures().fromImage("bunny.png", bunnyPicture());
    Scene* scene = Scene::create();
    std::vector<Bunny> bunnies(n);
    std::srand(1);
    for (Bunny& b : bunnies) {
      b.x = static_cast<float>(std::rand() % (kW - kSize));
      b.y = static_cast<float>(std::rand() % (kH - kSize));
      b.vx = (std::rand() % 1000) / 100.0f - 5;
      b.vy = (std::rand() % 1000) / 100.0f - 5;
      b.sprite = Sprite::createWithTexture(picture);
      b.sprite->setAnchor({0, 0});
      scene->addChild(b.sprite);
    }
    director.runWithScene(scene);
    auto step = [&] {
      for (Bunny& b : bunnies) {
        b.x += b.vx;
        b.y += b.vy;
        b.vy += 0.25f;
        if (b.x < 0) {
          b.x = 0;
          b.vx = -b.vx;
        } else if (b.x > kW - kSize) {
          b.x = kW - kSize;
          b.vx = -b.vx;
        }
        if (b.y > kH - kSize) {
          b.y = kH - kSize;
          b.vy *= -0.85f;
          if (b.vy > -3) b.vy = -8 - (std::rand() % 6);
        } else if (b.y < 0) {
          b.y = 0;
          b.vy = 0;
        }
        // The peer's whole-pixel placement; its y runs down the screen.
        b.sprite->setPosition(static_cast<float>(static_cast<int>(b.x)),
                              static_cast<float>(kH - kSize - static_cast<int>(b.y)));
      }
      director.frame(1 / 60.0f);
      director.renderer().gpu().finish();
    };
    bench::FrameTimes t = bench::timeFrames(30, frames, step);
    const RenderStats& s = director.renderer().stats();
    std::printf("engine N=%d frames=%d median_ms=%.3f p90_ms=%.3f fps_median=%.1f proc_cpu_ms=%.3f draw_calls=%d\n", n,
                frames, t.medianMs, t.p90Ms, 1000.0 / t.medianMs, t.cpuMs, s.drawCalls);
  }
  services().releasePool.drain();
  return 0;
}
